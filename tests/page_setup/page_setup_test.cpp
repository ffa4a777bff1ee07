/*
 * Works the main page of the printer's preferences: stocks, presets, orientation, effects and the
 * dialogs opened from it. Changes first land in the UI object's working state, Apply or Ok stores
 * them, and a fresh UI object is used to see what was really stored. Several tests let a second
 * window or list store something while the page is open, to check that neither side loses its
 * changes. The label sample is judged by its pixels, turned into rows of characters.
 */
#include "page_setup/setup_fixture.h"
#include "pages/setup/options/options_ids.h"
#include "pages/setup/options/user_commands.h"
#include "support/api_redirect.h"
#include "support/temp_folder.h"
#include "support/window_tools.h"
#include "ui/window.h"

using testing::Contains;
using testing::ElementsAre;

namespace {

// What the label sample shows, as rows of '#' for black, '!' for red, and '.' for the rest.
OStringArray SampleOf(const DialogDriver& page) {
    const HWND sample = page.Item(IDC_SETUP_SAMPLE);
    // Paints what is still pending, as the pixels would otherwise be those from before the last
    // click.
    UpdateWindow(sample);
    const WindowDC dc(sample);
    const OSize size = ClientRectOf(sample).Size();
    OStringArray rows;
    for (int y = 0; y < size.cy; ++y) {
        OString row;
        for (int x = 0; x < size.cx; ++x) {
            // A COLORREF holds red in its lowest byte, so if nothing is left after shifting by 8,
            // green and blue are both zero. Black is tested first because it would pass that test
            // too.
            const COLORREF color = GetPixel(dc.get(), x, y);
            row << (color == 0 ? L'#' : color >> 8 == 0 ? L'!' : L'.');
        }
        rows.Add(row);
    }
    return rows;
}

}  // namespace

TEST_F(PageSetup, ANewStockIsKeptForOtherProcesses) {
    UseUnits(kUnitsMillimetres);
    TestSheet& page = Open();
    page.CheckLayout("page_setup");
    EXPECT_EQ(page.Text(IDC_SETUP_TRADEMARK),
              OString(L"Corvane\u2122 printer driver\nWorks best with Quillmark\u00ae label software"));
    EXPECT_EQ(page.Text(IDC_SETUP_PRESETS), "<Default Settings>");
    EXPECT_FALSE(page.CanApply());
    EXPECT_EQ(WindowUtility::GetSharedWindow(Printer().Name() + ":Preferences"), page.Window());
    AddBox(page);
    EXPECT_EQ(page.Text(IDC_SETUP_STOCKS), "Box (50.0 mm x 30.0 mm)");
    page.Apply();
    // Lengths in the device mode are tenths of a millimetre, so the 30.0 mm of the box are 300.
    EXPECT_EQ(Accepted().GetPaperLength(), 300);
    EXPECT_STREQ(Accepted().GetDevMode()->dmFormName, L"Box");

    // From here on nothing comes from the old UI object: first a new one and then a separate
    // process must find the stock in storage.
    NextUI();
    EXPECT_THAT(Open().Items(IDC_SETUP_STOCKS), Contains("Box (50.0 mm x 30.0 mm)"));
    const TempFolder folder;
    ASSERT_EQ(_wsystem("corvane.exe capabilities >" + folder.Path("out.xml")), 0);
    EXPECT_THAT(folder.Read("out.xml"), testing::HasSubstr("StockBox"));
}

TEST_F(PageSetup, DeletingTheLastStockSelectsTheOneBefore) {
    TestSheet& page = Open();
    const OStringArray before = page.Items(IDC_SETUP_STOCKS);
    page.ChooseIndex(IDC_SETUP_STOCKS, 0);
    EXPECT_FALSE(page.IsEnabled(IDC_SETUP_DELETE_STOCK)) << "the user-defined stock";
    page.ChooseIndex(IDC_SETUP_STOCKS, before.GetSize() - 1);
    // No comes first and Yes second. The list must be shorter by exactly one afterwards, so the
    // first answer has deleted nothing.
    for (const int answer : {IDNO, IDYES}) {
        ExpectMessage("delete", answer);
        page.Click(IDC_SETUP_DELETE_STOCK);
    }
    EXPECT_EQ(page.Items(IDC_SETUP_STOCKS).GetSize(), before.GetSize() - 1);
    // The last entry was at size - 1, so the one before it is at size - 2.
    EXPECT_EQ(page.Text(IDC_SETUP_STOCKS), before[before.GetSize() - 2]);
    EXPECT_EQ(Working().GetPaperSize(), StockNamed("100 x 50 mm").GetID());
}

