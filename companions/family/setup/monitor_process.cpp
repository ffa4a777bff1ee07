#include "family/setup/monitor_process.h"

#include <sddl.h>

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/process_utility.h"
#include "core/monitor/xpml_pipe.h"

namespace {

constexpr DWORD kPollInterval = 10;
constexpr DWORD kStartTimeout = 60000;
constexpr DWORD kStopTimeout = 10000;
// Only the system, administrators and whoever starts the monitor may stop it.
constexpr const wchar_t* kStopPermissions = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;OW)";

// Null when the name was taken before, by somebody who could then stop the monitor or keep it from stopping.
UniqueHandle CreateStopEvent(const OString& name) {
    UniqueLocal<void> descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kStopPermissions, SDDL_REVISION_1, descriptor.put(),
                                                              nullptr))
        return {};
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    UniqueHandle event(CreateEventW(&security, FALSE, FALSE, name));
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        event.reset();
    return event;
}

}  // namespace

MonitorProcess::MonitorProcess() {
    if (IsXpmlPipeServed())
        return;
    const OString owner = OString::FromNumber(GetCurrentProcessId());
    const OString stopName = "Corvane:Monitor:Stop:" + owner;
    stop = CreateStopEvent(stopName);
    const OString commandLine = ProcessUtility::BuildCommandLine({DriverUtility::GetXPMLServerFile(), owner, stopName});
    if (!stop || !ProcessUtility::RunCommandLine(commandLine, SW_HIDE, process.put()))
        throw OException::FromLastError("Can't start the port monitor");

    const ULONGLONG deadline = GetTickCount64() + kStartTimeout;
    while (!IsXpmlPipeServed()) {
        // It also ends when another monitor was quicker.
        const bool ended = WaitForSingleObject(process.get(), kPollInterval) != WAIT_TIMEOUT;
        if ((ended || GetTickCount64() > deadline) && !IsXpmlPipeServed()) {
            Stop();
            throw OException("The port monitor doesn't answer");
        }
    }
}

void MonitorProcess::Stop() {
    if (!process)
        return;
    SetEvent(stop.get());
    if (WaitForSingleObject(process.get(), kStopTimeout) == WAIT_TIMEOUT)
        TerminateProcess(process.get(), ERROR_TIMEOUT);
    process.reset();
    stop.reset();
}
