#include "bench.h"
#include "core/media/preset.h"
#include "frame/settings_file.h"
#include "support/clean_machine.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

namespace {

double ImportSeconds(int stockCount, int presetCount) {
    WipeStoredSettings();
    const SamplePrinter printer;
    const auto ui = MakeUI(printer);
    const StockList stocksBefore = ui->GetStocks();
    const PresetList presetsBefore = ui->GetPresets();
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

    const TempFolder folder;
    const OString path = folder.Path("settings.kds");
    constexpr int kGroups = kSettingsStocks | kSettingsPresets;
    ui->Settings_Export(path, kGroups, nullptr);
    return MedianSeconds([&] {
        ui->SetStocks(stocksBefore);
        ui->SetPresets(presetsBefore);
        ui->Settings_Import(path, kGroups, nullptr);
    });
}

const BenchRow row("Importing 1,000 stocks and 200 presets / 100 and 20", 15,
                   [] { return ImportSeconds(1000, 200) / ImportSeconds(100, 20); });

}  // namespace