TEST_F(PageSetup, WhoMayChangeTheStocksDependsOnUserSheetAndPrinter) {
    // Opens the page anew on each call, since the buttons follow the user, the kind of sheet and
    // the printer at that moment. The four values stand for new, edit, delete and presets.
    const auto buttons = [this] {
        TestSheet& page = Open();
        return std::vector{page.IsEnabled(IDC_SETUP_NEW_STOCK), page.IsEnabled(IDC_SETUP_EDIT_STOCK),
                           page.IsEnabled(IDC_SETUP_DELETE_STOCK), page.IsEnabled(IDC_SETUP_EDIT_PRESETS)};
    };
    EXPECT_THAT(buttons(), ElementsAre(true, true, true, true));
    NextUI(DM_IN_PROMPT);
    EXPECT_THAT(buttons(), ElementsAre(false, true, false, true));
    UsePrinter("Card");
    EXPECT_THAT(buttons(), ElementsAre(false, false, false, true));
    UsePrinter("Label");
    RestrictUser();
    EXPECT_THAT(buttons(), ElementsAre(false, true, false, false));

    TestSheet& page = Open();
    // Without the rights the stock can still be looked at, so the button stays enabled under
    // another caption and the editor opens with its fields locked.
    EXPECT_EQ(page.Text(IDC_SETUP_EDIT_STOCK), "&View...");
    Edit(page, [](DialogDriver& editor) {
        for (const int id : {IDC_STOCK_NAME, IDC_STOCK_KIND, IDC_STOCK_WIDTH, IDC_STOCK_LEFT})
            EXPECT_FALSE(editor.IsEnabled(id)) << id;
    });
}

TEST_F(PageSetup, ARefusedEditKeepsTheOriginalStock) {
    TestSheet& page = Open();
    page.ChooseIndex(IDC_SETUP_STOCKS, 1);
    const OStringArray before = page.Items(IDC_SETUP_STOCKS);
    Edit(page, [&](DialogDriver& editor) {
        // Gives the stock in the editor the ID of another one behind the dialog's back, so that Ok
        // meets a clash and the edit is refused.
        static_cast<Stock*>(UI().GetUserData("Stock"))->SetID(StockNamed("4 x 4").GetID());
        editor.Ok();
    });
    EXPECT_EQ(page.Items(IDC_SETUP_STOCKS), before);
    EXPECT_FALSE(page.CanApply());
    // Nor does an edit that changes nothing move the stock to the end of the list.
    Edit(page, [](DialogDriver& editor) { editor.Ok(); });
    EXPECT_EQ(page.Items(IDC_SETUP_STOCKS), before);
    EXPECT_FALSE(page.CanApply());
}

TEST_F(PageSetup, AStockBringsItsPresetIfThatStillExists) {
    AddPreset("Pairs", 2);
    StockNamed("4 x 2").SetPresetName("Pairs");
    StockNamed("4 x 1").SetPresetName("Gone");
    TestSheet& page = Open();
    page.ChooseValue(IDC_SETUP_STOCKS, StockNamed("4 x 2").GetID());
    // Both parts have to arrive: 2 copies from the preset, and 2 inches from the stock, which are
    // 508 tenths of a millimetre.
    EXPECT_EQ(std::pair(Working().GetCopies(), Working().GetPaperLength()), std::pair(2, 508));
    // No preset is called Gone. The stock is still taken, with its 1 inch or 254 tenths of a
    // millimetre.
    page.ChooseValue(IDC_SETUP_STOCKS, StockNamed("4 x 1").GetID());
    EXPECT_EQ(Working().GetPaperLength(), 254);
}

