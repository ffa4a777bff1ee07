/*
 * Checks small services of the printer UI against sample printers: the standard test label, the
 * serial port settings, the card ribbon names and the commands for the status monitor. The tests
 * change a sample's facts or settings, call the UI and compare the result in full. WatchedUI
 * stands in where a test needs a hidden method or must catch a command instead of running it.
 */
#include "core/printer/driver_settings.h"
#include "support/sample_ui.h"
#include "ui/window.h"

#include <gmock/gmock.h>

using namespace VisabiltyOptionEnumNS;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

struct WatchedUI : SampleUI {
    using SampleUI::GenerateSerialPortRegistrySettings;

    void RunStatusMonitor(const OString& commandLine, int) override {
        // The searched text is 6 characters long, so what is kept starts right after the program's
        // path, as in: open "Dock". Commands are appended, so a second one in the same update
        // would spoil the comparison.
        commands += commandLine.Mid(commandLine.Find(".exe\" ") + 6).Narrow();
    }

    std::string commands;
};

}  // namespace

TEST(TestLabel, IsNarrowedOnlyOnCenterTrackedLabelPrinters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Label", "^SIZE 1042 1524\r\n"}, {"RFID", "^SIZE 568 1524\r\n"}, {"Card", "^SIZE 540 856\r\n"}};
    for (const auto& [sample, size] : cases) {
        const SamplePrinter printer(sample);
        MakeUI(printer)->PrintStandardTestLabel(nullptr);
        EXPECT_EQ(printer.PortBytes(),
                  std::string(size) + "^FRAME\r\n^TEXT Corvane " + sample + "\r\n^BARCODE 12345678\r\n^PRINT\r\n");
    }
}

TEST(SerialPort, SettingsComeFromTheModel) {
    SamplePrinter printer;
    EXPECT_EQ(MakeUI<WatchedUI>(printer)->GenerateSerialPortRegistrySettings(), "9600,n,8,1");
    printer.SetFact("SerialPortDefaultParity", "even");
    printer.SetFact("SerialPortDefaultByteSize", "9");
    printer.SetFact("SerialPortDefaultStopBits", "1.5");
    printer.SetFact("SerialPortDefaultFlowControl", "Hardware");
    // A new UI reads the changed facts. A byte size of "9" is not taken and 8 stays; hardware flow
    // control adds the "p".
    EXPECT_EQ(MakeUI<WatchedUI>(printer)->GenerateSerialPortRegistrySettings(), "9600,e,8,1.5,p");
}

TEST(CardRibbons, DependOnDuplexSupport) {
    SamplePrinter printer("Card");
    std::vector<std::pair<int, int>> names;
    MakeUI(printer)->GetCardRibbonNameId(2, names);
    EXPECT_THAT(names, ElementsAre(std::pair(575, 5), std::pair(576, 6)));
    printer.SetFact("DuplexSupport", "false");
    // The list still holds the two ribbons from above, so it ends up empty only if the call clears
    // it.
    MakeUI(printer)->GetCardRibbonNameId(3, names);
    EXPECT_TRUE(names.empty());
}

TEST(StatusMonitor, FollowsTheSettingsWithAnEscapedPrinterName) {
    const SamplePrinter printer("Label", {}, "Dock \"A\"");
    const auto ui = MakeUI<WatchedUI>(printer);
    const std::string name = R"( "Dock \"A\"")";
    // kNone means that no window is registered under the printer's name; kNotShown means a
    // registered but hidden one.
    enum Window { kNone, kShown, kNotShown };
    const struct {
        int mode;
        Window window;
        VisabiltyOptionEnum option;
        std::string command;
    } cases[] = {
        {0, kNone, kVisible, ""},
        {0, kShown, kVisible, "close" + name},
        {1, kNone, kVisible, "open" + name},
        {1, kNone, kUnchanged, "open" + name + " -i"},
        {1, kShown, kHidden, "hide" + name},
        {1, kShown, kUnchanged, ""},
        {1, kNotShown, kVisible, "show" + name},
    };
    const UniqueWindow window(CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr));
    for (const auto& each : cases) {
        ShowWindow(window.get(), each.window == kShown ? SW_SHOW : SW_HIDE);
        WindowUtility::SetSharedWindow(printer.Name() + ":Status", each.window == kNone ? nullptr : window.get());
        DriverSettings settings;
        settings.SetStatusMonitoringMode(each.mode);
        // The UI is shared by the cases and its commands pile up, so each case starts from an
        // empty string.
        ui->commands.clear();
        ui->StatusMonitor_UpdateFromSettings(printer.Registry(), &settings, each.option);
        EXPECT_EQ(ui->commands, each.command) << &each - cases;
    }
    // The entry is removed before `window` goes out of scope, so the name is not left with the
    // handle of a destroyed window.
    WindowUtility::ClearSharedWindow(printer.Name() + ":Status");
}
