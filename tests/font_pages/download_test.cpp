/*
 * Follows a font from the download dialog to an emulated printer and back into the fonts list. A
 * test scripts the dialog, and then looks at the data the printer received, at the list, or at the
 * encoding table kept with the font. Dialogs, menus, messages and file choosers are announced
 * before the action that brings them up. DownloadSubset wraps this sequence for the tests about
 * characters, and returns the ones in the newest font's table.
 */
#include "core/fonts/downloaded_font.h"
#include "core/printer/spooler_interface.h"
#include "family/emulator/emulated_printer.h"
#include "font_pages/fonts_tab_fixture.h"
#include "pages/fonts/download/download_ids.h"
#include "support/temp_folder.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class FontDownload : public FontsTabTest {
protected:
    // Makes a new object for the same printer name at each call, so what one call deletes or
    // forgets is seen by the next.
    EmulatedPrinter Machine() { return EmulatedPrinter(Printer().Name()); }

    // Downloads a bitmap font whose subset the script chooses, and gives the characters that were sent.
    std::wstring DownloadSubset(DialogScript script) {
        New(IDM_FONTS_DOWNLOAD, [&](DialogDriver& dialog) {
            dialog.Check(IDC_DOWNLOAD_BITMAP);
            // The caller's script is registered between the two clicks, just before the one that
            // opens the subset dialog.
            ExpectDialog(script);
            dialog.Click(IDC_DOWNLOAD_SUBSET);
            dialog.Ok();
        });
        std::wstring sent;
        // The identity as a test drops the zero entries, which stand for codes without a
        // character: a table of 0, A, 0, B gives "AB".
        std::ranges::copy_if(LastFont().GetEncodingTable(), std::back_inserter(sent), std::identity());
        return sent;
    }
    const DownloadedFont& LastFont() {
        const DownloadedFontManager& fonts = UI().GetDownloadedFontManager();
        // The newest font is the last one. There must be at least one, as an empty list would give
        // the index -1.
        return *fonts.GetAt(fonts.GetCount() - 1);
    }
};

}  // namespace

TEST_F(FontDownload, FontReachesThePrinterIsListedAndCanBeRemoved) {
    New(IDM_FONTS_DOWNLOAD, [](DialogDriver& dialog) {
        EXPECT_THAT(dialog.Items(IDC_DOWNLOAD_STYLE), ElementsAre("Regular", "Italic", "Bold", "Bold Italic"));
        EXPECT_THAT(dialog.Items(IDC_DOWNLOAD_CODE_PAGE), ElementsAre("Unicode"));
        dialog.Choose(IDC_DOWNLOAD_STYLE, "Bold");
        dialog.Choose(IDC_DOWNLOAD_LOCATION, "Flash");
        dialog.CheckLayout("font_download_true_type");
        dialog.Ok();
    });
    EXPECT_FALSE(Machine().Escapes(kEscapeFontData).empty());
    // Both choices show in the path: F: for flash, and the B at the end of the file name for bold.
    EXPECT_THAT(Description(), HasSubstr("F:ARIALB.TTF"));

    Reopen().ChooseFromMenu(IDC_FONTS_MANAGE, IDM_FONTS_VERIFY);
    EXPECT_EQ(Tab().Row(IDC_FONTS_LIST, 0)[2], "In the printer");
    // The font vanishes from the printer without the list being told, so only the next
    // verification can notice it.
    Machine().Memory().Delete("Fonts");
    Tab().ChooseFromMenu(IDC_FONTS_MANAGE, IDM_FONTS_VERIFY);
    EXPECT_EQ(Tab().Row(IDC_FONTS_LIST, 0)[2], "Not in the printer");
    Tab().ChooseFromMenu(IDC_FONTS_MANAGE, IDM_FONTS_RESEND);
    // The download and the resending make two jobs; the verifications in between have added none.
    EXPECT_EQ(Machine().Jobs().GetCount(), 2);

    // Clears what was recorded so far, so that the escape found below can only come from the
    // deletion.
    Machine().Forget();
    Tab().ChooseIndex(IDC_FONTS_LIST, 0);
    ExpectMessage("delete", IDYES);
    Tab().ChooseFromMenu(IDC_FONTS_MANAGE, IDM_FONTS_DELETE);
    // Stops the test if the count is wrong, since the next line reads the first element. That
    // escape starts with a 16-bit code, which here means removal.
    ASSERT_EQ(Machine().Escapes(kEscapeFontHeader).size(), 1u);
    EXPECT_EQ(ByteReader(Machine().Escapes(kEscapeFontHeader)[0]).U16(), UTDownloadedFontInfo::kRemove);
    Reopen();
    EXPECT_TRUE(Names().IsEmpty());
}