TEST_F(PageSetup, UnsavedSettingsComeBackWithTheCurrentSettingsPreset) {
    AddPreset("Pairs", 2);
    TestSheet& page = Open();
    page.Click(IDC_SETUP_LANDSCAPE);
    // An unsaved change moves the selection from the default to the entry for the current
    // settings, whose name is needed later to choose it again.
    const OString current = UI().GetPresets().GetCurrentSettings()->GetName();
    EXPECT_EQ(page.Text(IDC_SETUP_PRESETS), current);

    page.Choose(IDC_SETUP_PRESETS, "Pairs");
    EXPECT_EQ(page.Text(IDC_SETUP_PRESETS), "Pairs");
    EXPECT_TRUE(page.IsChecked(IDC_SETUP_PORTRAIT));
    // Brings back the landscape that was never saved, and 1 copy in place of the 2 from Pairs.
    page.Choose(IDC_SETUP_PRESETS, current);
    EXPECT_TRUE(page.IsChecked(IDC_SETUP_LANDSCAPE));
    EXPECT_EQ(Working().GetCopies(), 1);
}

TEST_F(PageSetup, ACommandReadsNothingFromTheRegistry) {
    AddPreset("Pairs", 2);
    TestSheet& page = Open();
    // One command runs before the counting starts, so that work done just the first time isn't
    // counted.
    page.Click(IDC_SETUP_MIRROR);
    // Static, because the replacement is a plain function pointer: its lambda can't capture a
    // local variable.
    static int reads = 0;
    const ApiRedirect count(
        L"kernelbase.dll", "RegOpenKeyExW", +[]() -> LSTATUS { return ++reads, ERROR_FILE_NOT_FOUND; });
    SendMessageW(page.Page(), WM_COMMAND, IDC_SETUP_LANDSCAPE, 0);
    EXPECT_EQ(reads, 0);
    // The counter-check: a read that surely happens has to raise the count, or the zero above
    // would prove nothing.
    Printer().Registry().GetBool("Settings:Anything");
    EXPECT_GT(reads, 0) << "the count doesn't see the registry";
}

TEST_F(PageSetup, TheSampleFollowsOrientationAndEffects) {
    TestSheet& page = Open();
    const OStringArray portrait = SampleOf(page);
    const int middle = portrait.GetSize() / 2;
    // Cuts the 18 middle characters from a row 8 pixels above the centre, where the picture has a
    // pattern that differs from its mirror image.
    const auto imageRow = [&](const OStringArray& rows) {
        return rows[middle - 8].Mid((rows[0].GetLength() - 18) / 2, 18);
    };
    // The distance from the first to the last black pixel, 12 rows above the centre.
    const auto labelWidth = [&](const OStringArray& rows) {
        return rows[middle - 12].ReverseFind(L'#') - rows[middle - 12].Find(L'#');
    };
    EXPECT_TRUE(portrait[0].Contains("!"));
    EXPECT_EQ(imageRow(portrait), ".########...#####.");

    page.Click(IDC_SETUP_MIRROR);
    // Looks for the reversed pattern anywhere in the cut, without the blank at either end, so a
    // shift by one pixel does no harm.
    EXPECT_TRUE(imageRow(SampleOf(page)).Contains("#####...########"));
    // Takes the mirroring off again, so that the negative can be compared with the portrait
    // character by character.
    page.Click(IDC_SETUP_MIRROR);
    page.Click(IDC_SETUP_NEGATIVE);
    EXPECT_EQ(imageRow(SampleOf(page)), "#........###.....#");

    page.Click(IDC_SETUP_LANDSCAPE);
    const OStringArray landscape = SampleOf(page);
    // The red edge has moved from the top to the left: the middle row now begins with it and the
    // top row has none.
    EXPECT_TRUE(landscape[middle].StartsWith("!") && !landscape[0].Contains("!"));
    EXPECT_GT(labelWidth(landscape), labelWidth(portrait));
}

