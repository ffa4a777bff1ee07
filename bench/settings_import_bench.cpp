#include "bench.h"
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

}  // namespace
