/*
 * Tests the stock editor from the inside out: first the rules that fit lengths to each other, then
 * the geometry of the preview, then the dialog itself. The first two need no window and work on
 * plain values in microns. The dialog tests open the editor from the page setup page, type into
 * it, and look afterwards at the stock and at the working settings.
 */
#include "page_setup/setup_fixture.h"
#include "pages/setup/stock/stock_preview.h"
#include "support/window_tools.h"

namespace {

// Counts along the middle row of the preview as drawn on screen, so a wider label gives a higher
// count.
int WhitePixelsAcross(const DialogDriver& editor) {
    const HWND preview = editor.Item(IDC_STOCK_PREVIEW);
    const WindowDC dc(preview);
    const ORect area = ClientRectOf(preview);
    int count = 0;
    for (int x = 0; x < area.right; ++x)
        count += GetPixel(dc.get(), x, area.bottom / 2) == RGB(255, 255, 255);
    return count;
}

}  // namespace

// The typed length is held to its own limits, and the margins then give up what no longer fits.
TEST(StockRules, ATypedLengthIsLimitedAndOthersGiveWay) {
    using L = StockLengths;
    // Lengths stand in the order width, height, left, right, top, bottom, and those left out are
    // zero. In the first row 95000 + 4000 + 3000 is 2000 over the 100000 allowed, so left drops to
    // 2000. In the second the excess is 5000: left gives its whole 4000 and right the other 1000.
    // Tracking 1 takes from the right first, and tracking 2 shares the remaining 5000 equally.
    const struct {
        StockEditLayout layout;
        int tracking;
        StockField typed;
        L before, after;
    } cases[] = {
        {kLabelLayout, 0, &L::width, {95000, 0, 4000, 3000}, {95000, 0, 2000, 3000}},
        {kLabelLayout, 0, &L::width, {98000, 0, 4000, 3000}, {98000, 0, 0, 2000}},
        {kLabelLayout, 1, &L::width, {95000, 0, 4000, 3000}, {95000, 0, 4000, 1000}},
        {kLabelLayout, 2, &L::width, {95000, 0, 4000, 3000}, {95000, 0, 2500, 2500}},
        {kLabelLayout, 2, &L::width, {999000, 0, 4000, 3000}, {100000}},
        {kSheetLayout, 0, &L::width, {20000, 0, 15000, 5000}, {20000}},
        {kLabelLayout, 0, &L::height, {0, 999000}, {0, 197000}},
        {kLabelLayout, 0, &L::left, {90000, 0, 12000, 3000}, {90000, 0, 10000, 0}},
        {kSheetLayout, 0, &L::right, {90000, 0, 80000, 20000}, {90000, 0, 70000, 20000}},
        {kSheetLayout, 0, &L::top, {0, 50000, 0, 0, 60000, 5000}, {0, 50000, 0, 0, 49000, 0}},
        {kSheetLayout, 0, &L::bottom, {0, 50000, 0, 0, 5000, -2000}, {0, 50000, 0, 0, 5000, -2000}},
    };
    for (const auto& row : cases) {
        // Widths reach 100000 and heights 200000. The final 3000 is held back from the height,
        // which is why 999000 ends at 197000.
        const StockRules rules{row.layout, false, row.tracking, 10000, 100000, 5000, 200000, 3000};
        // The row has to be a reference for this subtraction to give its index.
        EXPECT_EQ(rules.Fit(row.before, row.typed), row.after) << "case " << &row - cases;
    }
}

TEST(StockPreview, FitsItsAreaAndShortensLongContinuousMedia) {
    Stock stock;
    stock.SetWidth(101600);
    stock.SetHeight(900000);
    const ORect area(0, 0, 240, 280);
    const StockPreview dieCut(stock, kLabelLayout, 118000, area);
    // 900 mm by 101.6 mm is a ratio of about 8.9, so nine times the width is near enough within
    // nine pixels.
    EXPECT_NEAR(dieCut.Label().Height(), dieCut.Label().Width() * 9, 9);
    EXPECT_TRUE(area.PtInRect(dieCut.Media().TopLeft()) && area.PtInRect(dieCut.Media().BottomRight()));

    stock.SetLabelStockType(Stock::kContinuousVariableLength);
    const StockPreview continuous(stock, kLabelLayout, 118000, area);
    // Continuous media of the same size is cut short to a square, as its true ratio would leave a
    // thin strip.
    EXPECT_EQ(continuous.Label().Height(), continuous.Label().Width());
    // An area this small has hardly any room for the label, whose width must then be one pixel at
    // most.
    EXPECT_LE(StockPreview(stock, kLabelLayout, 118000, ORect(0, 0, 37, 37)).Label().Width(), 1);
}

