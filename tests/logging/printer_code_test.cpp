/*
 * Exercises the page that lists recordings of printer code and can open, send or delete them. Open
 * stores the recording settings and reaches the page through the printer action, while Record puts
 * files into the fixture's folder before or during the script.
 */
#include "core/base/ofile.h"
#include "core/printer/driver_settings.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"
#include "pages/tools/logging/logging_ids.h"
#include "support/monitored_printer.h"
#include "support/page_test.h"
#include "support/temp_folder.h"

using namespace std::string_literals;

namespace {

constexpr int kTwoTicks = 2000;

class PrinterCode : public PageTest {
protected:
    // Through the printer action, with recording into the folder switched on.
    void Open(DialogScript script) {
        // Saved before the action starts, since the page takes its folder from the stored
        // settings.
        DriverSettings settings;
        settings.SetGenerateFile(true);
        settings.SetLogDir(folder.Path());
        settings.Save(Printer().Registry());
        ExpectDialog([=](DialogDriver& sheet) {
            sheet.SelectTab("Printer Code");
            script(sheet);
        });
        prtpage(&UI(), nullptr).PrinterAction(kActionLogging);
    }
    void Record(const OString& name, std::string_view code = "^PRINT") { folder.Write(name, code); }

    TempFolder folder;
};

TEST_F(PrinterCode, ANewRecordingShowsUpAndIsSentAgainAsItIs) {
    const MonitorProcess monitor;
    // The null, the 0xFF and the line end would suffer if the code were handled as text. The s
    // suffix keeps the length beyond the null.
    Record("b.prn", "a\0\xFF\r\n"s);
    Record("notes.txt");
    Open([&](DialogDriver& page) {
        page.Choose(IDC_RECORDING_LIST, "b.prn");
        Record("a.prn");
        // The page notices the new file by itself, so the test pumps messages for a limited time.
        // The text file never joins the list.
        EXPECT_TRUE(PumpUntil(
            [&] {
                return page.Items(IDC_RECORDING_LIST) == OStringArray{"a.prn", "b.prn"};
            },
            kTwoTicks));
        page.CheckLayout("printer_code");
        page.Click(IDC_RECORDING_SEND);
        EXPECT_EQ(EmulatedPrinter(Printer().Name()).Received(), "a\0\xFF\r\n"s);
        const OString& opened = ExpectProgram();
        page.Click(IDC_RECORDING_OPEN);
        EXPECT_EQ(opened, folder.Path("b.prn"));
    });
}

TEST_F(PrinterCode, TheButtonsActOnTheFolderThatIsListed) {
    const TempFolder other;
    Record("a.prn");
    other.Write("z.prn", "");
    Open([&](DialogDriver& page) {
        // The folder is typed with a backslash at its end and stored without it.
        page.Enter(IDC_RECORDING_FOLDER, other.Path() + "\\");
        EXPECT_EQ(page.Items(IDC_RECORDING_LIST), OStringArray{"z.prn"});
        page.Click(IDC_RECORDING_DELETE_ALL);
        EXPECT_FALSE(page.IsEnabled(IDC_RECORDING_DELETE_ALL));
        page.Check(IDC_RECORDING_OVERWRITE);
        page.Ok();
    });
    EXPECT_FALSE(OFile::Exists(other.Path("z.prn")));
    EXPECT_TRUE(OFile::Exists(folder.Path("a.prn")));
    DriverSettings settings;
    settings.Load(Printer().Registry());
    EXPECT_EQ(settings.GetLogDir(), other.Path());
    EXPECT_TRUE(settings.GetOverwriteFile());
}

TEST_F(PrinterCode, ARestrictedUserMayOnlyOpenAndSend) {
    RestrictUser();
    Record("a.prn");
    DriverSettings settings;
    settings.SetGenerateFile(true);
    settings.SetLogDir(folder.Path());
    // This sheet is opened without the printer action, so the settings are lent to it as user
    // data. They are passed by pointer and have to outlive the loan.
    const UserDataLoan loan(UI(), "DriverSettings", &settings);
    TestSheet page(UI(), {"*:TOOLS/^LOGGING/PRINTER_CODE"});
    page.ChooseIndex(IDC_RECORDING_LIST, 0);
    for (const int id : {IDC_RECORDING_GENERATE, IDC_RECORDING_FOLDER, IDC_RECORDING_DELETE, IDC_RECORDING_DELETE_ALL})
        EXPECT_FALSE(page.IsEnabled(id)) << id;
    EXPECT_TRUE(page.IsEnabled(IDC_RECORDING_OPEN) && page.IsEnabled(IDC_RECORDING_SEND));
}

}  // namespace