TEST_F(FontDownload, BitmapSizesAreLimitedAndStorageIsChecked) {
    New(IDM_FONTS_DOWNLOAD, [](DialogDriver& dialog) {
        dialog.Check(IDC_DOWNLOAD_BITMAP);
        // Sizes are held between 2 and 360 and rounded to a tenth, so 10.25 shows as 10.3.
        for (const auto& [typed, shown] : {std::pair{"1", "2"}, {"500", "360"}, {"10.25", "10.3"}}) {
            dialog.Enter(IDC_DOWNLOAD_SIZE, typed);
            EXPECT_EQ(dialog.Text(IDC_DOWNLOAD_SIZE), shown);
        }
        dialog.Enter(IDC_DOWNLOAD_SCALE, "112.5");
        dialog.Choose(IDC_DOWNLOAD_CODE_PAGE, "Cyrillic (OEM 866)");
        dialog.CheckLayout("font_download_bitmap");
        ExpectDialog([](DialogDriver& storage) {
            // An ID of 200 is out of range and blocks OK, while 7 is accepted.
            storage.Type(IDC_STORAGE_ID, "200");
            EXPECT_FALSE(storage.IsEnabled(IDOK));
            storage.Type(IDC_STORAGE_ID, "7");
            storage.Type(IDC_STORAGE_NAME, "shelf");
            // The name stays as typed; only the path made from it is in capitals.
            EXPECT_EQ(storage.Text(IDC_STORAGE_NAME), "shelf");
            EXPECT_EQ(storage.Text(IDC_STORAGE_PATH), "R:SHELF.FNT");
            storage.CheckLayout("font_storage");
            storage.Ok();
        });
        dialog.Click(IDC_DOWNLOAD_STORAGE);
        dialog.Ok();
    });
    EXPECT_TRUE(Names()[0].EndsWith(" 10.3 (112.5%)"));
    const DownloadedFont& font = *UI().GetDownloadedFontManager().GetAt(0);
    EXPECT_EQ(font.GetFileID(), "7");
    // In code page 866 the code 0x80 is the Cyrillic capital A, U+0410, so the table follows the
    // chosen code page.
    EXPECT_EQ(font.GetEncodingTable()[0x80], 0x410);
}

TEST_F(FontDownload, FailureIsReportedAndListsNothing) {
    New(IDM_FONTS_DOWNLOAD, [](DialogDriver& dialog) {
        dialog.Check(IDC_DOWNLOAD_BITMAP);
        // The largest size the field takes, as the limits above show, yet too large to download as
        // a bitmap.
        dialog.Type(IDC_DOWNLOAD_SIZE, "360");
        ExpectMessage("too large");
        dialog.Ok();
    });
    EXPECT_TRUE(Names().IsEmpty());
}

