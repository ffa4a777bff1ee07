// The status monitor is a program of its own, steered by command lines.

#include "core/base/driver_utility.h"
#include "core/base/process_utility.h"
#include "frame/status_window_settings.h"
#include "core/printer/printer_cleaning.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"
#include "ui/window.h"

using namespace VisabiltyOptionEnumNS;

OString prtui::GetPrinterStatusExeFile() const {
    return DriverUtility::GetDriverFile("Corvane_Driver_Status.exe");
}

void prtui::StatusMonitorCommand(const OString& command, bool show) {
    using ProcessUtility::QuoteArgument;
    OString line =
        QuoteArgument(GetPrinterStatusExeFile(), true) + " " + command + " " + QuoteArgument(printerName, true);
    if (command == "open" && !show)
        line << " -i";
    RunStatusMonitor(line, show ? SW_SHOWNORMAL : SW_HIDE);
}

void prtui::RunStatusMonitor(const OString& commandLine, int show) {
    if (!ProcessUtility::RunCommandLineAsCurrentUser(commandLine, show))
        ProcessUtility::RunCommandLine(commandLine, show);
}

HWND prtui::StatusMonitor_GetStatusWindow() const {
    return WindowUtility::GetSharedWindow(printerName + ":Status");
}

bool prtui::StatusMonitor_IsStatusWindowVisible() const {
    const HWND window = StatusMonitor_GetStatusWindow();
    return window && IsWindowVisible(window);
}

void prtui::StatusMonitor_UpdateFromSettings(PrinterRegistry& registry, DriverSettings* settings,
                                             VisabiltyOptionEnum option) {
    if (!settings)
        return;
    const auto window = StatusWindowSettings::Load(registry, *settings);
    PrinterCleaningSettings cleaning;
    cleaning.Load(registry);
    const bool wanted = cleaning.GetCleaningRemindersEnabled() ||
                        (settings->MonitorStatus() && (option == kVisible || window.showOnError || window.showIcon));

    if (!StatusMonitor_GetStatusWindow()) {
        if (wanted)
            StatusMonitor_Start(option == kVisible);
    } else if (!wanted) {
        StatusMonitor_Stop();
    } else if (option == kHidden && StatusMonitor_IsStatusWindowVisible()) {
        StatusMonitor_Hide();
    } else if (option == kVisible && !StatusMonitor_IsStatusWindowVisible()) {
        StatusMonitor_Show();
    }
}

void prtui::DefaultStatusMonitorState() {
    constexpr int kFirstMonitoringMode = 1, kLastMonitoringMode = 3;
    const int options = model->GetDefaultStatusDisplayOptions(), mode = model->GetDefaultStatusMonitoringMode();
    if ((mode >= kFirstMonitoringMode && mode <= kLastMonitoringMode && options != 0) ||
        model->AlwaysRunsStatusMonitor())
        StatusMonitor_Start((options & PrinterModel::kShowStatusWindow) != 0);
}
