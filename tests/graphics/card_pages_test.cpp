#include "core/imaging/palette.h"
#include "core/media/card_coverage.h"
#include "graphics/pictures.h"
#include "pages/setup/cards/card_ids.h"
#include "pages/setup/graphics/graphics_ids.h"
#include "support/page_test.h"

using testing::ElementsAre;
using enum CardCoverageSettings::Area;

class CardPages : public PageTest {
protected:
    CardPages() { UsePrinter("Card"); }
    TestSheet& Open() { return OpenPage("*:GRAPHICS_CARD"); }
    static bool IsCovered(const DialogDriver& sheet, int percentAcross, int percentDown) {
        return Painted(sheet.Item(IDC_COVERAGE_PICTURE)).At(percentAcross, percentDown) == kBlackColor;
    }
};

TEST_F(CardPages, TheRibbonDecidesThePanelsAndIsKept) {
    TestSheet& page = Open();
    EXPECT_EQ(page.Text(IDC_CARD_RIBBON), "YMCKI on both sides");
    page.Check(IDC_CARD_BLACK_PANEL);
    page.CheckLayout("graphics_card");
    page.Apply();
    EXPECT_TRUE(Accepted().GetConfig()->dither.Has(DitherSettings::kBlackPanel));

    const struct {
        const char* ribbon;
        bool coverage, blackChecked, blackEnabled;
    } cases[] = {{"Premium black", false, true, false},
                 {"K (black resin)", false, false, true},
                 {"KO (black and overlay)", false, false, true},
                 {"YMCK on both sides", false, true, true},
                 {"YMC front, KI back", true, true, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ribbon);
        page.Choose(IDC_CARD_RIBBON, row.ribbon);
        EXPECT_EQ(page.IsEnabled(IDC_CARD_COVERAGE), row.coverage);
        EXPECT_EQ(page.IsChecked(IDC_CARD_BLACK_PANEL), row.blackChecked);
        EXPECT_EQ(page.IsEnabled(IDC_CARD_BLACK_PANEL), row.blackEnabled);
    }
    ExpectDialog("Inhibitor Setup", [](DialogDriver& sheet) {
        EXPECT_FALSE(sheet.Has(IDC_COVERAGE_AREA));
        sheet.SelectTab("Back");
        EXPECT_THAT(sheet.Values(IDC_COVERAGE_AREA), ElementsAre(kNowhere, kMagneticStripe, kChip, kCustom));
    });
    page.Click(IDC_CARD_COVERAGE);
    EXPECT_TRUE(page.CanApply());
    page.Ok();
    NextUI();
    EXPECT_EQ(Open().Text(IDC_CARD_RIBBON), "YMC front, KI back");
}

