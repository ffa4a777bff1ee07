/*
 * Compares refilling the *:FONTS page with 2,000 and with 200 fonts; only the refresh message is
 * timed.
 */
#include "bench.h"
#include "core/fonts/data_font_bar_code.h"
#include "frame/prtpage.h"
#include "support/page_test.h"

namespace {

double RefillSeconds(int count) {
    const SamplePrinter printer;
    const auto ui = MakeUI(printer);
    // 7919 shares no factor with 200 or 2,000, so every name is distinct and out of order: 0, 119,
    // 38 for 200.
    for (int i = 0; i < count; ++i)
        ui->GetDataFontManager()
            .Add(std::make_unique<DataFont_BarCode>())
            ->SetFontName(OString("Font ") << i * 7919 % count);
    TestSheet sheet(*ui, {"*:FONTS"});
    return MedianSeconds([&] { PropSheet_QuerySiblings(sheet.Window(), prtpage::kRefreshPagesFully, 0); });
}

const BenchRow row("Filling and sorting the Fonts tab: 2,000 fonts / 200", 20,
                   [] { return RefillSeconds(2000) / RefillSeconds(200); });

}  // namespace
