#include "family/setup/monitor_process.h"

#include <sddl.h>

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/published_names.h"
#include "core/base/process_utility.h"
#include "core/monitor/xpml_pipe.h"

namespace {

constexpr DWORD kPollInterval = 10;
constexpr DWORD kStartTimeout = 60000;
// A monitor that ends at once, time after time, won't start: it is started this many times at most.
constexpr int kMostStarts = 4;
constexpr DWORD kStopTimeout = 10000;
// Only the system, administrators and whoever starts the monitor may stop it.
constexpr const wchar_t* kStopPermissions = L"D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;OW)";

// A name draws this many times at most; two that are taken already mean that something is very wrong.
constexpr int kMostDraws = 4;

// The event under `usual`, or where somebody took that name before (and so could stop the monitor or keep it from
// stopping), under a name that nobody can foresee; its name goes to the monitor. Null when none could be made.
UniqueHandle CreateStopEvent(const OString& usual, OString& name) {
    UniqueLocal<void> descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kStopPermissions, SDDL_REVISION_1, descriptor.put(),
                                                              nullptr))
        return {};
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    for (int draw = 0; draw < kMostDraws; ++draw) {
        name = draw == 0 ? usual : usual + "." + UnforeseeableSuffix();
        UniqueHandle event(CreateEventW(&security, FALSE, FALSE, name));
        if (event && GetLastError() != ERROR_ALREADY_EXISTS)
            return event;
    }
    return {};
}

}  // namespace

// Two processes may start at once: the monitor that loses ends, and the winner's pipe may not be up yet, or its owner
// may end and take it along. So a monitor is started again until one answers or the time is up.
MonitorProcess::MonitorProcess() {
    const OString owner = OString::FromNumber(GetCurrentProcessId());
    const OString usualStopName = "Corvane:Monitor:Stop:" + owner;
    const ULONGLONG deadline = GetTickCount64() + kStartTimeout;
    int starts = 0;
    while (!IsXpmlPipeServed()) {
        if (!process && starts++ < kMostStarts) {
            OString stopName;
            stop = CreateStopEvent(usualStopName, stopName);
            if (!stop || !ProcessUtility::RunCommandLine(
                             ProcessUtility::BuildCommandLine({DriverUtility::GetXPMLServerFile(), owner, stopName}),
                             SW_HIDE, process.put()))
                throw OException::FromLastError("Can't start the port monitor");
        }
        if (!process || WaitForSingleObject(process.get(), kPollInterval) != WAIT_TIMEOUT) {
            process.reset();
            stop.reset();
        }
        if ((GetTickCount64() > deadline || (!process && starts >= kMostStarts)) && !IsXpmlPipeServed()) {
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