TEST_F(CardPages, CoverageOfBothSidesIsDrawnAndKept) {
    UseUnits(kUnitsMillimetres);
    ExpectDialog([](DialogDriver& sheet) {
        sheet.ChooseValue(IDC_COVERAGE_AREA, kChip);
        EXPECT_TRUE(IsCovered(sheet, 18, 43) && !IsCovered(sheet, 50, 43));
        EXPECT_FALSE(sheet.IsEnabled(IDC_COVERAGE_LEFT));
        sheet.CheckLayout("card_coverage_chip");

        sheet.SelectTab("Back");
        sheet.ChooseValue(IDC_COVERAGE_AREA, kCustom);
        sheet.Enter(IDC_COVERAGE_LEFT, "50");
        sheet.Enter(IDC_COVERAGE_TOP, "10");
        sheet.Enter(IDC_COVERAGE_HEIGHT, "20");
        sheet.Type(IDC_COVERAGE_WIDTH, "500");
        EXPECT_EQ(sheet.Text(IDC_COVERAGE_WIDTH), "500");
        sheet.TabAway();
        EXPECT_EQ(sheet.Text(IDC_COVERAGE_WIDTH), "35.6 mm");
        sheet.Type(IDC_COVERAGE_WIDTH, "20");
        EXPECT_TRUE(IsCovered(sheet, 70, 40) && !IsCovered(sheet, 90, 40) && !IsCovered(sheet, 70, 60));
        sheet.TabAway();
        sheet.Check(IDC_COVERAGE_INVERTED);
        EXPECT_TRUE(!IsCovered(sheet, 70, 40) && IsCovered(sheet, 90, 40));
        sheet.CheckLayout("card_coverage_custom");

        sheet.ChooseValue(IDC_COVERAGE_AREA, kNowhere);
        EXPECT_EQ(sheet.Text(IDC_COVERAGE_LEFT), "");
        sheet.ChooseValue(IDC_COVERAGE_AREA, kCustom);
        sheet.Ok();
    });
    Open().Click(IDC_CARD_COVERAGE);

    EXPECT_EQ(NextUI().GetCardCoverageSettings(kCardFront)->GetCoverageArea(), kChip);
    const CardCoverageSettings& back = *UI().GetCardCoverageSettings(kCardBack);
    EXPECT_THAT((std::array{back.GetCoverageArea(), back.GetCustomRegionLeft(), back.GetCustomRegionTop(),
                            back.GetCustomRegionWidth(), back.GetCustomRegionHeight()}),
                ElementsAre(kCustom, 500, 100, 200, 200));
    EXPECT_TRUE(back.IsCustomRegionInverted());
}

TEST_F(CardPages, AnOverlayLeavesTheStripeOut) {
    UsePrinter("Card", {{"SupportsInhibitorPanel", "false"}, {"SupportedCardTransferFilms", "0"}});
    TestSheet& page = Open();
    EXPECT_FALSE(page.IsShown(IDC_CARD_TRANSFER_FILM));
    page.Choose(IDC_CARD_RIBBON, "YMCO front, K back");
    ExpectDialog("Overlay Setup", [](DialogDriver& sheet) {
        EXPECT_EQ(sheet.SelectedValue(IDC_COVERAGE_AREA), kEverywhere);
        sheet.ChooseValue(IDC_COVERAGE_AREA, kMagneticStripe);
        EXPECT_TRUE(!IsCovered(sheet, 50, 20) && IsCovered(sheet, 50, 60));
    });
    page.Click(IDC_CARD_COVERAGE);
    EXPECT_EQ(UI().GetCardCoverageSettings(kCardFront)->GetCoverageArea(), kEverywhere);
}

TEST_F(CardPages, TransferFilmIsSavedByItsOwnOk) {
    ExpectDialog([](DialogDriver& dialog) {
        dialog.Choose(IDC_TRANSFER_FILM_TYPE, "Holographic");
        dialog.CheckLayout("card_transfer_film");
        dialog.Ok();
    });
    Open().Click(IDC_CARD_TRANSFER_FILM);
    EXPECT_EQ(NextUI().GetTransferFilmSettings()->GetTransferFilmType(), TransferFilmSettings::kHolographic);
}

TEST_F(CardPages, DamagedSettingsFallBackAndARestrictedUserCannotChangeThem) {
    const PrinterRegistry& registry = Printer().Registry();
    for (const char* value : {"Ribbon Type", "Inhibitor Back/Area", "Inhibitor Back/Left"})
        registry.SetInt(OString("Settings:Card/") + value, INT_MAX);
    RestrictUser();
    const CardCoverageSettings& back = *UI().GetCardCoverageSettings(kCardBack);
    EXPECT_EQ(back.GetCoverageArea(), kNowhere);
    EXPECT_EQ(back.GetCustomRegionLeft() + back.GetCustomRegionWidth(), Working().GetPaperLength());

    TestSheet& page = Open();
    EXPECT_EQ(page.Text(IDC_CARD_RIBBON), "YMCKI on both sides");
    EXPECT_FALSE(page.IsEnabled(IDC_CARD_RIBBON) || page.IsEnabled(IDC_CARD_COVERAGE));
    EXPECT_TRUE(page.IsEnabled(IDC_GRAPHICS_HALFTONE));
}
