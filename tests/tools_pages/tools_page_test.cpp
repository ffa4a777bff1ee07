/*
 * Drives the tools page against an emulated printer: which buttons and menu items a model gets,
 * what bytes and jobs arrive when an action is chosen, and which messages come up on the way.
 * Dialogs, menus and messages are scripted before the click or call that raises them. Results are
 * then read from the printer's port, from the emulated machine or from the scripted monitor, which
 * stands in for the status connection.
 */
#include "family/emulator/emulated_printer.h"
#include "frame/page_ids.h"
#include "frame/printer_action.h"
#include "pages/tools/tools_ids.h"
#include "support/page_test.h"
#include "support/scripted_answers.h"
#include "support/scripted_monitor.h"
#include "support/temp_folder.h"

using testing::ElementsAre;

namespace {

struct ToolsPage : PageTest {
    // A menu item's ID is its action's number counted up from the first action's ID, so the tests
    // can name items by action.
    static UINT Item(printer_action action) { return IDM_TOOLS_FIRST_ACTION + action; }
    // Each call makes a new object from the printer's name, so what was received has to be found
    // by that name and not in an object kept by the test.
    EmulatedPrinter Machine() { return EmulatedPrinter(Printer().Name()); }
};

}  // namespace

TEST_F(ToolsPage, OffersWhatTheModelSupports) {
    const ScriptedMonitor monitor;
    TestSheet& label = OpenPage("*:TOOLS");
    label.CheckLayout("tools");
    EXPECT_TRUE(label.IsEnabled(IDC_TOOLS_STATUS) && label.IsShown(IDC_TOOLS_CLEANING));
    // Counted after the page has opened, so that only what the refresh itself sends could raise
    // it.
    const size_t roundTrips = monitor.Commands().size();
    // SendMessageW returns once the command has been handled, so the count can be compared right
    // away.
    SendMessageW(label.Page(), WM_COMMAND, IDM_TOOLS_REFRESH, 0);
    EXPECT_EQ(monitor.Commands().size(), roundTrips);

    UsePrinter("Tape");
    TestSheet& tape = OpenPage("*:TOOLS");
    EXPECT_FALSE(tape.IsEnabled(IDC_TOOLS_CONFIGURE_MENU) || tape.IsEnabled(IDC_TOOLS_CACHE) ||
                 tape.IsShown(IDC_TOOLS_CLEANING));
    const SeenMenu& menu = ExpectMenu();
    tape.Click(IDC_TOOLS_ACTION_MENU);
    // The whole menu is compared, in order, so an item that this model should not offer fails the
    // test too.
    EXPECT_THAT(menu.Ids(), ElementsAre(Item(kActionFormFeed), Item(kActionFeedAndCut), Item(kActionSendPrinterCommand),
                                        Item(kActionSendFileToPrinter)));
    EXPECT_EQ(menu.items.front().text, "Form Feed");
    EXPECT_EQ(menu.items.back().text, "Send File to Printer...");
}

TEST_F(ToolsPage, AColorPrinterPrintsSpotColorSamplesAfterSayingHowManyPages) {
    for (const auto& [sample, offered] : {std::pair{"Label", false}, {"Card", true}}) {
        UsePrinter(sample);
        const SeenMenu& printMenu = ExpectMenu();
        OpenPage("*:TOOLS").Click(IDC_TOOLS_PRINT_MENU);
        EXPECT_EQ(printMenu.Find(Item(kActionPrintSpotColorSamples)) != nullptr, offered) << sample;
    }

    UsePrinter("Color");
    TestSheet& page = OpenPage("*:TOOLS");
    const SeenMenu& menu = ExpectMenu();
    page.Click(IDC_TOOLS_PRINT_MENU);
    ASSERT_TRUE(menu.Find(Item(kActionPrintSpotColorSamples)));
    EXPECT_EQ(menu.Find(Item(kActionPrintSpotColorSamples))->text, "Print Spot Color Samples...");
    // One run fills in the request and then answers the message after it. Both are scripted first
    // because choosing the menu item runs through the two of them.
    const auto print = [&](const char* command, const char* message, int answer) {
        ExpectDialog([&](DialogDriver& request) {
            // The request starts from "hsl" on every run, even after another command was typed in
            // an earlier one.
            EXPECT_EQ(request.Text(IDC_STRING_REQUEST_VALUE), "hsl");
            request.CheckLayout("spot_color_samples_request");
            request.Type(IDC_STRING_REQUEST_VALUE, command);
            request.Ok();
        });
        ExpectMessage(message, answer);
        page.ChooseFromMenu(IDC_TOOLS_PRINT_MENU, Item(kActionPrintSpotColorSamples));
    };
    const char* const command = "hsl -h15:2 -s20:2 -l15:2 200,60,120";
    print("hsl -h15:1 -s20:1 -l15:1 200,60,120", "fill one page.", IDCANCEL);
    print(command, "fill 3 pages.", IDCANCEL);
    // Two runs have been cancelled by now, and neither may have sent a page.
    EXPECT_EQ(Printer().PortBytes().find("%%Page:"), std::string::npos);
    print(command, "fill 3 pages.", IDOK);
    size_t pages = 0;
    // The leading line feed counts page comments only where they start a line, and the search
    // resumes one past the last hit so that none is counted twice.
    for (size_t at = Printer().PortBytes().find("\n%%Page:"); at != std::string::npos;
         at = Printer().PortBytes().find("\n%%Page:", at + 1))
        ++pages;
    EXPECT_EQ(pages, 3u);
    print("hsl -x1", "Unrecognized parameter option", IDOK);
}

