#include "family/setup/monitor_process.h"
#include "family/setup/sample_printers.h"
#include "host/commands.h"

std::wstring UsePrinter(const Invocation& invocation) {
    const SamplePrinters::Sample* sample = SamplePrinters::Find(invocation.printer);
    if (!sample)
        throw CommandError{L"there is no sample printer \"" + invocation.printer + L"\"; \"printers\" lists them"};
    SamplePrinters::Install(*sample, sample->name);
    static const MonitorProcess monitor;
    return sample->name;
}

void ListPrinters(const Invocation&) {
    constexpr int kSummaryColumn = 8;
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        SamplePrinters::Install(sample, sample.name);
        Print((OString(sample.name).PadRight(kSummaryColumn) + sample.summary + "\n").View());
    }
}
