/*
 * Works the fonts tab as a user would: fonts are listed, created, edited, deleted and carried
 * through settings files, and the list, description and menus are compared with what is expected.
 * New and Edit queue a script and then open the dialog it belongs to. Reopen accepts the sheet and
 * starts a new UI, so whatever is read after it has gone through storage. The last two tests check
 * number texts and character sets without a tab.
 */
#include "core/fonts/alias_font.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/printer/spooler_interface.h"
#include "family/emulator/emulated_printer.h"
#include "font_pages/fonts_tab_fixture.h"
#include "frame/settings_file.h"
#include "pages/fonts/aliases/alias_ids.h"
#include "pages/fonts/data/data_font_ids.h"
#include "support/temp_folder.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_numbers.h"

using testing::ElementsAre;
using testing::HasSubstr;
using FontsTab = FontsTabTest;

TEST_F(FontsTab, ListsResidentFontsOnRequestAndKeepsItsOrder) {
    EXPECT_TRUE(Names().IsEmpty());
    Tab().ChooseFromMenu(IDC_FONTS_SHOW, IDM_FONTS_SHOW_RESIDENT);
    EXPECT_THAT(Names(), ElementsAre("Mono", "Sans", "Sans Condensed", "Serif", "Serif Condensed"));
    EXPECT_EQ(Description(), "Fonts listed:\t5");
    // The size of a font's properties is asked for without a font, the properties with one.
    const std::vector<ByteVector> asked = EmulatedPrinter(Printer().Name()).Escapes(kEscapeFontProperties);
    // With no recorded calls the loop below would pass without checking anything.
    ASSERT_FALSE(asked.empty());
    for (size_t call = 0; call < asked.size(); ++call)
        EXPECT_EQ(asked[call].size(), call % 2 ? sizeof(LOGFONTW) : 0u) << call;

    // Two clicks on one column leave the rows in the reverse of their first order. Reopen has to
    // bring back that order and also the choice to show resident fonts.
    Tab().ClickColumn(IDC_FONTS_LIST, 2);
    Tab().ClickColumn(IDC_FONTS_LIST, 2);
    Reopen();
    EXPECT_THAT(Names(), ElementsAre("Serif Condensed", "Serif", "Sans Condensed", "Sans", "Mono"));

    // Row 4 is Mono now that the order is reversed.
    Tab().ChooseIndex(IDC_FONTS_LIST, 4);
    EXPECT_EQ(Description(), "Type:\tResident Bitmap");
    const SeenMenu& menu = ExpectMenu();
    Tab().RightClickRow(IDC_FONTS_LIST, 4);
    // Find comes first so that a missing command is not mistaken for a disabled one.
    EXPECT_TRUE(menu.Find(IDM_FONTS_DELETE) && !menu.IsEnabled(IDM_FONTS_DELETE) &&
                !menu.IsEnabled(IDM_FONTS_PROPERTIES));
}

TEST_F(FontsTab, MenuOffersWhatTheModelHas) {
    UsePrinter("Card");
    Tab();
    const SeenMenu& menu = ExpectMenu();
    Tab().Click(IDC_FONTS_NEW);
    // The whole menu is compared in order, so a command this model should not offer, such as the
    // one for bar codes, would fail here.
    EXPECT_THAT(menu.Ids(), ElementsAre(IDM_FONTS_NEW_RFID, IDM_FONTS_NEW_MAG_STRIPE, IDM_FONTS_NEW_SUBSTITUTION));
    EXPECT_EQ(menu.Find(IDM_FONTS_NEW_RFID)->text, "Smart Card Font...");
    EXPECT_FALSE(menu.IsEnabled(IDM_FONTS_NEW_SUBSTITUTION));
}

TEST_F(FontsTab, DeleteKeyRemovesTheSelectionButNotResidentFonts) {
    New(IDM_FONTS_NEW_BAR_CODE, Accept);
    EXPECT_TRUE(Tab().CanApply());
    Tab().ChooseFromMenu(IDC_FONTS_SHOW, IDM_FONTS_SHOW_RESIDENT);
    // Row 0 is the new bar code font and row 1 the resident Mono; the deletion may take only the
    // first.
    Tab().ChooseSeveral(IDC_FONTS_LIST, {0, 1});
    EXPECT_EQ(Description(), "Fonts selected:\t2");
    ExpectMessage("delete", IDYES);
    Tab().Press(IDC_FONTS_LIST, VK_DELETE);
    EXPECT_EQ(Names()[0], "Mono");
    // The deleted font had never been stored, so the tab is back at its stored state and has
    // nothing to apply.
    EXPECT_FALSE(Tab().CanApply());
}

