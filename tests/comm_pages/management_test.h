#pragma once

#include "family/emulator/emulated_printer.h"
#include "family/setup/monitor_process.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"
#include "support/page_test.h"

// Opens the management dialogs as the Tools tab does.
class ManagementTest : public PageTest {
protected:
    EmulatedPrinter Machine() { return EmulatedPrinter(Printer().Name()); }
    void StartMonitor() { monitor.emplace(); }
    void StopMonitor() { monitor.reset(); }

    void RunAction(printer_action action, DialogScript script) {
        prtpage page(&UI(), nullptr);
        ExpectDialog(std::move(script));
        page.PrinterAction(action);
    }

private:
    std::optional<MonitorProcess> monitor;
};
