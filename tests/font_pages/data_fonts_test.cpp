/*
 * Tests the editors for bar code, magnetic stripe and RFID fonts, from the menu of the fonts tab
 * to the fonts that are kept. New opens an editor and runs a script in it, and Ok in the script
 * adds the font to the list. Reopen then shows whether a font was really saved, while Stored gives
 * the font object for values that the list does not show. The options of a bar code sit in a
 * separate window that goes with the chosen symbology, so they are reached through OptionsOf.
 */
#include "core/fonts/data_font_bar_code.h"
#include "core/fonts/data_font_mag_stripe.h"
#include "core/fonts/data_font_rfid.h"
#include "font_pages/fonts_tab_fixture.h"
#include "pages/fonts/data/data_font_ids.h"
#include "pages/fonts/data/symbology_ids.h"

using testing::ElementsAre;

namespace {

// The options are a dialog of their own, which follows its placeholder.
DialogDriver OptionsOf(const DialogDriver& editor) {
    // Takes the window that comes right after the placeholder in the z-order. Ask again after
    // choosing another symbology, since a different dialog may then stand there.
    return DialogDriver(GetWindow(editor.Item(IDC_BAR_CODE_OPTIONS), GW_HWNDNEXT));
}

// Changes every control that can be changed, and tells what they all show then.
OStringArray ChangeOptions(DialogDriver options, bool change) {
    // The controls are collected before anything is changed, so a control that a change hides is
    // still reported. The same function, called without changes, reads a reopened editor for the
    // comparison.
    std::vector<std::pair<int, bool>> controls;
    for (HWND item = GetWindow(options.Window(), GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
        // The dialog code tells the kinds apart: a control with the button bit is ticked, and the
        // others are taken as lists.
        const LRESULT kind = SendMessageW(item, WM_GETDLGCODE, 0, 0);
        // Labels and hidden controls are passed over. The gap is left out because it is typed as
        // text, so neither a tick nor a choice from a list fits it.
        if ((GetWindowLongW(item, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(item) &&
            GetDlgCtrlID(item) != IDC_UPC_GAP)
            controls.emplace_back(GetDlgCtrlID(item), kind & DLGC_BUTTON);
    }
    for (const auto& [id, isBox] : controls) {
        // Whether a control is enabled is asked at its turn, as an earlier change may have
        // disabled it. A list goes to its last item, index 4 of five.
        if (change && options.IsEnabled(id))
            isBox ? options.Check(id) : options.ChooseIndex(id, options.Items(id).GetCount() - 1);
    }
    // Read only after the last change, because one option can alter another that was set before
    // it.
    OStringArray shown;
    for (const auto& [id, isBox] : controls)
        shown.Add(isBox ? OString::FromNumber(options.IsChecked(id)) : options.Text(id));
    return shown;
}

class DataFonts : public FontsTabTest {
protected:
    // The cast to a reference throws if the font at this index is of another kind, so a test fails
    // there and does not read the wrong type.
    template <class Font>
    const Font& Stored(int index = 0) {
        return dynamic_cast<Font&>(*UI().GetDataFontManager().GetAt(index));
    }
};

}  // namespace

TEST_F(DataFonts, OptionsOfEverySymbologyAreKept) {
    std::map<OString, OStringArray> shown;
    OStringArray symbologies;
    // This editor is only read for its list of symbologies and is not accepted, so it adds no
    // font.
    New(IDM_FONTS_NEW_BAR_CODE, [&](DialogDriver& editor) { symbologies = editor.Items(IDC_BAR_CODE_SYMBOLOGY); });
    ASSERT_EQ(symbologies.GetCount(), 36);
    for (const OString& symbology : symbologies) {
        New(IDM_FONTS_NEW_BAR_CODE, [&](DialogDriver& editor) {
            // The name is also the key for the comparison, so it must equal the listed one.
            // Trimming follows the cut, which can leave a space at the end.
            const OString name = symbology.Left(DataFont::kMaxNameLength).TrimRight();
            editor.Choose(IDC_BAR_CODE_SYMBOLOGY, symbology);
            editor.Enter(IDC_BAR_CODE_NAME, name);
            shown[name] = ChangeOptions(OptionsOf(editor), true);
            editor.Ok();
        });
    }
    // The fonts have to be loaded again, so that the comparison covers what was saved.
    Reopen();
    for (int row = 0; const OString& name : Names())
        Edit(row++, [&](DialogDriver& editor) {
            EXPECT_EQ(ChangeOptions(OptionsOf(editor), false), shown[name]) << name.Narrow();
        });
}

TEST_F(DataFonts, EveryOptionsDialogFitsTheEditor) {
    New(IDM_FONTS_NEW_BAR_CODE, [](DialogDriver& editor) {
        for (const int id : {kCode39, kCode128, kCodabar, kUpcA, kCodeOne, kPdf417, kDataMatrix, kMaxiCode, kQrCode,
                             kJapanPost, kCode16K, kCode49, kCodablock, kMicroPdf417, kAztec, kDataBar, kHanXin}) {
            editor.ChooseValue(IDC_BAR_CODE_SYMBOLOGY, id);
            editor.CheckLayout(OString("font_bar_code_") << id);
        }
    });
}

TEST_F(DataFonts, DependentOptionsFollow) {
    New(IDM_FONTS_NEW_BAR_CODE, [](DialogDriver& editor) {
        EXPECT_EQ(editor.Items(IDC_BAR_CODE_X).GetCount(), 50);
        EXPECT_THAT(editor.Values(IDC_BAR_CODE_RATIO), ElementsAre(0, 200, 250, 300));

        editor.ChooseValue(IDC_BAR_CODE_SYMBOLOGY, kMicroPdf417);
        EXPECT_FALSE(editor.IsEnabled(IDC_BAR_CODE_RATIO));
        OptionsOf(editor).Choose(IDC_MICRO_PDF_COLUMNS, "1");
        OptionsOf(editor).Choose(IDC_MICRO_PDF_ROWS, "28");
        OptionsOf(editor).Choose(IDC_MICRO_PDF_COLUMNS, "3");
        // One column can have 28 rows, but three columns cannot, so the rows fall back to 6.
        EXPECT_EQ(OptionsOf(editor).Text(IDC_MICRO_PDF_ROWS), "6");

        editor.ChooseValue(IDC_BAR_CODE_SYMBOLOGY, kAztec);
        DialogDriver aztec = OptionsOf(editor);
        aztec.Choose(IDC_AZTEC_TYPE, "Rune");
        // A rune has no layers to choose, so asking for four turns the type into Compact.
        aztec.Choose(IDC_AZTEC_LAYERS, "4");
        EXPECT_EQ(aztec.Text(IDC_AZTEC_TYPE), "Compact");
        // The size follows either from the layers or from the error correction. Choosing a
        // percentage therefore sets the layers back to automatic.
        aztec.Choose(IDC_AZTEC_CORRECTION, "23%");
        EXPECT_EQ(aztec.Text(IDC_AZTEC_LAYERS), "Automatic");

        editor.ChooseValue(IDC_BAR_CODE_SYMBOLOGY, kEan13);
        OptionsOf(editor).Enter(IDC_UPC_GAP, "1 in");
        editor.ChooseValue(IDC_BAR_CODE_CODE_PAGE, 1251);
        editor.Ok();
    });
    // One inch typed as the gap is kept in dots, 203 to the inch here.
    EXPECT_EQ(Stored<DataFont_BarCode>().GetSupplementGapDots(), 203);
    // The character set comes from the code page: 1251 is the Cyrillic one.
    EXPECT_EQ(Stored<DataFont_BarCode>().GetFontCharSet(), RUSSIAN_CHARSET);
}

TEST_F(DataFonts, NameInAnotherCaseAsksBeforeReplacing) {
    New(IDM_FONTS_NEW_BAR_CODE, Accept);
    New(IDM_FONTS_NEW_BAR_CODE, [](DialogDriver& editor) {
        // Differs from the first font's name only in its capitals, which must still count as the
        // same name.
        editor.Type(IDC_BAR_CODE_NAME, "BAR CODE");
        // Cancelling keeps the editor open, with the focus on the name to be changed. The second
        // Ok is then answered with a yes to replacing.
        ExpectMessage("already exists", IDCANCEL);
        editor.Ok();
        EXPECT_TRUE(editor.HasFocus(IDC_BAR_CODE_NAME));
        ExpectMessage("already exists", IDOK);
        editor.Ok();
    });
    // One font is left, under the new spelling.
    EXPECT_THAT(Names(), ElementsAre("BAR CODE"));
}

TEST_F(DataFonts, TrackFormatDecidesTheCodePage) {
    UsePrinter("Card");
    New(IDM_FONTS_NEW_MAG_STRIPE, [](DialogDriver& editor) {
        editor.Choose(IDC_MAG_FONT_TRACK, "2");
        // This format fixes the code page, so the list is disabled and 932, the Japanese one, is
        // stored without being chosen.
        editor.Choose(IDC_MAG_FONT_FORMAT, "JIS II");
        EXPECT_FALSE(editor.IsEnabled(IDC_MAG_FONT_CODE_PAGE));
        editor.CheckLayout("font_mag_stripe");
        editor.Ok();
    });
    EXPECT_THAT(Reopen().Row(IDC_FONTS_LIST, 0), ElementsAre("Magnetic Stripe", "Magnetic stripe", "Track 2"));
    EXPECT_EQ(Stored<DataFont_MagStripe>().GetEncoding(), 932u);
}

TEST_F(DataFonts, RfidEditorFollowsTheTagType) {
    UsePrinter("RFID");
    // Opens the sheet and has its model read the tag types before the printer's fact changes. A
    // list kept from that first reading would fail the check in the editor.
    Tab();
    // The printer now offers a type fewer than the open sheet's model does.
    UI().GetModel()->GetRFIDCapabilities();
    Printer().SetFact("RFIDTags", "EPC Gen 2, EPC Class 1, ISO 15693, ISO 14443, MIFARE, FeliCa");
    New(IDM_FONTS_NEW_RFID, [](DialogDriver& editor) {
        EXPECT_THAT(editor.Items(IDC_RFID_FONT_TAG_TYPE),
                    ElementsAre("EPC Gen 2", "EPC Class 1", "ISO 15693", "ISO 14443", "MIFARE", "FeliCa"));
        editor.Choose(IDC_RFID_FONT_TAG_TYPE, "ISO 15693");
        EXPECT_FALSE(editor.IsEnabled(IDC_RFID_FONT_FORMAT));
        // The AFI is a value of its own on the tag and not part of the numbered blocks, so there
        // is no block to choose.
        editor.Choose(IDC_RFID_FONT_SEGMENT, "AFI");
        EXPECT_FALSE(editor.IsEnabled(IDC_RFID_FONT_BLOCK));

        editor.Choose(IDC_RFID_FONT_TAG_TYPE, "EPC Gen 2");
        EXPECT_FALSE(editor.IsShown(IDC_RFID_FONT_SCHEME));
        editor.Choose(IDC_RFID_FONT_FORMAT, "SSCC-96");
        // The field widths in bits add up to the 96 of the format's name: 8 + 3 + 3 + 24 + 34 +
        // 24.
        EXPECT_EQ(editor.Text(IDC_RFID_FONT_SCHEME), "8,3,3,24,34,24");
        editor.CheckLayout("font_rfid");
        // The custom format opens the scheme for typing; the scheme and block entered here are
        // what must be stored.
        editor.Choose(IDC_RFID_FONT_FORMAT, "Custom");
        editor.Type(IDC_RFID_FONT_SCHEME, "32,64");
        editor.Type(IDC_RFID_FONT_BLOCK, "2");
        editor.Ok();
    });
    EXPECT_EQ(Reopen().Row(IDC_FONTS_LIST, 0)[2], "EPC Gen 2");
    EXPECT_EQ(Stored<DataFont_RFID>().GetFormatScheme(), "32,64");
    EXPECT_EQ(Stored<DataFont_RFID>().GetStartingBlock(), 2);
}
