/*
 * Drives the font settings sheet and the encoding page through scripted dialogs, then reads the
 * printer's registry to see what was stored. A script goes to ExpectDialog before the action that
 * opens the dialog, because it has to be waiting when the dialog appears. Two tables beside these
 * check the clean-up of typed percentages and the names of encodings.
 */
#include "font_pages/fonts_tab_fixture.h"
#include "pages/fonts/settings/encoding_names.h"
#include "pages/fonts/settings/font_settings_ids.h"
#include "pages/fonts/settings/font_settings_pages.h"

using FontSettings = FontsTabTest;

TEST(FontPercentages, AreNormalized) {
    // The result is sorted, free of duplicates and limited to 5 through 800, so "1000 2" turns
    // into "5,800". A minus is not read as a sign, letters end a number ("12ab34" counts as 12),
    // and a number too large for an integer ends at 800.
    for (const auto& [typed, stored] : {std::pair{"150 50;75,,200", "50,75,150,200"},
                                        {"1000 2", "5,800"},
                                        {"-20", "20"},
                                        {"12ab34,12", "12"},
                                        {"99999999999", "800"},
                                        {"none", ""}})
        EXPECT_EQ(ppFontSettings_Resident::NormalizePercentages(typed), stored);
}

TEST_F(FontSettings, SheetOpensFromTheTabAndStoresEachPage) {
    Tab();
    ExpectDialog([](DialogDriver& sheet) {
        sheet.Check(IDC_RESIDENT_SCALABLE_WIDTHS);
        sheet.Enter(IDC_RESIDENT_PERCENTAGES, "300,50,50");
        // Enter finishes the input, so the field already shows the normalized list with the second
        // 50 dropped.
        EXPECT_EQ(sheet.Text(IDC_RESIDENT_PERCENTAGES), "50,300");
        sheet.CheckLayout("font_settings_resident");
        sheet.Check(IDC_RESIDENT_SCALABLE, false);
        EXPECT_FALSE(sheet.IsChecked(IDC_RESIDENT_SCALABLE_WIDTHS));

        sheet.SelectTab("Downloaded");
        sheet.Check(IDC_DOWNLOADED_MAGNIFY);
        sheet.CheckLayout("font_settings_downloaded");
        sheet.SelectTab("Utility");
        sheet.Check(IDC_UTILITY_PRINTER_COMMANDS);
        sheet.CheckLayout("font_settings_utility");
        sheet.Ok();
    });
    Tab().ChooseFromMenu(IDC_FONTS_MANAGE, IDM_FONTS_SETTINGS);

    const PrinterRegistry& stored = Printer().Registry();
    EXPECT_EQ(stored.GetString("Settings:Fonts/Scalable:: Percentages"), "50,300");
    EXPECT_TRUE(stored.GetBool("Settings:Fonts/Scalable:: Enumerate Percentages"));
    // The fallback of true makes a value that was never written fail here.
    EXPECT_FALSE(stored.GetBool("Settings:Fonts/Downloaded:: Always Use Closest", true));
    EXPECT_TRUE(stored.GetBool("Settings:Fonts/Utility:: Printer Commands"));
    Tab().ChooseFromMenu(IDC_FONTS_SHOW, IDM_FONTS_SHOW_RESIDENT);
    // Scalable fonts were switched off in the sheet, so only the bitmap font remains.
    EXPECT_EQ(Names(), OStringArray{"Mono"});
}

TEST_F(FontSettings, EncodingsAreReorderedAndRestored) {
    constexpr char kPage[] = "*:FONTS/^FONT_OPTIONS/ENCODING", kOrder[] = "Settings:Fonts/Encoding";
    UsePrinter("Label", {{"Encodings", "1252, 850, UTF-8"}}).Registry().SetMultiString(kOrder, {"437", "850"});
    TestSheet& page = OpenPage(kPage);
    // Stored encodings that the model also has come first, the model's others follow in its own
    // order, and 437 is dropped because the model does not list it.
    EXPECT_EQ(page.Items(IDC_ENCODING_LIST).Join(" "), "850 1252 UTF-8");
    page.DragRow(IDC_ENCODING_LIST, 2, 0);
    const SeenMenu& menu = ExpectMenu(IDM_ENCODING_UP);
    // The drag made the order UTF-8, 850, 1252. Row 2 is therefore 1252, which cannot move down,
    // and moving it up gives UTF-8, 1252, 850.
    page.RightClickRow(IDC_ENCODING_LIST, 2);
    EXPECT_FALSE(menu.IsEnabled(IDM_ENCODING_DOWN));
    page.Ok();
    OStringArray stored;
    Printer().Registry().GetMultiString(kOrder, stored);
    EXPECT_EQ(stored.Join(" "), "UTF-8 1252 850");

    TestSheet& again = OpenPage(kPage);
    again.Click(IDC_ENCODING_DEFAULTS);
    again.Ok();
    // Restoring the defaults removes the value instead of writing the model's order into it.
    EXPECT_FALSE(Printer().Registry().ValueExists(kOrder));
}

TEST_F(FontSettings, EncodingPropertiesShowATableWhenThereIsOne) {
    TestSheet& page = OpenPage("*:FONTS/^FONT_OPTIONS/ENCODING");
    page.CheckLayout("font_settings_encoding");
    for (const auto& [key, hasTable] : {std::pair{"1251", true}, {"UTF-8", false}}) {
        ExpectDialog([&](DialogDriver& properties) {
            EXPECT_EQ(properties.IsShown(IDC_ENCODING_GRID), hasTable);
            EXPECT_EQ(properties.IsShown(IDC_ENCODING_DESCRIPTION), hasTable);
            properties.CheckLayout(OString("font_encoding_") + key);
            properties.Ok();
        });
        page.Activate(IDC_ENCODING_LIST, page.Items(IDC_ENCODING_LIST).Find(key));
    }
}

TEST_F(FontSettings, EncodingsHaveNames) {
    // A key without a name gives an empty string, as 1200 does although Windows uses that number
    // for UTF-16.
    for (const auto& [key, name] : {std::pair{"932", "Japanese (ANSI, ShiftJIS)"},
                                    {"iso-8859-2", "Central European (ISO)"},
                                    {"ISO-21", "German (7-bit)"},
                                    {"utf-16", "UTF-16 (Unicode)"},
                                    {"Roman-8", "Western (Roman-8)"},
                                    {"1200", ""}})
        EXPECT_EQ(GetEncodingDisplayName(key, UI().GetLocale(), *UI().GetModel()), name);
}
