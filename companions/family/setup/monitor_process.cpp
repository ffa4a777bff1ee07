#include "family/setup/monitor_process.h"

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/process_utility.h"
#include "core/monitor/xpml_pipe.h"

namespace {

constexpr DWORD kPollInterval = 10;
constexpr DWORD kStartTimeout = 60000;
constexpr DWORD kStopTimeout = 10000;

}  // namespace

MonitorProcess::MonitorProcess() {
    if (IsXpmlPipeServed())
        return;
    const OString owner = OString::FromNumber(GetCurrentProcessId());
    const OString stopName = "Corvane:Monitor:Stop:" + owner;
    stop.reset(CreateEventW(nullptr, FALSE, FALSE, stopName));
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
