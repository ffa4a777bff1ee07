// The sample printers' language. A command is a line: "^", a name, and perhaps a blank and an argument.
// To add one, write its function and give it a row in kCommands.

#include "family/emulator/printer_language.h"

#include "core/printer/printer_info.h"
#include "family/emulator/emulated_cache.h"

namespace {

using Printer = const EmulatedPrinter&;
using Argument = const OString&;

constexpr const char* kLineEnd = "\r\n";

OString Status(Printer printer, Argument) {
    OString answer;
    answer << EmulatedPrinter::kStatusStart;
    for (const char* number : {EmulatedPrinter::kFaults, EmulatedPrinter::kBatchCount, EmulatedPrinter::kTotalCount,
                               EmulatedPrinter::kCountSinceCleaning})
        answer << printer.Memory().GetDWORD(number) << ',';
    return answer << printer.Memory().GetString(EmulatedPrinter::kSelectedJob) << EmulatedPrinter::kStatusEnd;
}

OString Identify(Printer printer, Argument) {
    return PrinterInfo(printer.Name()).GetDriverName() + kLineEnd;
}

OString Print(Printer printer, Argument labels) {
    const ORegistry& memory = printer.Memory();
    const long count = std::max(labels.ToLong(), 1L);
    memory.SetDWORD(EmulatedPrinter::kBatchCount, count);
    for (const char* counter : {EmulatedPrinter::kTotalCount, EmulatedPrinter::kCountSinceCleaning})
        memory.SetDWORD(counter, memory.GetDWORD(counter) + count);
    return {};
}

OString Clean(Printer printer, Argument) {
    printer.Memory().SetDWORD(EmulatedPrinter::kCountSinceCleaning, 0);
    return {};
}

// With an argument these set a value, and without one they tell it.
OString SetOrTell(Printer printer, const char* name, Argument value) {
    if (value.IsEmpty())
        return printer.Memory().GetString(name) + kLineEnd;
    printer.Memory().SetString(name, value);
    return {};
}

OString Clock(Printer printer, Argument time) {
    return SetOrTell(printer, EmulatedPrinter::kClock, time);
}

OString Job(Printer printer, Argument name) {
    return SetOrTell(printer, EmulatedPrinter::kSelectedJob, name);
}

// The argument is the object's name and then, after a comma, its size in bytes.
template <UTCacheItemInfo::Kind kind>
OString Cache(Printer printer, Argument object) {
    const int comma = (object + ",").Find(L',');
    UseCacheItem(printer, kind, object.Left(comma), std::max(object.Mid(comma + 1).ToLong(), 0L));
    return {};
}

constexpr struct {
    const char* name;
    OString (*run)(Printer, Argument);
} kCommands[] = {
    {"^STATUS", Status},
    {"^INFO", Identify},
    {"^PRINT", Print},
    {"^CLEAN", Clean},
    {"^CLOCK", Clock},
    {"^JOB", Job},
    {"^GRAPHIC", Cache<UTCacheItemInfo::kGraphic>},
    {"^FORMAT", Cache<UTCacheItemInfo::kFormat>},
};

}  // namespace

std::string RunCommand(const EmulatedPrinter& printer, const OString& line) {
    if (line[0] != L'^')
        return {};
    const OString name = line.Left((line + " ").Find(L' '));
    for (const auto& command : kCommands) {
        if (name.EqualsNoCase(command.name))
            return command.run(printer, line.Mid(name.GetLength()).Trim()).Narrow();
    }
    return {};
}
