/*
 * Drives the administration page through its list of settings groups and its export, import and
 * reset buttons, then checks the registry, the stocks and the files written. Each test scripts the
 * answers to menus, file choosers and messages before the click that opens them, because the click
 * runs the whole exchange. The references that scripting returns are read after the click, when
 * they hold what was shown.
 */
#include "frame/settings_file.h"
#include "pages/tools/administration_ids.h"
#include "support/page_test.h"
#include "support/scripted_answers.h"
#include "support/temp_folder.h"

namespace {

constexpr const char* kPage = "*:DRIVER/ADMINISTRATION";

struct AdministrationPage : PageTest {
    OString StockFile(const std::string& name) {
        // The ID is 400 in every file made here, so a test that imports two of them also covers
        // stocks that arrive with the same ID.
        return folder.Write(name + ".kfm",
                            "KFM1\n<stock>\nName=" + name + "\nID=400\nWidth=20000\nHeight=10000\n</stock>\n");
    }

    TempFolder folder;
};

}  // namespace

TEST_F(AdministrationPage, RemembersTheCheckedGroupsOnlyWhenApplied) {
    UsePrinter("Tape");
    TestSheet& page = OpenPage(kPage);
    page.CheckLayout("administration");
    // The order matters below, where groups are checked by row: row 1 is the presets.
    EXPECT_THAT(page.Values(IDC_ADMIN_GROUPS),
                testing::ElementsAre(kSettingsDriver, kSettingsPresets, kSettingsDevMode, kSettingsNetwork));

    // Unchecking all is the scripted choice. That checking all is disabled in the same menu shows
    // that every group started out checked.
    const SeenMenu& menu = ExpectMenu(IDM_ADMIN_UNCHECK_ALL);
    page.RightClickRow(IDC_ADMIN_GROUPS, 0);
    EXPECT_FALSE(menu.IsEnabled(IDM_ADMIN_CHECK_ALL));
    EXPECT_FALSE(page.IsEnabled(IDC_ADMIN_EXPORT) || page.IsEnabled(IDC_ADMIN_IMPORT) ||
                 page.IsEnabled(IDC_ADMIN_RESET));
    page.CheckRow(IDC_ADMIN_GROUPS, 1);
    EXPECT_TRUE(page.IsEnabled(IDC_ADMIN_EXPORT) && page.CanApply());
    page.Ok();
    // Row 1 was the only one checked again, so the stored filter is that group's flag alone.
    EXPECT_EQ(Printer().Registry().GetLong("UserSettings:Administration/Settings Filter"), kSettingsPresets);
}

TEST_F(AdministrationPage, AnExportIsSummarizedOnlyWhenItWasWritten) {
    TestSheet& page = OpenPage(kPage);
    ExpectFileChooser({folder.Path("all.kds")});
    ExpectMessage("Driver settings: Yes\r\n");
    page.Click(IDC_ADMIN_EXPORT);
    EXPECT_THAT(folder.Read("all.kds"), testing::HasSubstr("Name=4 x 6"));

    // The folder "missing" is never created, so the write fails and the error has to appear in
    // place of the summary.
    ExpectFileChooser({folder.Path("missing\\all.kds")});
    ExpectMessage("could not be saved");
    page.Click(IDC_ADMIN_EXPORT);
}

TEST_F(AdministrationPage, ImportsAddUpAndCancelTakesThemBack) {
    // Cancel goes first: the pass that keeps its stocks would leave them behind for the other to
    // find.
    for (const bool keep : {false, true}) {
        TestSheet& page = OpenPage(kPage);
        ExpectFileChooser({StockFile("Tiny"), StockFile("Small")});
        ExpectMessage("Stocks: 2\r\n");
        page.Click(IDC_ADMIN_IMPORT);
        EXPECT_TRUE(page.CanApply());
        keep ? page.Ok() : page.Cancel();
        EXPECT_EQ(UI().GetStocks().Find("Tiny") != nullptr, keep);
        EXPECT_EQ(NextUI().GetStocks().Find("Small") != nullptr, keep);
    }
}

