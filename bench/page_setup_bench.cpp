/*
 * Measures one command of the *:PAGE_SETUP page while stocks and presets grow tenfold; building
 * the lists and opening the sheet stay outside the timing.
 */
#include "bench.h"
#include "core/media/preset.h"
#include "pages/setup/page_setup_ids.h"
#include "support/page_test.h"

namespace {

double CommandSeconds(int stockCount, int presetCount) {
    const SamplePrinter printer;
    const auto ui = MakeUI(printer);
    StockList& stocks = ui->GetStocks();
    // Stocks already in the list count towards the total. Each new one copies the tail, so the
    // list must not start empty.
    while (stocks.GetCount() < stockCount) {
        auto* stock = new Stock(*stocks.GetTail());
        stock->SetID(stocks.GetNextAvailableStockID());
        stock->SetName(OString("Stock ") << stock->GetID());
        stocks.AddStock(stock);
    }
    for (int i = 0; i < presetCount; ++i) {
        DevMode settings = printer.DefaultDevMode();
        settings.SetCopies(i + 2);
        auto* preset = new Preset(ui->GetPrtConfigDependencies());
        preset->SetName(OString("Preset ") << i);
        preset->SetDevMode(settings);
        ui->GetPresets().AddTail(preset);
    }
    const TestSheet sheet(*ui, {"*:PAGE_SETUP"});
    // BM_SETCHECK changes a box without notifying its parent, so the page hears of it only through
    // the timed WM_COMMAND, whose high word of 0 is BN_CLICKED.
    sheet.Send(IDC_SETUP_MIRROR, BM_SETCHECK, BST_CHECKED);
    return MedianSeconds([&] { SendMessageW(sheet.Page(), WM_COMMAND, IDC_SETUP_MIRROR, 0); }, 51);
}

const BenchRow kCommand("Page Setup command, 1000 stocks / 100 stocks", 15,
                        [] { return CommandSeconds(1000, 200) / CommandSeconds(100, 20); });

}  // namespace
