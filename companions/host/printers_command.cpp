#include "core/printer/printer_handle.h"
#include "core/printer/printer_model.h"
#include "family/ui/sample_ui.h"
#include "family/setup/monitor_process.h"
#include "family/setup/sample_printers.h"
#include "host/commands.h"

namespace {

// As the driver's setup does it: the printer goes into the spooler, and then gets its default settings.
void SetUp(const SamplePrinters::Sample& sample) {
    SamplePrinters::Install(sample, sample.name);
    PrinterHandle printer;
    if (!PrinterRegistry(sample.name).GetBool(PrinterModel::kInitializedPath) && printer.Open(sample.name))
        SampleUI().InitializeDefaultSettings(nullptr, printer, false);
}

}  // namespace

std::wstring UsePrinter(const Invocation& invocation) {
    const SamplePrinters::Sample* sample = SamplePrinters::Find(invocation.printer);
    if (!sample)
        throw CommandError{L"there is no sample printer \"" + invocation.printer + L"\"; \"printers\" lists them"};
    SetUp(*sample);
    static const MonitorProcess monitor;
    return sample->name;
}

void ListPrinters(const Invocation&) {
    constexpr int kSummaryColumn = 8;
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        SetUp(sample);
        Print((OString(sample.name).PadRight(kSummaryColumn) + sample.summary + "\n").View());
    }
}