TEST_F(FontsTab, SubstitutionProposesAFontAndKeepsItsMetrics) {
    New(IDM_FONTS_NEW_SUBSTITUTION, [](DialogDriver& editor) {
        EXPECT_EQ(editor.Text(IDC_SUBSTITUTION_PRINTER_FONT), "Corvane Sans");
        editor.Type(IDC_SUBSTITUTION_FONT, "courier new");
        EXPECT_EQ(editor.Text(IDC_SUBSTITUTION_PRINTER_FONT), "Corvane Mono");
        editor.Choose(IDC_SUBSTITUTION_STYLE, "Bold Italic");
        editor.CheckLayout("font_substitution");
        // The metrics dialog opens on top of the editor, so its script is queued from inside the
        // editor's script, before the click that opens it.
        ExpectDialog([](DialogDriver& metrics) {
            // Kept so that the measure button can be shown to bring back this value after it was
            // overwritten.
            const OString measured = metrics.Text(IDC_METRICS_SCALE_X);
            metrics.Enter(IDC_METRICS_SCALE_X, "5000");
            // Percentages end at 4000, so 5000 is cut to that.
            EXPECT_EQ(metrics.Text(IDC_METRICS_SCALE_X), "4000%");
            metrics.Click(IDC_METRICS_MEASURE);
            EXPECT_EQ(metrics.Text(IDC_METRICS_SCALE_X), measured);
            metrics.Type(IDC_METRICS_SCALE_Y, "75.5");
            metrics.CheckLayout("font_substitution_metrics");
            metrics.Ok();
        });
        editor.Click(IDC_SUBSTITUTION_METRICS);
        editor.Ok();
    });
    EXPECT_THAT(Description(), HasSubstr("Vertical scale:\t75.5%"));
    // The typeface was typed in lower case but is listed under its proper spelling. The style is
    // left out of the row and shows up in DisplayName below.
    EXPECT_THAT(Reopen().Row(IDC_FONTS_LIST, 0), ElementsAre("Courier New", "Substitution", "Mono"));
    EXPECT_EQ(UI().GetAliasFontManager().GetAt(0)->DisplayName, "Courier New Bold Italic");
}

TEST_F(FontsTab, ImportedAliasCanBeEditedAndExported) {
    const TempFolder folder;
    UI().Settings_Import(
        folder.Write("in.kds", "<aliasfont>\nName=Price\nPrinterFont=Corvane Sans\nScaleX=2\n</aliasfont>\n"),
        kSettingsAliasFonts, nullptr);
    Edit(0, [](DialogDriver& editor) {
        EXPECT_THAT(editor.Items(IDC_ALIAS_PRINTER_FONT), ElementsAre("Corvane Sans", "Corvane Serif", "Corvane Mono"));
        editor.Choose(IDC_ALIAS_PRINTER_FONT, "Corvane Mono");
        editor.CheckLayout("font_alias");
        ExpectDialog([](DialogDriver& metrics) {
            // The file set ScaleX to 2, yet 100% is shown here after another printer font was
            // chosen in the editor.
            EXPECT_EQ(metrics.Text(IDC_METRICS_SCALE_X), "100%");
            EXPECT_FALSE(metrics.IsEnabled(IDC_METRICS_NOMINAL_WIDTH));
            // The nominal width stays disabled until the font is marked scalable, so this has to
            // come before typing it.
            metrics.Check(IDC_METRICS_SCALABLE);
            metrics.Type(IDC_METRICS_NOMINAL_WIDTH, "50");
            metrics.CheckLayout("font_alias_metrics");
            metrics.Ok();
        });
        editor.Click(IDC_ALIAS_METRICS);
        editor.Ok();
    });
    UI().Settings_Export(folder.Path("out.kds"), kSettingsAliasFonts, nullptr);
    // Dialogs show percentages while the file holds factors: 50 is written as 0.5.
    EXPECT_THAT(folder.Read("out.kds"),
                testing::AllOf(HasSubstr("PrinterFont=Corvane Mono"), HasSubstr("NominalWidth=0.5")));
}

