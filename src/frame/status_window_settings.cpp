#include "frame/status_window_settings.h"

#include "core/printer/driver_settings.h"

namespace {

constexpr const char* kKey = "UserSettings:Status Window";
constexpr const char* kShowIcon = "UserSettings:Status Window/Show Icon";
constexpr const char* kShowOnError = "UserSettings:Status Window/Show On Error";
constexpr const char* kAlwaysOnTop = "UserSettings:Status Window/Always On Top";
constexpr const char* kHideTitleBar = "UserSettings:Status Window/Hide Titlebar";

}  // namespace

StatusWindowSettings StatusWindowSettings::Load(const PrinterRegistry& registry, const DriverSettings& defaults) {
    return {.showIcon = registry.GetBool(kShowIcon, defaults.IsMonitorDisplayShowIcon()),
            .showOnError = registry.GetBool(kShowOnError, defaults.IsMonitorDisplayShowOnError()),
            .alwaysOnTop = registry.GetBool(kAlwaysOnTop, true),
            .hideTitleBar = registry.GetBool(kHideTitleBar, false)};
}

void StatusWindowSettings::Save(const PrinterRegistry& registry) const {
    registry.SetBool(kShowIcon, showIcon);
    registry.SetBool(kShowOnError, showOnError);
    registry.SetBool(kAlwaysOnTop, alwaysOnTop);
    registry.SetBool(kHideTitleBar, hideTitleBar);
}

void StatusWindowSettings::Forget(const PrinterRegistry& registry) {
    registry.Delete(kKey);
}
