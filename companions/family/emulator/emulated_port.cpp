#include "family/emulator/emulated_port.h"

#include "core/printer/printer_info.h"

std::string EmulatedPort::DeviceId() const {
    return IsConnected() ? ("MFG:Corvane;MDL:" + PrinterInfo(printer->Name()).GetDriverName() + ";").Narrow() : "";
}

bool EmulatedPort::Write(std::string_view data) {
    if (!IsConnected())
        return false;
    // An answer that is still on its way is lost when the printer is given something new.
    if (GetTickCount64() < arrival)
        answers.clear();
    answers += printer->Receive(data);
    arrival = GetTickCount64() + printer->AnswerDelay();
    return true;
}

std::string EmulatedPort::Read(size_t limit) {
    if (answers.empty() || GetTickCount64() < arrival || !IsBidirectional())
        return {};
    if (const unsigned long trickle = printer->Trickle(); trickle != 0) {
        limit = std::min<size_t>(limit, 1);
        arrival = GetTickCount64() + trickle;
    }
    const std::string arrived = answers.substr(0, limit);
    answers.erase(0, limit);
    return arrived;
}
