#include "bench.h"
#include "core/base/driver_utility.h"
#include "core/base/ofile.h"
#include "core/base/process_utility.h"
#include "core/media/preset.h"
#include "frame/settings_file.h"
#include "support/clean_machine.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

// A printer of its own whose settings file has that many stocks and presets, imported again and again.
class ImportCase {
public:
    ImportCase(int stockCount, int presetCount, const OString& printerName)
        : printer("Label", {}, printerName),
          ui(MakeUI(printer)),
          stocksBefore(ui->GetStocks()),
          presetsBefore(ui->GetPresets()),
          path(folder.Path("settings.kds")) {
        for (int i = 0; i < stockCount; ++i) {
            auto* stock = new Stock(*stocksBefore.GetTail());
            stock->SetName(OString("Stock ") << i);
            stock->SetID(1000 + i);
            ui->GetStocks().AddTail(stock);
        }
        for (int i = 0; i < presetCount; ++i) {
            auto* preset = new Preset(ui->GetPrtConfigDependencies());
            preset->SetName(OString("Preset ") << i);
            preset->SetDevMode(ui->GetWorkingDevMode());
            ui->GetPresets().AddTail(preset);
        }
        ui->Settings_Export(path, kGroups, nullptr);
    }

    void Import() {
        ui->SetStocks(stocksBefore);
        ui->SetPresets(presetsBefore);
        ui->Settings_Import(path, kGroups, nullptr);
    }

private:
    static constexpr int kGroups = kSettingsStocks | kSettingsPresets;

    SamplePrinter printer;
    std::unique_ptr<SampleUI> ui;
    StockList stocksBefore;
    PresetList presetsBefore;
    TempFolder folder;
    OString path;
};

// The two sizes by turns, each on a printer of its own.
double ImportRatio() {
    ImportCase large(1000, 200, "Label 1000"), small(100, 20, "Label 100");
    return MedianRatio([&] { large.Import(); }, [&] { small.Import(); });
}

const BenchRow row("Importing 1,000 stocks and 200 presets / 100 and 20", 15, ImportRatio);

// A settings file whose driver section holds that many lines, every one a value that the table checks.
std::string FileOfLines(int lines) {
    std::string text(kSettingsFileHeader);
    text.append("\n\n<settings>\n[]\n");
    for (int i = 0; i < lines; ++i)
        text.append("\"Escape Character\"=dword:0000005C\n");
    text.append("</settings>\n");
    return text;
}

// The host's import of a file, as its own process: its time, and the most memory that it held.
struct HostImport {
    double seconds = 0;
    uint64_t peakBytes = 0;
};

HostImport RunHost(const OString& verb, const OString& path) {
    const OString line = ProcessUtility::BuildCommandLine(
        {DriverUtility::GetDriverFile("corvane.exe"), verb, path, "--printer", "Label"});
    // What the host says would cut into the table.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const UniqueHandle nowhere(
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = nowhere.get();
    std::wstring command(line.View());
    PROCESS_INFORMATION child{};
    HostImport run;
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &child))
        return run;
    const UniqueHandle process(child.hProcess), thread(child.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process.get(), &counters, sizeof counters))
        run.peakBytes = std::max(counters.PeakPagefileUsage, counters.PeakWorkingSetSize);
    return run;
}

HostImport RunHostImport(const OString& path) {
    return RunHost("import", path);
}

OString Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// The time must grow with the lines, not faster; the memory that each import held shows beside it.
double LinesRatio() {
    const TempFolder folder;
    const OString large = folder.Write("large.kds", FileOfLines(200'000)),
                  small = folder.Write("small.kds", FileOfLines(20'000));
    RunHostImport(small);
    HostImport largeRuns[3], smallRuns[3];
    for (int i = 0; i < 3; ++i) {
        largeRuns[i] = RunHostImport(large);
        smallRuns[i] = RunHostImport(small);
    }
    // The median time, and the most memory of any run: Wine now and then answers no counters for a process.
    const auto median = [](HostImport(&runs)[3]) {
        const uint64_t peak = std::ranges::max(runs, {}, &HostImport::peakBytes).peakBytes;
        std::ranges::sort(runs, {}, &HostImport::seconds);
        return HostImport{runs[1].seconds, peak};
    };
    const HostImport largeRun = median(largeRuns), smallRun = median(smallRuns);
    ShowInsteadOfMedians((OString::FromNumber(static_cast<long long>(largeRun.seconds * 1000)) + " ms, peak " +
                          Megabytes(largeRun.peakBytes) + " / " +
                          OString::FromNumber(static_cast<long long>(smallRun.seconds * 1000)) + " ms, peak " +
                          Megabytes(smallRun.peakBytes))
                             .ToUTF8());
    return largeRun.seconds / smallRun.seconds;
}

const BenchRow lines("The host importing a file of 200,000 lines / 20,000, with peak memory", 13, LinesRatio);

// A file over the bound is refused before it is read, so it costs less than importing a small one.
double RefusalRatio() {
    const TempFolder folder;
    const OString over = folder.Write("over.kds", FileOfLines(0) + std::string(kLargestSettingsFile, '\n')),
                  small = folder.Write("small.kds", FileOfLines(20'000));
    return MedianRatio([&] { RunHostImport(over); }, [&] { RunHostImport(small); }, 3);
}

const BenchRow refusal("The host refusing a file over 16 MiB / importing one of 20,000 lines", 1, RefusalRatio);

// A file of that many font aliases and of as many stocks that are refused, each of a name of its own: every alias is
// looked up among those imported before it, and every refusal counted in its own group.
std::string FileOfNames(int count) {
    std::string text(kSettingsFileHeader);
    text.append("\n\n");
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        text.append("<aliasfont>\nName=Alias " + number + "\nPrinterFont=Corvane Sans\nScaleX=2\n</aliasfont>\n");
        text.append("<stock>\nName=Stock " + number + "\nID=" + std::to_string(1000 + i) +
                    "\nWidth=abc\nHeight=10000\n</stock>\n");
    }
    return text;
}

double NamesRatio() {
    const TempFolder folder;
    const OString large = folder.Write("large.kds", FileOfNames(20'000)),
                  small = folder.Write("small.kds", FileOfNames(2'000));
    return MedianRatio([&] { RunHostImport(large); }, [&] { RunHostImport(small); }, 3);
}

const BenchRow names("The host importing 20,000 aliases and refused stocks of distinct names / 2,000", 13, NamesRatio);

// The printer's own file, with headings that change nothing repeated in it: half of them lone "[]" lines in its
// network section, half driver sections of one value each. Each costs what a value does, not a tree's replacement.
double RepeatedHeadingsRatio() {
    const TempFolder folder;
    const OString own = folder.Path("own.kds");
    RunHost("export", own);
    const ByteVector bytes = OFile::ReadAll(own).value_or(ByteVector());
    std::string text(bytes.begin(), bytes.end());
    const size_t network = text.find("<network>");
    if (network == std::string::npos)
        throw std::runtime_error("The printer's own file has no network section");
    std::string headings, sections;
    for (int i = 0; i < 10'000; ++i) {
        headings.append("[]\n");
        sections.append("<settings>\n[]\n\"Escape Character\"=dword:0000005C\n</settings>\n");
    }
    text.insert(text.find('\n', network) + 1, headings);
    const OString repeated = folder.Write("repeated.kds", text + sections);
    return MedianRatio([&] { RunHostImport(repeated); }, [&] { RunHostImport(own); }, 3);
}

const BenchRow headings("The host importing 20,000 repeated headings / the printer's own file", 3,
                        RepeatedHeadingsRatio);

}  // namespace
