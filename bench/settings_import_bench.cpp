#include "bench.h"
#include "core/base/ofile.h"
#include "core/media/preset.h"
#include "frame/settings_file.h"
#include "support/clean_machine.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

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

// A settings file whose driver section holds that many lines, every one a value that the table checks: the import's
// time must grow with its lines, not faster.
class LinesCase {
public:
    LinesCase(int lines, const OString& printerName)
        : printer("Label", {}, printerName), ui(MakeUI(printer)), path(folder.Path("lines.kds")) {
        std::string text = std::string(kSettingsFileHeader) + "\n\n<settings>\n[]\n";
        for (int i = 0; i < lines; ++i)
            text += "\"Escape Character\"=dword:0000005C\n";
        text += "</settings>\n";
        OFile::WriteAll(path, AsBytes(text));
    }

    void Import() { ui->Settings_Import(path, kSettingsDriver, nullptr); }

private:
    SamplePrinter printer;
    std::unique_ptr<SampleUI> ui;
    TempFolder folder;
    OString path;
};

double LinesRatio() {
    LinesCase large(100'000, "Label lines 100000"), small(10'000, "Label lines 10000");
    return MedianRatio([&] { large.Import(); }, [&] { small.Import(); }, 3);
}

const BenchRow lines("Importing a settings file of 100,000 lines / 10,000", 13, LinesRatio);

}  // namespace