TEST_F(AdministrationPage, AnImportSaysWhatItRefused) {
    TestSheet& page = OpenPage(kPage);
    // The width is negative and the other fields are ordinary, so the refusal can only come from
    // the width.
    const OString damaged =
        folder.Write("damaged.kfm", "KFM1\n<stock>\nName=Tiny\nID=400\nWidth=-5\nHeight=10000\n</stock>\n");
    ExpectFileChooser({StockFile("Small"), damaged});
    const SeenMessage& message = ExpectMessage(
        "\r\n\r\nNot imported, and left as they were:\r\nstock \"Tiny\": its Width -5 is not above 0\r\n");
    page.Click(IDC_ADMIN_IMPORT);
    EXPECT_THAT(message.text.ToUTF8(), testing::HasSubstr("Stocks: 1\r\n"));
    // The mask leaves out the button bits: 0x31, a warning with OK and Cancel, gives 0x30, the
    // warning icon.
    EXPECT_EQ(message.type & MB_ICONMASK, UINT{MB_ICONWARNING});
    EXPECT_NE(UI().GetStocks().Find("Small"), nullptr);
    EXPECT_EQ(UI().GetStocks().Find("Tiny"), nullptr);
}

TEST_F(AdministrationPage, ResetsOnlyAfterAsking) {
    Printer().Registry().SetLong("Settings:Horizontal Offset", 1500);
    TestSheet& page = OpenPage(kPage);
    // Cancel has to come first, since OK deletes the value that the check after a cancel looks
    // for.
    for (const int answer : {IDCANCEL, IDOK}) {
        ExpectMessage("go back", answer);
        page.Click(IDC_ADMIN_RESET);
        EXPECT_EQ(Printer().Registry().ValueExists("Settings:Horizontal Offset"), answer == IDCANCEL);
    }
}

TEST_F(AdministrationPage, ARestrictedUserMayOnlyExport) {
    RestrictUser();
    TestSheet& page = OpenPage(kPage);
    page.CheckRow(IDC_ADMIN_GROUPS, 0);
    // Export is disabled while no group is checked, so its being enabled shows that the other two
    // are held back by the restriction and not by an empty selection.
    EXPECT_TRUE(page.IsEnabled(IDC_ADMIN_EXPORT));
    EXPECT_FALSE(page.IsEnabled(IDC_ADMIN_IMPORT) || page.IsEnabled(IDC_ADMIN_RESET));
}

// A file whose security settings come in and whose network settings are refused: the network page beside it shows the
// imported level, and OK keeps it.
TEST_F(AdministrationPage, OkKeepsTheSecuritySettingsOfAnImportWhoseNetworkSectionWasRefused) {
    UI().Settings_Export(folder.Path("all.kds"), kSettingsNetwork, nullptr);
    OString text = OString::FromUTF8(folder.Read("all.kds"));
    // Each replacement must hit exactly once, or the file would not carry the change that the test
    // relies on.
    ASSERT_EQ(text.Replace("\"Local Access Level\"=dword:00000001", "\"Local Access Level\"=dword:00000002"), 1);
    // FFFFFFFF reads as -1 in a signed 32-bit value, which is how the message reports it.
    ASSERT_EQ(text.Replace("\"Connection Retries\"=dword:00000002", "\"Connection Retries\"=dword:FFFFFFFF"), 1);
    const OString path = folder.Write("levels.kds", text.ToUTF8());

    TestSheet& sheet = OpenSheet({{kPage, nullptr}, {"*:DRIVER/NETWORK_SETTINGS", nullptr}});
    // The network page has shown the level that the printer had.
    sheet.SelectTab("Network");
    sheet.SelectTab("Administration");
    ExpectFileChooser({path});
    const SeenMessage& message = ExpectMessage("Not imported, and left as they were:\r\nnetwork settings: the value "
                                               "\"Connection Retries\" -1 is outside its range");
    sheet.Click(IDC_ADMIN_IMPORT);
    EXPECT_THAT(message.text.ToUTF8(), testing::HasSubstr("Security settings: Yes\r\n"));
    EXPECT_THAT(message.text.ToUTF8(), testing::HasSubstr("Network: No\r\n"));
    sheet.Ok();
    // The network page was first shown with level 1. Had it kept that, OK would have written 1
    // over the imported 2.
    EXPECT_EQ(Printer().Registry().GetLong("SECURITY:Local Access Level"), 2);
    EXPECT_EQ(Printer().Registry().GetLong("NETWORK:Connection Retries"), 2);
}