TEST_F(PageSetup, AdvancedOptionsKeepUnsavedStocksAndTakeEffect) {
    TestSheet& page = Open();
    AddBox(page);
    const int stocks = page.Items(IDC_SETUP_STOCKS).GetSize();
    // The script ticks the option but never presses Ok, so the tick must have no effect and the
    // unsaved box must still be listed.
    ExpectDialog("Advanced Options", [](DialogDriver& options) {
        EXPECT_THAT(options.Tabs(), ElementsAre("Printing Position", "User Commands", "Driver Options", "Passthrough"));
        options.SelectTab("Driver Options");
        options.Check(IDC_OPTIONS_NO_SHARED_SIZES);
    });
    page.Click(IDC_SETUP_ADVANCED);
    EXPECT_EQ(UI().GetActiveStockList(), StockList::kShared);
    EXPECT_EQ(page.Items(IDC_SETUP_STOCKS).GetSize(), stocks);

    const auto tick = [&](int id) {
        ExpectDialog([id](DialogDriver& options) {
            options.SelectTab("Driver Options");
            options.Check(id);
            options.Ok();
        });
        page.Click(IDC_SETUP_ADVANCED);
    };
    // Hiding the user-defined size takes one entry away. The unsaved box is kept and stays
    // selected.
    tick(IDC_OPTIONS_NO_USER_SIZE);
    EXPECT_TRUE(page.Text(IDC_SETUP_STOCKS).StartsWith("Box"));
    EXPECT_EQ(page.Items(IDC_SETUP_STOCKS).GetSize(), stocks - 1);

    // A second box is added while the shared list is active, and then the page switches to the
    // printer's own list before anything is stored.
    AddBox(page);
    tick(IDC_OPTIONS_NO_SHARED_SIZES);
    EXPECT_EQ(UI().GetActiveStockList(), StockList::kPrinterSpecific);
    page.Ok();
    // Looks into the shared list again: Ok must have stored Box (2) where it was added, although
    // another list was active by then.
    NextUI().SetActiveStockList(StockList::kShared);
    EXPECT_TRUE(UI().GetStocks().Find("Box (2)"));
}

TEST_F(PageSetup, ACardPrintsOnBothSides) {
    UsePrinter("Card");
    // In the unit of the card's other pictures.
    UseUnits(kUnitsMillimetres);
    TestSheet& page = Open();
    page.CheckLayout("page_setup_card");
    // A card printer names no label software.
    EXPECT_EQ(page.Text(IDC_SETUP_TRADEMARK), OString(L"Corvane\u2122 printer driver\nwww.corvane.example"));
    ExpectDialog([](DialogDriver& duplex) {
        duplex.Check(IDC_DUPLEX_BOTH_SIDES);
        duplex.Check(IDC_DUPLEX_SHORT_EDGE);
        duplex.CheckLayout("duplex");
        duplex.Ok();
    });
    page.Click(IDC_SETUP_DUPLEX);
    EXPECT_EQ(Working().GetDuplex(), DMDUP_HORIZONTAL);
    ExpectDialog([](DialogDriver& duplex) {
        duplex.Click(IDC_DUPLEX_BOTH_SIDES);
        EXPECT_FALSE(duplex.IsEnabled(IDC_DUPLEX_SHORT_EDGE));
        duplex.Ok();
    });
    page.Click(IDC_SETUP_DUPLEX);
    EXPECT_EQ(Working().GetDuplex(), DMDUP_SIMPLEX);
}

TEST_F(PageSetup, ATapeHasOnlyALengthToEdit) {
    UsePrinter("Tape");
    UseUnits(kUnitsMillimetres);
    Edit(Open(), [](DialogDriver& tape) {
        // 2 mm is less than the tape allows, so the field corrects it to 10.0 mm, which are 100
        // tenths in the device mode.
        tape.Enter(IDC_TAPE_LENGTH, "2");
        EXPECT_EQ(tape.Text(IDC_TAPE_LENGTH), "10.0 mm");
        tape.CheckLayout("edit_tape");
        tape.Ok();
    });
    EXPECT_EQ(Working().GetPaperLength(), 100);
}

