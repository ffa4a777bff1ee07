#pragma once

#include <functional>
#include <optional>
#include <string>

#include "family/emulator/emulated_printer.h"
#include "family/setup/monitor_process.h"
#include "support/sample_printer.h"

// A sample printer with the real port monitor running. `Machine()` scripts the emulated printer and tells what it was
// sent; that much also works for a plain SamplePrinter, as EmulatedPrinter(printer.Name()).
class MonitoredPrinter : public SamplePrinter {
public:
    explicit MonitoredPrinter(const OString& sample = "Label", ModelFacts facts = {}, const OString& printerName = {})
        : SamplePrinter(sample, facts, printerName), machine(Name()) {}

    const EmulatedPrinter& Machine() const { return machine; }
    void StopMonitor() { monitor.Stop(); }
    HANDLE MonitorHandle() const { return monitor.Process(); }
    // 0 off, 1 on demand, 2 continuous, 3 during jobs. A short time-out makes a silent printer fail quickly.
    void SetMonitoring(int mode, long responseTimeout = 5000);

    // The monitor's reply, as AskMonitor waits for it. Fails the test when there is none.
    std::string Xpml(const std::string& command) const;
    // Repeats a command until it gets `reply`, and gives the last reply if it never does.
    std::string AwaitXpml(const std::string& command, const std::string& reply) const;

private:
    EmulatedPrinter machine;
    MonitorProcess monitor;
};

// The monitor's reply, waited for without a bound of real time: the monitor answers by its own deadline, refusing
// with an empty answer each request that it couldn't answer by then, or lets go of the caller; one that hangs instead
// is stopped at the test's time limit. Nothing when no monitor answers.
std::optional<std::string> AskMonitor(const OString& printerName, std::string_view command);

// Prints one page of a job named "Test job" that carries `data` to the printer as it stands.
bool PrintPacket(const OString& printerName, std::string_view data);
