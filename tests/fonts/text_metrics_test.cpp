#include "fonts/metrics/text_metrics.h"

#include "controls/automation/printer_model_context_manager.h"
#include "family/setup/sample_printers.h"
#include "support/sample_ui.h"

namespace {

using Size = std::pair<unsigned long, unsigned long>;
constexpr Size kUntouched{7, 7};

// At 254 dpi a dot is a tenth of a millimetre.
class TextMetrics : public testing::Test {
protected:
    TextMetrics() {
        Describe("Small", "Resolution=254 CellHeight=12 InternalLeading=2 AverageWidth=6 MaximumWidth=9 FirstChar=65 "
                          "Widths=4,0,8 LargestMagnification=3");
        Describe("Large", "Resolution=254 CellHeight=30 InternalLeading=5 AverageWidth=15 FirstChar=65 Widths=10 "
                          "LargestMagnification=2 HalfSteps=true");
        Describe("Japanese", "Resolution=254 CellHeight=12 InternalLeading=2 CharSet=128 AverageWidth=5 "
                             "MaximumWidth=12 Widths=1 LargestMagnification=3");
        Describe("Outline", "Scalable=true Resolution=254 CellHeight=1000 AverageWidth=500 FirstChar=65 Widths=700");
        Describe("Coarse", "Resolution=127 CellHeight=10 AverageWidth=5 LargestMagnification=1");
        Describe("Single", "Resolution=254 CellHeight=10 AverageWidth=5");
        Describe("Flat", "Scalable=true Resolution=254 CellHeight=10 InternalLeading=10 AverageWidth=5");
        Describe("Unresolved", "CellHeight=10 AverageWidth=5");
    }

    void Describe(const OString& font, const OString& facts) {
        for (const OString& fact : OStringArray::FromSplit(facts, " "))
            printer.SetFact("Metrics/" + font + "." + fact.Left(fact.Find(L'=')), fact.Mid(fact.Find(L'=') + 1));
    }

    SamplePrinter printer{"Label", {{"YResolution", "254"}, {"Resolutions", "203x254"}}};
};

TEST_F(TextMetrics, MeasuresAtTheNearestSize) {
    const struct {
        const wchar_t* fonts;
        std::wstring_view text;
        unsigned long height;
        Size expected;
        bool adjust = false;
        unsigned long resolution = 0;
    } cases[] = {
        {L"Small", L"AC", 100, {100, 120}},
        {L"Small", L"B\tZ\u0416", 1, {100, 240}},  // no width of their own: the average
        {L"Small", L"A", 149, {100, 40}},
        {L"Small", L"A", 150, {200, 80}},
        {L"Small", L"A", 9000, {300, 120}},
        {L"Small", L"A", 100, {100, 80}, false, 12700},
        {L"Small, Missing , Large", L"A", 380, {375, 150}},
        {L"Small,Large", L"A", 190, {200, 80}},
        {L"Small,Japanese", L"\u65E5\u00A7\u00E9", 100, {100, 120 + 120 + 60}},
        {L"Outline", L"AB", 300, {300, 360}},
        {L"Coarse", L"AB", 200, {100, 100}},
        {L"Coarse", L"AB", 200, {200, 200}, true},
        {L"Single", L"AB", 200, {200, 200}},
        {L"Small,Large,Japanese", L"A", 100, kUntouched},
        {L"Flat", L"A", 100, kUntouched},
        {L"Unresolved", L"A", 100, kUntouched},
        {L"", L"A", 100, kUntouched},
        {L"Small", L"A", 0, kUntouched},
    };
    TextMetricsCache cache(*printer.Model());
    for (const auto& each : cases) {
        SCOPED_TRACE((OString(each.fonts) << " at " << each.height).Narrow());
        Size size = kUntouched;
        EXPECT_EQ(cache.ComputeTextSize(each.fonts, each.adjust, each.resolution, 0, each.text.data(), each.text.size(),
                                        each.height, &size.first, &size.second),
                  each.expected != kUntouched);
        EXPECT_EQ(size, each.expected);
    }
}

TEST_F(TextMetrics, KeepsAScalerOnlyWhenAskedAndForOneResolution) {
    TextMetricsCache cache(*printer.Model());
    const auto passing = cache.GetScaler("Small", false, 0, 0);
    const auto kept = cache.GetScaler("Small", false, 0, 1);
    EXPECT_NE(kept, passing);
    EXPECT_EQ(cache.GetScaler("Small", true, 0, 0), kept);
    EXPECT_NE(cache.GetScaler("Small", false, 20320, 1), kept);
}

TEST_F(TextMetrics, RefusesABlockThatIsBrokenOff) {
    OBuffer<unsigned char> block;
    ASSERT_TRUE(printer.Model()->GetPFM("Small", block));
    EXPECT_TRUE(FontMetricsData::Parse(block.Bytes(), 254, false));
    for (size_t size = 0; size < block.GetSize(); ++size)
        EXPECT_FALSE(FontMetricsData::Parse(block.Bytes().first(size), 254, false)) << size;
}

TEST(TextSizeRequest, MeasuresTheResidentFontsOfAModel) {
    PrinterModelContextManager& manager = *PrinterModelContextManager::GetInstance();
    SampleUI ui;
    void* const context = manager.CreatePrinterModelContext(SamplePrinters::kFamily, L"", L"Corvane Label", &ui);
    const auto width = [&](const wchar_t* font, const wchar_t* text) {
        Size size;
        return manager.ComputeTextSize(context, font, true, 0, 1, text, 2, 500, &size.first, &size.second) ? size.second
                                                                                                           : 0;
    };
    EXPECT_GT(width(L"Corvane Sans", L"WW"), width(L"Corvane Sans", L"ii"));
    EXPECT_GT(width(L"Corvane Serif", L"WW"), 0u);
    EXPECT_EQ(width(L"Corvane Mono", L"Wi"), 601u);
    manager.DestroyPrinterModelContext(context);
    EXPECT_EQ(width(L"Corvane Mono", L"Wi"), 0u);
}

}  // namespace
