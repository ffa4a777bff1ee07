#include "core/system/port_info.h"

#include "core/printer/printer_handle.h"
#include "core/registry/oregistry.h"

namespace {

// "COM3:" or "USB001".
bool IsNumbered(const OString& name, const OString& prefix) {
    return name.StartsWithNoCase(prefix) && OStringUtility::IsAllDigits(name.Mid(prefix.GetLength()).TrimRight(":"));
}

PortInfo::Kind KindOf(const OString& name, const OString& monitor) {
    for (const auto& [kind, networkMonitor] : kNetworkPortMonitors) {
        if (monitor.EqualsNoCase(networkMonitor))
            return kind;
    }
    for (const auto& [kind, prefix] :
         {std::pair{PortInfo::kSerial, "COM"}, {PortInfo::kParallel, "LPT"}, {PortInfo::kUsb, "USB"}}) {
        if (IsNumbered(name, prefix))
            return kind;
    }
    if (name.StartsWith("\\\\"))
        return PortInfo::kRedirected;
    return name.StartsWithNoCase("WSD-") ? PortInfo::kWebServices : PortInfo::kOther;
}

void ReadSerialSettings(PortInfo& port) {
    const OString mode =
        ORegistry().GetString("LOCAL_MACHINE:SOFTWARE/Microsoft/Windows NT/CurrentVersion/Ports:: " + port.name);
    DCB line{};
    line.DCBlength = sizeof line;
    if (mode.IsEmpty() || !BuildCommDCBW(mode, &line))
        return;
    port.speed = line.BaudRate;
    port.dataBits = line.ByteSize;
    port.parity = line.Parity;
    port.stopBits = line.StopBits;
    port.flowControl = line.fOutX          ? PortInfo::kXonXoff
                       : line.fOutxCtsFlow ? PortInfo::kHardware
                                           : PortInfo::kNoFlowControl;
}

void ReadNetworkSettings(PortInfo& port) {
    ORegistry registry;
    registry.SetKey("LOCAL_MACHINE:SYSTEM/CurrentControlSet/Control/Print/Monitors/" +
                    ORegistry::EscapeName(port.monitor) + "/Ports/" + ORegistry::EscapeName(port.name));
    port.address = registry.GetString("HostName");
    if (port.address.IsEmpty())
        port.address = registry.GetString("IPAddress");
    port.portNumber = registry.GetDWORD("PortNumber");
}

}  // namespace

PortInfo PortInfo::Describe(const OString& name, const OString& monitor) {
    PortInfo port;
    port.name = name;
    port.monitor = monitor;
    port.kind = KindOf(name, monitor);
    if (port.kind == kSerial)
        ReadSerialSettings(port);
    else if (NetworkMonitorOf(port.kind))
        ReadNetworkSettings(port);
    return port;
}

std::vector<PortInfo> PortInfo::EnumPortInfo() {
    DWORD count = 0;
    const ByteVector records = ReadSpoolerRecord(
        [&](BYTE* buffer, DWORD size, DWORD* needed) { return EnumPortsW(nullptr, 2, buffer, size, needed, &count); });
    std::vector<PortInfo> ports;
    for (const PORT_INFO_2W& record : RecordsIn<PORT_INFO_2W>(records, count))
        ports.push_back(Describe(record.pPortName, record.pMonitorName));
    return ports;
}