TEST_F(PageSetup, AdvancedOptionsShowStocksStoredMeanwhileAndLightApply) {
    TestSheet& page = Open();
    const int stocks = page.Items(IDC_SETUP_STOCKS).GetSize();
    // Another window of the printer stores a stock while this one is open.
    StockList stored;
    stored.Initialize(UI().GetModel(), UI().GetActiveStockList());
    stored.Load();
    // A copy has the name and ID of its original, so both are changed before it is added to the
    // list.
    Stock* crate = new Stock(*stored.Find(OString("4 x 6")));
    crate->SetName("Crate");
    crate->SetID(stored.GetNextAvailableStockID());
    ASSERT_TRUE(stored.AddStock(crate));
    stored.Save();

    // Types the same command both times and leaves with the given answer, so the two runs differ
    // in nothing but Ok or Cancel.
    const auto advanced = [&](int answer) {
        ExpectDialog("Advanced Options", [answer](DialogDriver& options) {
            options.SelectTab("User Commands");
            options.Type(IDC_USER_COMMAND_TEXT, "start");
            answer == IDOK ? options.Ok() : options.Cancel();
        });
        page.Click(IDC_SETUP_ADVANCED);
    };
    // After Cancel the page shows no sign of Crate. After Ok it reads the stocks again and the
    // list grows by one.
    advanced(IDCANCEL);
    EXPECT_EQ(page.Items(IDC_SETUP_STOCKS).GetSize(), stocks);
    EXPECT_FALSE(page.CanApply());
    advanced(IDOK);
    EXPECT_TRUE(UI().GetStocks().Find("Crate"));
    EXPECT_EQ(page.Items(IDC_SETUP_STOCKS).GetSize(), stocks + 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(UI().GetPrtConfig()), "start");
    EXPECT_TRUE(page.CanApply());
}

// Another window stores a stock and a preset while the page is open, and the user changes only the orientation: both
// stay. When both changed one stock, Apply asks which change to keep.
TEST_F(PageSetup, ApplyKeepsWhatAnotherWindowStoredMeanwhile) {
    TestSheet& page = Open();
    // A second UI object for the same printer plays the other window. It stores its stock and
    // preset after the page has already read its own.
    const auto other = MakeUI(Printer());
    Stock* crate = new Stock(*other->GetStocks().Find(OString("4 x 6")));
    crate->SetName("Crate");
    crate->SetID(other->GetStocks().GetNextAvailableStockID());
    ASSERT_TRUE(other->GetStocks().AddStock(crate));
    auto* preset = new Preset(other->GetPrtConfigDependencies());
    preset->SetName("Night shift");
    preset->SetDevMode(other->GetWorkingDevMode());
    other->GetPresets().AddTail(preset);
    other->Settings_Save();

    page.Check(IDC_SETUP_LANDSCAPE);
    page.Apply();
    // Each check builds a new UI object, because the page's own could hold values that were never
    // stored.
    EXPECT_NE(MakeUI(Printer())->GetStocks().Find("Crate"), nullptr);
    EXPECT_NE(MakeUI(Printer())->GetPresets().FindName("Night shift"), nullptr);

    // The widths are the other window's, the page's and the one expected to be stored: No keeps
    // theirs, Yes keeps mine.
    struct Case {
        int answer, orientation;
        long theirs, mine, kept;
    };
    for (const Case& both :
         {Case{IDNO, IDC_SETUP_PORTRAIT, 60000, 55000, 60000}, Case{IDYES, IDC_SETUP_LANDSCAPE, 40000, 50000, 50000}}) {
        other->GetStocks().Find("4 x 4")->SetWidth(both.theirs);
        other->Settings_Save();
        StockNamed("4 x 4").SetWidth(both.mine);
        // The page is in landscape by now, so portrait and then landscape give Apply a change in
        // both rounds.
        page.Check(both.orientation);
        ExpectMessage("stock \"4 x 4\"", both.answer);
        page.Apply();
        EXPECT_EQ(MakeUI(Printer())->GetStocks().Find("4 x 4")->GetWidth(), both.kept);
        // The page must take over the outcome as well. After No it has the other window's 60000,
        // so the next round starts with both sides alike.
        EXPECT_EQ(StockNamed("4 x 4").GetWidth(), both.kept);
    }
}
