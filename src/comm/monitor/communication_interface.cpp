#include "comm/monitor/communication_interface.h"

#include "comm/monitor/plug_in_callbacks.h"
#include "core/printer/printer_model.h"

namespace CommunicationLayer {

namespace {

constexpr const wchar_t* kExtendedStatusKey = L"ExtendedStatus";
constexpr DWORD kMaxVersionReply = 256;
constexpr DWORD kMaxDeviceId = 4096;

std::string AskMonitor(PlugIn& plugIn, ControlCode code, const char* input, DWORD limit) {
    std::string reply(limit, '\0');
    reply.resize(std::min(plugIn.Control(code, input, reply.data(), limit), limit));
    return reply;
}

}  // namespace

CommunicationInterface* CommunicationInterface::Create(const PrinterInfo& printer) {
    return PlugInCallbacks<CommunicationInterface>::Create(printer);
}

unsigned long CommunicationInterface::SendDriverCommand(const char* name, const void* input, unsigned long inputSize,
                                                        void*) {
    if (!name || std::string_view(name) != kSetClockCommand || !input || inputSize < sizeof(SYSTEMTIME) || !GetModel())
        return 0;
    const std::string text = GetModel()->GetSetClockCommand(*static_cast<const SYSTEMTIME*>(input)).Narrow();
    unsigned long written = 0;
    if (!text.empty())
        Write(text.data(), static_cast<unsigned long>(text.size()), &written);
    return 1;
}

OString CommunicationInterface::GetMonitorVersion() {
    const char* requests = "<state name='Monitor Version' action='get' />;"
                           "<state name='New Monitor Version' action='get' />";
    const auto answers =
        OStringArray::FromSplit(AskMonitor(*this, kControlXpml, requests, kMaxVersionReply).c_str(), ";");
    if (answers.GetSize() < 2)
        return {};
    return answers[1].IsEmpty() ? answers[0] : answers[1];
}

bool CommunicationInterface::GetDeviceID(QueryResponse& deviceId) {
    const std::string reply = AskMonitor(*this, kControlDeviceId, nullptr, kMaxDeviceId);
    if (!reply.empty())
        deviceId.SetResponse(reply.data(), static_cast<int>(reply.size()));
    return !reply.empty();
}

void CommunicationInterface::SetExtendedStatus(const OString& name, const OString& value) {
    if (!printerHandle.Get() && !printerHandle.Open(GetPrinterName(), PRINTER_ACCESS_ADMINISTER))
        return;
    if (value.IsEmpty()) {
        DeletePrinterDataExW(printerHandle, kExtendedStatusKey, name);
        return;
    }
    ByteVector bytes = ByteWriter().WideText(value).U16(0).Take();
    SetPrinterDataExW(printerHandle, kExtendedStatusKey, name, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
}

}  // namespace CommunicationLayer
