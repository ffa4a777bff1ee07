#include "comm/monitor/protocol_interface.h"

#include "comm/monitor/plug_in_callbacks.h"
#include "core/base/handles.h"

namespace CommunicationLayer {

namespace {

constexpr DWORD kVersion = 1;
constexpr DWORD kReadPollInterval = 50;
constexpr const char* kTcpPortsKey =
    "System\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports\\";

bool ReadPortValue(HKEY key, const wchar_t* name, OString& text) {
    wchar_t buffer[MAX_PATH + 1] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    text = buffer;
    return true;
}

}  // namespace

struct ProtocolCallbacks : PlugInCallbacks<ProtocolInterface> {
    static bool QueryFlags(IO_INTERFACE_2* context, DWORD* flags) {
        const bool required = With(context, [](ProtocolInterface& plugIn) { return plugIn.ProtocolRequired(); });
        *flags = required ? kProtocolRequiredFlag : 0;
        return required;
    }

    static void OnProtocolEvent(ProtocolInterface& plugIn, DWORD event) {
        switch (event) {
        case kEventCreate:
            plugIn.interfaceVersion = kVersion;
            return;
        case kProtocolPreQuery:
            plugIn.KeepModelCurrent();
            return plugIn.OnPreQuery();
        case kProtocolPostQuery:
            return plugIn.OnPostQuery();
        case kProtocolQueryCommandSent:
            return plugIn.OnQueryCommandSent();
        case kProtocolPreStatus:
            plugIn.KeepModelCurrent();
            return plugIn.OnPreStatus();
        case kProtocolPostStatus:
            return plugIn.OnPostStatus();
        }
    }

    static void Event(IO_INTERFACE_2* context, DWORD event) {
        Dispatch(context, event, [&](ProtocolInterface& plugIn) { OnProtocolEvent(plugIn, event); });
    }

    static bool Send(IO_INTERFACE_2* context, const unsigned char* data, DWORD length, DWORD* sent) {
        return With(context, [&](ProtocolInterface& plugIn) { return plugIn.Send(data, length, sent); });
    }

    static bool Receive(IO_INTERFACE_2* context, unsigned char* buffer, DWORD size, DWORD* received) {
        return With(context, [&](ProtocolInterface& plugIn) { return plugIn.Receive(buffer, size, received); });
    }
};

ProtocolInterface::ProtocolInterface(const OString& name)
    : interfaceLog(OEventLog::NewOEventLog("Corvane " + name + " Protocol Interface")) {}

ProtocolInterface* ProtocolInterface::Create(const PrinterInfo& printer) {
    return ProtocolCallbacks::Create(printer);
}

bool ProtocolInterface::InitializeProtocolInterface(unsigned long version, PROTOCOL_INTERFACE* table) {
    if (version != kVersion || !table)
        return false;
    *table = {kVersion,
              ProtocolCallbacks::QueryFlags,
              ProtocolCallbacks::Event,
              ProtocolCallbacks::Send,
              ProtocolCallbacks::Receive,
              ProtocolCallbacks::SmartCardEncode,
              ProtocolCallbacks::SendDriverCommand,
              {}};
    return true;
}

bool ProtocolInterface::ReadBytes(unsigned char* buffer, unsigned long wanted, unsigned long* received, bool& stopped,
                                  bool& timedOut, unsigned long timeout) {
    *received = 0;
    stopped = timedOut = false;
    ULONGLONG lastProgress = GetTickCount64();
    while (*received < wanted) {
        unsigned long count = 0;
        if (Read(buffer + *received, wanted - *received, &count) && count > 0) {
            *received += count;
            lastProgress = GetTickCount64();
            continue;
        }
        stopped = CheckState(kStateStopping) != 0;
        timedOut = GetTickCount64() - lastProgress >= timeout;
        if (stopped || timedOut)
            break;
        Sleep(kReadPollInterval);
    }
    return *received == wanted;
}

bool ProtocolInterface::GetTcpIpPortAddress(OString& hostName, OString& ipAddress) const {
    UniqueKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTcpPortsKey + GetPortName(), 0, KEY_READ, key.put()) == ERROR_SUCCESS &&
           ReadPortValue(key.get(), L"HostName", hostName) && ReadPortValue(key.get(), L"IPAddress", ipAddress);
}

}  // namespace CommunicationLayer