TEST_F(FontDownload, AClickThatMatchesASubsetKeepsTheCharacterSetName) {
    DownloadSubset([&](DialogDriver& subset) {
        subset.Choose(IDC_SUBSET_LIST, "Digits");
        // The first click adds the A and the second removes it, which leaves exactly the digits
        // again.
        for (int click = 0; click < 2; ++click)
            subset.ClickAt(IDC_SUBSET_GRID, Cell(subset, IDC_SUBSET_GRID, 'A'));
        EXPECT_EQ(subset.Text(IDC_SUBSET_LIST), "Digits");
        subset.Ok();
    });
    // The dialog's list goes back to the subset's name, but the font keeps the name that the
    // clicks gave it.
    EXPECT_EQ(LastFont().GetCharSetName(), "Custom selection");
}

TEST_F(FontDownload, SubsetIsChosenChangedAndKeptInAFile) {
    const TempFolder folder;
    const std::wstring sent = DownloadSubset([&](DialogDriver& subset) {
        subset.Choose(IDC_SUBSET_LIST, "Digits");
        subset.ClickAt(IDC_SUBSET_GRID, Cell(subset, IDC_SUBSET_GRID, 'A'));
        EXPECT_EQ(subset.Text(IDC_SUBSET_LIST), "Custom selection");
        subset.CheckLayout("font_subset");
        subset.ClickAt(IDC_SUBSET_GRID, Cell(subset, IDC_SUBSET_GRID, 'A'));
        EXPECT_EQ(subset.Text(IDC_SUBSET_LIST), "Digits");

        // The click near the corner of the grid brings up the menu, but no character dialog is
        // expected after it. The later click on the comma's cell does open one.
        ExpectMenu(IDM_CHANGE_CHARACTER);
        subset.RightClick(IDC_SUBSET_GRID, POINT{2, 2});
        ExpectMenu(IDM_CHANGE_CHARACTER);
        ExpectDialog([](DialogDriver& character) {
            // The comma is 2C in hexadecimal and 44 in decimal. The code typed next, 8364, is
            // U+20AC, the euro sign.
            EXPECT_EQ(character.Text(IDC_CHARACTER_CODE), "002C");
            character.Check(IDC_CHARACTER_DECIMAL);
            EXPECT_EQ(character.Text(IDC_CHARACTER_CODE), "44");
            character.Type(IDC_CHARACTER_CODE, "8364");
            character.CheckLayout("font_character");
            character.Ok();
        });
        subset.RightClick(IDC_SUBSET_GRID, Cell(subset, IDC_SUBSET_GRID, ','));

        // Saving to a folder that does not exist is reported, and the dialog stays open for a
        // second attempt.
        ExpectFileChooser({folder.Path("missing\\prices.kcs")});
        ExpectMessage("could not be saved");
        subset.ChooseFromMenu(IDC_SUBSET_FILE, IDM_SUBSET_EXPORT);
        ExpectFileChooser({folder.Path("prices.kcs")});
        subset.ChooseFromMenu(IDC_SUBSET_FILE, IDM_SUBSET_EXPORT);
        subset.Ok();
    });
    // The euro sign stands where the comma was, between the space and the hyphen, so only that one
    // cell has changed.
    EXPECT_EQ(sent, L" \u20AC-.0123456789");

    // The second file holds just the first 40 bytes of the export. After it the list must still
    // say "prices" and the same characters must be sent, so a cut-off table may not disturb the
    // one imported before.
    EXPECT_EQ(sent, DownloadSubset([&](DialogDriver& subset) {
                  for (const OString& path : {folder.Path("prices.kcs"),
                                              folder.Write("short.kcs", folder.Read("prices.kcs").substr(0, 40))}) {
                      // One table is imported at a time, so the chooser takes one file.
                      const SeenFileChooser& chooser = ExpectFileChooser({path});
                      // The chooser's record is looked at only after this call, which is what
                      // opens it.
                      subset.ChooseFromMenu(IDC_SUBSET_FILE, IDM_SUBSET_IMPORT);
                      EXPECT_FALSE(chooser.several);
                      EXPECT_EQ(subset.Text(IDC_SUBSET_LIST), "prices");
                  }
                  subset.Ok();
              }));
}
