/*
 * Types into the advanced pages for position, passthrough, user commands and driver options, and
 * then looks where the values arrive: in the printer's registry, the driver's configuration block
 * or the accepted device mode. Where a value has limits or a control depends on another, the tests
 * go past the limit or switch the other control and check what the page makes of it. Rights are
 * taken away after the setup that needs them.
 */
#include "core/printer/driver_settings.h"
#include "pages/setup/options/options_ids.h"
#include "pages/setup/options/user_commands.h"
#include "support/page_test.h"

using AdvancedOptions = PageTest;

namespace {

// As Enter does: without taking the focus from the field.
void PressOk(const DialogDriver& sheet) {
    SendMessageW(sheet.Window(), WM_COMMAND, IDOK, 0);
}

// The control tells the colour of a selection, so the one character at the position is selected
// first. This moves the user's selection in the field.
COLORREF ColorAt(const DialogDriver& page, int position) {
    CHARFORMATW format{};
    // Has to be set before the message, because the control tells the version of the structure by
    // its size.
    format.cbSize = sizeof(format);
    page.Send(IDC_USER_COMMAND_TEXT, EM_SETSEL, position, position + 1);
    page.Send(IDC_USER_COMMAND_TEXT, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format.crTextColor;
}

}  // namespace

TEST_F(AdvancedOptions, OffsetsStayOnThePaper) {
    // Offsets are stored in thousandths of a millimetre. 999000 would be 999 mm, so the page shows
    // its limit of 152.4 mm, and Ok writes 152400 back.
    Printer().Registry().SetLong("Settings:Vertical Offset", 999000);
    // In the unit of the Label printer's other pictures.
    UseUnits(kUnitsMillimetres);
    TestSheet& page = OpenPage("*:ADVANCED/PRINTING_POSITION");
    page.CheckLayout("printing_position");
    EXPECT_EQ(page.Text(IDC_POSITION_VERTICAL), "152.4 mm");
    page.Type(IDC_POSITION_HORIZONTAL, "-2 mm");
    EXPECT_TRUE(page.CanApply());
    page.ChooseValue(IDC_POSITION_ORIENTATION, 2);
    page.Ok();
    EXPECT_EQ(Printer().Registry().GetLong("Settings:Horizontal Offset"), -2000);
    EXPECT_EQ(Printer().Registry().GetLong("Settings:Vertical Offset"), 152400);
    EXPECT_EQ(UI().GetModel()->GetOrientationAdjustment(), 2);
}

TEST_F(AdvancedOptions, PassthroughSequencesAreStoredOnlyInTheirMode) {
    const auto start = [this] {
        return Printer().Registry().GetString("Settings:Passthrough/Starting Escape Sequence");
    };
    // A pointer, because the test turns to a second sheet later and a reference can't be bound
    // again.
    TestSheet* page = &OpenPage("*:ADVANCED/PASSTHROUGH");
    EXPECT_FALSE(page->IsEnabled(IDC_PASSTHROUGH_START) || page->IsEnabled(IDC_PASSTHROUGH_ADD_LINE_END));
    page->Click(IDC_PASSTHROUGH_ESCAPE_TEXT);
    page->CheckLayout("passthrough");
    EXPECT_EQ(page->Text(IDC_PASSTHROUGH_START), "${");
    page->Check(IDC_PASSTHROUGH_ADD_LINE_END);
    page->Type(IDC_PASSTHROUGH_START, "<<");
    // The field still has the focus, so the page must take over its text on OK and not wait for
    // the focus to leave.
    PressOk(*page);
    EXPECT_EQ(start(), "<<");
    EXPECT_TRUE(Printer().Registry().GetBool("Settings:Passthrough/Add CR//LF"));

    page = &OpenPage("*:ADVANCED/PASSTHROUGH");
    // The text is typed and then the mode is left, which blanks the field. Neither the typed text
    // nor the blank may replace the stored sequence.
    page->Type(IDC_PASSTHROUGH_START, "other");
    page->Click(IDC_PASSTHROUGH_TEXT_ONLY);
    EXPECT_EQ(page->Text(IDC_PASSTHROUGH_START), "");
    page->Ok();
    EXPECT_EQ(start(), "<<");
}

// The pages keep their controls from a user without the rights; were they enabled, the registry would still refuse.
TEST_F(AdvancedOptions, ARestrictedUserStoresNeitherASequenceNorAnOffset) {
    // Without this mode the field would be disabled for everyone, and the check below would say
    // nothing about rights.
    Printer().Registry().SetBool("Settings:Passthrough/Passthrough Escape Text", true);
    RestrictUser();
    // Checks that the control is locked and then enables it by force. It returns the id so that
    // the call can stand inside Type, whose arguments are evaluated before it runs.
    const auto unlocked = [](TestSheet& page, int id) {
        EXPECT_FALSE(page.IsEnabled(id));
        EnableWindow(page.Item(id), TRUE);
        return id;
    };
    TestSheet* page = &OpenPage("*:ADVANCED/PASSTHROUGH");
    page->Type(unlocked(*page, IDC_PASSTHROUGH_START), "<<");
    PressOk(*page);
    page = &OpenPage("*:ADVANCED/PRINTING_POSITION");
    page->Type(unlocked(*page, IDC_POSITION_HORIZONTAL), "-2 mm");
    page->Ok();
    EXPECT_NE(Printer().Registry().GetString("Settings:Passthrough/Starting Escape Sequence"), "<<");
    EXPECT_NE(Printer().Registry().GetLong("Settings:Horizontal Offset"), -2000);
}

TEST(EscapeSequences, RunAsFarAsTheirKindAllows) {
    // Ranges include their start and exclude their end, and a line break counts as one position.
    // In the first case ^? runs to the end and takes the later ^y with it, from 11 to 19. In the
    // second a lone ^ ends at the line break, the doubled one covers 3 to 5, and ^#1 does with one
    // digit. In the third the bracket isn't closed on its line, so the range stops at 5.
    const std::pair<const char*, std::vector<std::pair<long, long>>> cases[] = {
        {"^<ESC>A^#1B^?C:\\x^y", {{0, 6}, {7, 11}, {11, 19}}},
        {"a^\r\n^^b^#1", {{1, 2}, {3, 5}, {6, 9}}},
        {"^<ESC\r\n>", {{0, 5}}},
    };
    for (const auto& [command, expected] : cases) {
        std::vector<std::pair<long, long>> found;
        for (const CHARRANGE& range : FindEscapeSequences(command, L'^'))
            found.emplace_back(range.cpMin, range.cpMax);
        EXPECT_EQ(found, expected) << command;
    }
}

TEST_F(AdvancedOptions, UserCommandsColourTheirEscapesAndGoIntoTheDevMode) {
    // Both pages are in one sheet, so Ok saves both, and the second must not write an older escape
    // character over the new one.
    TestSheet& page = OpenSheet({"*:ADVANCED/USER_COMMANDS", "*:ADVANCED/DRIVER_OPTIONS"});
    page.Choose(IDC_USER_COMMAND_ESCAPE, " ^");
    page.Type(IDC_USER_COMMAND_TEXT, "first");
    page.ChooseIndex(IDC_USER_COMMAND_LIST, 1);
    page.Type(IDC_USER_COMMAND_TEXT, "^#1BA");
    page.ChooseFromMenu(IDC_USER_COMMAND_INSERT, IDM_USER_COMMAND_CONTROL + 13);
    page.CheckLayout("user_commands");
    // The text is now ^#1BA^<CR>. Position 3 is the B that ends the first escape, 4 is the plain A
    // and 5 begins the inserted escape, hence red, black, red.
    EXPECT_THAT((std::vector{ColorAt(page, 3), ColorAt(page, 4), ColorAt(page, 5)}),
                testing::ElementsAre(RGB(224, 0, 0), RGB(0, 0, 0), RGB(224, 0, 0)));
    page.SelectTab("Driver Options");
    page.Ok();

    const auto* block = reinterpret_cast<const char*>(UI().GetPrtConfig());
    EXPECT_STREQ(block, "first");
    // The second command begins 512 bytes after the first.
    EXPECT_STREQ(block + 512, "^#1BA^<CR>");
    DriverSettings stored;
    stored.Load(Printer().Registry());
    EXPECT_EQ(stored.GetEscapeCharacter(), L'^') << "the other page must not save over it";
}

TEST_F(AdvancedOptions, ACommandThatDoesNotFitItsSlotIsRefused) {
    TestSheet& page = OpenPage("*:ADVANCED/USER_COMMANDS");
    ExpectFileChooser({"C:\\setup.prn"});
    page.Click(IDC_USER_COMMAND_FILE);
    // The path alone has 254 characters, and \? in front makes 256, which is refused. The text
    // from the first choice stays.
    ExpectFileChooser({OString("C:\\").PadRight(254, L'x')});
    ExpectMessage("too long");
    page.Click(IDC_USER_COMMAND_FILE);
    EXPECT_EQ(page.Text(IDC_USER_COMMAND_TEXT), "\\?C:\\setup.prn");

    // 256 characters with both characters of each line end. Counted as the control does, with one
    // position for a line break, it would be 254, so the check has to use the full length.
    page.Paste(IDC_USER_COMMAND_TEXT, OString("a\r\nb\r\n").PadRight(256, L'x'));
    ExpectMessage("too long");
    page.Ok();
    EXPECT_TRUE(page.IsOpen());
}

TEST_F(AdvancedOptions, CopiesAndLinesGoIntoTheDevMode) {
    // In the unit of the Label printer's other pictures.
    UseUnits(kUnitsMillimetres);
    TestSheet& page = OpenPage("*:ADVANCED/DRIVER_OPTIONS");
    page.CheckLayout("driver_options");
    page.Check(IDC_OPTIONS_NO_COPIES_LIMIT);
    page.Enter(IDC_OPTIONS_COPIES, "5000");
    page.Check(IDC_OPTIONS_LINE_SUBSTITUTION);
    page.Type(IDC_OPTIONS_LINE_LENGTH, "5 mm");
    page.Apply();
    EXPECT_EQ(Accepted().GetCopies(), 5000);
    EXPECT_TRUE(Accepted().GetConfig()->GetLineSubstitution());
    EXPECT_EQ(Accepted().GetConfig()->lineSubstitutionLength, 5000u);

    // Setting the limit again cuts the 5000 copies down to 999 at once.
    page.Check(IDC_OPTIONS_NO_COPIES_LIMIT, false);
    EXPECT_EQ(page.Number(IDC_OPTIONS_COPIES), 999);
}

TEST_F(AdvancedOptions, TheOnlyStockCannotBeHidden) {
    StockList onlyUserDefined;
    onlyUserDefined.Initialize(Printer().Model(), StockList::kPrinterSpecific);
    onlyUserDefined.Load();
    // Runs over a copy of the pointers, so that deleting a stock can't upset the iteration. What
    // is then saved as the printer's own list has just the user-defined stock.
    for (Stock* stock : std::vector<Stock*>(onlyUserDefined.begin(), onlyUserDefined.end())) {
        if (!stock->is_user())
            delete stock;
    }
    onlyUserDefined.Save();
    TestSheet& page = OpenPage("*:ADVANCED/DRIVER_OPTIONS");
    page.Check(IDC_OPTIONS_NO_USER_SIZE);
    // With the shared sizes gone, the user-defined stock is the last one left, so its tick is
    // taken back and locked. Allowing the shared sizes again unlocks it.
    page.Check(IDC_OPTIONS_NO_SHARED_SIZES);
    EXPECT_FALSE(page.IsChecked(IDC_OPTIONS_NO_USER_SIZE) || page.IsEnabled(IDC_OPTIONS_NO_USER_SIZE));
    page.Check(IDC_OPTIONS_NO_SHARED_SIZES, false);
    EXPECT_TRUE(page.IsEnabled(IDC_OPTIONS_NO_USER_SIZE));
}
