#pragma once

#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <utility>
#include <vector>

// One of the spooler's ports, with the settings that its kind has.
struct CORE_API PortInfo {
    enum Kind : int {
        kSerial = 0,
        kParallel = 1,
        kUsb = 2,
        kCorvanixTcp = 3,
        kCorvanix = 4,
        kStandardTcp = 5,
        kHpTcp = 6,
        kRedirected = 7,
        kWebServices = 8,
        kOther = 9,
        kOrvexTcp = 11,
    };
    enum FlowControl : DWORD { kXonXoff = 0, kHardware = 1, kNoFlowControl = 2 };
    enum ParallelMode : DWORD { kSpp = 0, kEcp = 1, kEpp = 2 };

    // Empty when the spooler doesn't list its ports.
    static std::vector<PortInfo> EnumPortInfo();
    static PortInfo Describe(const OString& name, const OString& monitor);
    static OString GetLocalMonitorName() { return "Local Monitor"; }

    OString name;
    OString monitor;
    Kind kind = kOther;

    // Parity and stop bits are those of a DCB.
    DWORD speed = CBR_9600, dataBits = 8, parity = NOPARITY, stopBits = ONESTOPBIT;
    FlowControl flowControl = kNoFlowControl;
    ParallelMode parallelMode = kSpp;
    OString address;
    DWORD portNumber = 0;
};

// The monitors that serve network ports, by the kind of port they serve. Inline, so that a module that shows ports
// names their monitors without asking the core.
inline constexpr std::pair<PortInfo::Kind, const char*> kNetworkPortMonitors[] = {
    {PortInfo::kCorvanixTcp, "Corvanix TCP/IP Port"},     {PortInfo::kCorvanix, "Corvanix Port"},
    {PortInfo::kStandardTcp, "Standard TCP/IP Port"},     {PortInfo::kHpTcp, "HP Standard TCP/IP Port"},
    {PortInfo::kOrvexTcp, "Orvex Advanced Port Monitor"},
};

// Null for a port of any other kind.
inline const char* NetworkMonitorOf(PortInfo::Kind kind) {
    for (const auto& [networkKind, monitor] : kNetworkPortMonitors) {
        if (networkKind == kind)
            return monitor;
    }
    return nullptr;
}