TEST_F(FontsTab, EveryKindTravelsInASettingsFile) {
    // These overrides let one model offer all six commands used below.
    UsePrinter("RFID", {{"HasMagStripe", "true"}, {"DataFontKinds", "0xB"}});
    for (const UINT command : {IDM_FONTS_NEW_BAR_CODE, IDM_FONTS_NEW_RFID, IDM_FONTS_NEW_MAG_STRIPE,
                               IDM_FONTS_NEW_SUBSTITUTION, IDM_FONTS_NEW_OPTIONAL, IDM_FONTS_DOWNLOAD})
        New(command, Accept);
    Tab().CheckLayout("fonts");
    const OStringArray names = Names();
    // One font per command; this also keeps the final comparison from being one of two empty
    // lists.
    ASSERT_EQ(names.GetCount(), 6);

    constexpr int kFonts =
        kSettingsDataFonts | kSettingsFontSubstitutions | kSettingsOptionalFonts | kSettingsDownloadedFonts;
    const TempFolder folder;
    UI().Settings_Export(folder.Path("fonts.kds"), kFonts, nullptr);
    UI().Settings_Reset(kFonts);
    UI().Settings_Save();
    Reopen();
    // The list has to be empty in between, so that the names found at the end can only come from
    // the file.
    EXPECT_TRUE(Names().IsEmpty());
    UI().Settings_Import(folder.Path("fonts.kds"), kFonts, nullptr);
    UI().Settings_Save();
    Reopen();
    EXPECT_EQ(Names(), names);
}

TEST_F(FontsTab, RestrictedUserOnlyViews) {
    RestrictUser();
    // The fonts go straight into the managers before the tab is first opened, which happens in
    // Edit.
    UI().GetDataFontManager().Add(std::make_unique<DataFont_BarCode>())->SetFontName("A");
    for (const auto kind : {AliasFont::kAlias, AliasFont::kSubstitution}) {
        AliasFont* font = UI().GetAliasFontManager().Add(std::make_unique<AliasFont>());
        font->Type = kind;
        font->SourceName = "Arial";
    }
    // Rows follow the order in which the fonts were added: bar code, alias, substitution. Each
    // editor still opens, but with its main field disabled.
    for (int row = 0; const int control : {IDC_BAR_CODE_SYMBOLOGY, IDC_ALIAS_NAME, IDC_SUBSTITUTION_FONT})
        Edit(row++, [=](DialogDriver& editor) { EXPECT_FALSE(editor.IsEnabled(control)); });
    Tab().Press(IDC_FONTS_LIST, VK_DELETE);
    EXPECT_EQ(Names().GetCount(), 3);
}

TEST(FontNumbers, ShowOneDecimalAndReadPercentsWithinTheirRange) {
    // Values are rounded to one decimal and a zero decimal is dropped, so 99.96 becomes "100" and
    // 0.04 becomes "0".
    for (const auto& [value, text] :
         {std::pair{12.0, "12"}, {12.5, "12.5"}, {75.549, "75.5"}, {0.04, "0"}, {-0.5, "-0.5"}, {99.96, "100"}})
        EXPECT_EQ(FontNumbers::FormatDecimal(value), text) << value;
    // Blanks and the percent sign are optional. Results stay within 2.5 and 4000, and a text
    // without a number gives the lower limit.
    for (const auto& [text, percent] :
         {std::pair{" 150 %", 150.0}, {"75.5%", 75.5}, {"1", 2.5}, {"5000", 4000.0}, {"", 2.5}, {"%", 2.5}})
        EXPECT_EQ(FontNumbers::ParsePercent(text), percent) << text;
}

TEST(FontCharSets, FollowAWindowsCodePageThenAnMsDosOne) {
    const struct {
        unsigned codePage;
        uint8_t charSet;
    } cases[] = {{1252, ANSI_CHARSET},   {850, ANSI_CHARSET},  {1251, RUSSIAN_CHARSET},
                 {866, RUSSIAN_CHARSET}, {737, GREEK_CHARSET}, {862, HEBREW_CHARSET},
                 {775, BALTIC_CHARSET},  {2, SYMBOL_CHARSET},  {12345, DEFAULT_CHARSET}};
    // The second argument is the answer for a code page without a character set, as for 12345.
    // When it is omitted the answer is kUnknownCharSet, as for 437 below.
    for (const auto& c : cases)
        EXPECT_EQ(CharSetOfCodePage(c.codePage, DEFAULT_CHARSET), c.charSet) << c.codePage;
    EXPECT_EQ(CharSetOfCodePage(437), LocaleUtility::kUnknownCharSet);
}