TEST_F(ToolsPage, SendsAChosenFileWithItsExactBytes) {
    std::string bytes(200000, '\0');
    // Since 7 is odd, the pattern passes through all 256 byte values before it repeats, zero and
    // line ends among them: i = 38 gives 266, which is stored as 10, a line feed. A transfer that
    // stops at a zero or converts line ends would show.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    const TempFolder folder;
    TestSheet& page = OpenPage("*:TOOLS");
    const SeenFileChooser& chooser = ExpectFileChooser({folder.Write("logo.prn", bytes)});
    page.ChooseFromMenu(IDC_TOOLS_ACTION_MENU, Item(kActionSendFileToPrinter));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both 200000-byte strings.
    EXPECT_TRUE(Machine().Received() == bytes);
    EXPECT_EQ(Machine().Jobs(), OStringArray{"logo.prn"});
    EXPECT_FALSE(chooser.several) << "one file is sent at a time";
}

TEST_F(ToolsPage, ARestrictedUserMayPrintButNotCancelJobs) {
    RestrictUser();
    TestSheet& page = OpenPage("*:TOOLS");
    // No message is scripted yet, as cutting is allowed and should bring up none. The one scripted
    // next belongs to the cancelling of jobs.
    page.ChooseFromMenu(IDC_TOOLS_ACTION_MENU, Item(kActionCut));
    ExpectMessage();
    page.ChooseFromMenu(IDC_TOOLS_ACTION_MENU, Item(kActionCancelAllJobs));
    EXPECT_EQ(Machine().Received(), "^CUT\r\n");
    EXPECT_THAT(Machine().EscapeOrder(), testing::IsEmpty());
}

TEST_F(ToolsPage, OpensTheDriverSettingsSheet) {
    TestSheet& page = OpenPage("*:TOOLS");
    ExpectDialog("Driver Settings", [](DialogDriver& sheet) {
        EXPECT_EQ(sheet.CurrentTab(), "Administration");
        EXPECT_TRUE(sheet.Tabs().Contains("Regional Options"));
    });
    page.Click(IDC_TOOLS_DRIVER_SETTINGS);
}

TEST_F(ToolsPage, AnUnreadablePortIsTriedAgainAsOftenAsAsked) {
    ScriptedMonitor monitor;
    monitor.AnswerState("7.0.1;8.1;1;1;USB;1;1");
    // The two messages are used in order: Retry leads to a second attempt, which fails as well,
    // and Cancel then ends the call with false.
    ExpectMessage("is not connected", IDRETRY);
    ExpectMessage("\r\n\r\nExtra", IDCANCEL);
    EXPECT_FALSE(UI().ValidatePortReadable(nullptr, "Extra"));

    Printer().SetBidirectional(false);
    const SeenMessage& message = ExpectMessage("Ports tab");
    EXPECT_FALSE(UI().ValidatePortReadable(nullptr, {}));
    // OK is the only button here, so unlike the case above there is no retry to choose.
    EXPECT_EQ(message.type, UINT{MB_OK | MB_ICONEXCLAMATION});
}
