#include "family/emulator/emulated_port.h"

#include "core/printer/printer_info.h"

std::string EmulatedPort::DeviceId() const {
    return IsConnected() ? ("MFG:Corvane;MDL:" + PrinterInfo(printer->Name()).GetDriverName() + ";").Narrow() : "";
}

bool EmulatedPort::Write(std::string_view data) {
    if (!IsConnected())
        return false;
    // Like a real printer, it answers in turn: an answer still on its way comes before one to what it is given now.
    if (std::string answer = printer->Receive(data); !answer.empty())
        answers.push_back({GetTickCount64() + printer->AnswerDelay(), std::move(answer)});
    return true;
}

std::string EmulatedPort::Read(size_t limit) {
    std::string arrived;
    while (!answers.empty() && arrived.size() < limit && GetTickCount64() >= answers.front().arrival &&
           IsBidirectional()) {
        Answer& next = answers.front();
        const unsigned long trickle = printer->Trickle();
        const size_t taken = std::min(limit - arrived.size(), trickle != 0 ? size_t{1} : next.bytes.size());
        arrived += next.bytes.substr(0, taken);
        next.bytes.erase(0, taken);
        if (next.bytes.empty())
            answers.pop_front();
        else if (trickle != 0)
            next.arrival = GetTickCount64() + trickle;
        if (trickle != 0)
            break;
    }
    return arrived;
}