TEST_F(PageSetup, TheEditorsPreviewFollowsEachKeystroke) {
    UseUnits(kUnitsMillimetres);
    AddPreset("Pairs", 2);
    Edit(Open(), [](DialogDriver& editor) {
        // The field isn't left between typing and counting, so the preview has to follow the text
        // itself.
        editor.Type(IDC_STOCK_WIDTH, "30");
        const int narrow = WhitePixelsAcross(editor);
        editor.Type(IDC_STOCK_WIDTH, "90");
        EXPECT_GT(WhitePixelsAcross(editor), narrow * 2);
        editor.CheckLayout("edit_stock");

        editor.Enter(IDC_STOCK_WIDTH, "500");
        // 500 mm is limited to the 118 mm that the media may be wide, which leaves nothing for the
        // right margin.
        EXPECT_EQ(editor.Text(IDC_STOCK_WIDTH), "118.0 mm");
        EXPECT_EQ(editor.Text(IDC_STOCK_RIGHT), "0.0 mm");
        editor.Check(IDC_STOCK_LINK_PRESET);
        editor.Ok();
    });
    EXPECT_EQ(StockNamed("4 x 6").GetWidth(), 118000);
    EXPECT_EQ(StockNamed("4 x 6").GetPresetName(), "Pairs");
    // Linking the preset also brings its settings in: the two copies come from "Pairs".
    EXPECT_EQ(Working().GetCopies(), 2);
}

TEST_F(PageSetup, TheKindOfStockDecidesItsMargins) {
    UseUnits(kUnitsMillimetres);
    Edit(Open(), [](DialogDriver& editor) {
        EXPECT_FALSE(editor.IsShown(IDC_STOCK_TOP));
        editor.ChooseValue(IDC_STOCK_KIND, Stock::kContinuousVariableLength);
        EXPECT_EQ(editor.Text(IDC_STOCK_LEFT), "0.0 mm");
        editor.Type(IDC_STOCK_TOP, "8");
        editor.CheckLayout("edit_stock_continuous");
        // The 8 mm top margin doesn't fit a height of 7 mm, so it is dropped to zero.
        editor.Enter(IDC_STOCK_HEIGHT, "7");
        EXPECT_EQ(editor.Text(IDC_STOCK_TOP), "0.0 mm");
        editor.ChooseValue(IDC_STOCK_KIND, Stock::kDieCut);
        // Going back to die-cut stock restores a left margin, although the continuous kind had set
        // it to zero.
        EXPECT_EQ(editor.Text(IDC_STOCK_LEFT), "1.3 mm");
    });
    // The script never pressed Ok(), so the stock keeps its 6 inches.
    EXPECT_EQ(StockNamed("4 x 6").GetHeight(), 152400);
}

TEST_F(PageSetup, TheEditorIsLaidOutForEachKindOfMedia) {
    const auto check = [this](const char* fact, ModelFacts facts) {
        // Comes first, because the unit and the preset below have to be set on the printer chosen
        // here.
        UsePrinter("Label", facts);
        // In the unit of the Label printer's other pictures.
        UseUnits(kUnitsMillimetres);
        AddPreset("Pairs", 2);
        Edit(Open(), [&](DialogDriver& editor) {
            editor.CheckLayout(OString("edit_stock_") + fact);
            EXPECT_FALSE(editor.IsShown(IDC_STOCK_LEFT));
        });
    };
    check("StockKind", {{"StockKind", "3"}});
    // A printer that marks directly has continuous stocks.
    check("IsDirectMarking", {{"IsDirectMarking", "true"}, {"StockKind", "1"}});
    check("IsLineMedia", {{"IsLineMedia", "true"}});
}

TEST_F(PageSetup, BadNamesAndIdsAreRefused) {
    // In the unit of the Label printer's other pictures.
    UseUnits(kUnitsMillimetres);
    Edit(Open(), [&](DialogDriver& editor) {
        for (const auto& [name, message] : {std::pair{"user", "\"user\" is reserved"}, {"", "Enter a name"}}) {
            editor.Type(IDC_STOCK_NAME, name);
            ExpectMessage(message);
            editor.Ok();
            // A refused name is replaced by this one, under which the final Ok() stores the stock.
            EXPECT_EQ(editor.Text(IDC_STOCK_NAME), "New Stock");
        }
        ExpectDialog([&](DialogDriver& advanced) {
            advanced.CheckLayout("edit_stock_advanced");
            const int taken = StockNamed("4 x 4").GetID();
            // 256 and 32768 lie just outside the range, and the third ID belongs to another stock.
            // 32767, the highest allowed, is accepted afterwards.
            for (const auto& [id, message] : {std::pair{256, "from 257"}, {32768, "from 257"}, {taken, "already"}}) {
                advanced.Type(IDC_STOCK_ID, OString::FromNumber(id));
                ExpectMessage(message);
                advanced.Ok();
            }
            advanced.Type(IDC_STOCK_ID, "32767");
            advanced.Ok();
        });
        editor.Click(IDC_STOCK_ADVANCED);
        editor.Ok();
    });
    EXPECT_EQ(StockNamed("New Stock").GetID(), 32767);
    // The working settings refer to the stock by its new ID.
    EXPECT_EQ(Working().GetPaperSize(), 32767);
}
