#pragma once

// What the install steps tell the rest of the driver.

#include "core/base/event_log.h"
#include "core/base/win32.h"

// These leave a path in the printer's spooler data, for the rendering driver.
namespace DriverFileUtility {
inline constexpr const wchar_t* kDALInterfaceValue = L"DAL Interface";
inline constexpr const wchar_t* kStatusMonitorInterfaceValue = L"Status Monitor Interface";

CORE_API bool SetDALInterface(HANDLE printer, const OString& modulePath);
CORE_API bool SetStatusMonitorInterface(HANDLE printer, const OString& programPath);
}  // namespace DriverFileUtility

class CORE_API NetworkDispatcherCommand {
public:
    explicit NetworkDispatcherCommand(std::shared_ptr<OEventLog> log) : log(std::move(log)) {}

    // Has the printer's port monitor serve its clients. A monitor that isn't running does that when it starts.
    bool StartXPMLServer(HANDLE printer) const;

private:
    std::shared_ptr<OEventLog> log;
};
