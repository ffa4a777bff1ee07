#include "core/system/port_info.h"
#include "family/setup/sample_printers.h"
#include "pages/tools/about/about_ids.h"
#include "pages/tools/development/development_ids.h"
#include "pages/tools/information/information.h"
#include "pages/tools/information/information_ids.h"
#include "support/api_redirect.h"
#include "support/monitored_printer.h"
#include "support/page_test.h"
#include "support/scripted_monitor.h"
#include "support/temp_folder.h"

using testing::HasSubstr;
using testing::Not;

namespace {

enum ReportTab {
    kVersion,
    kSystem,
    kCommunication,
    kSoftware,
    kPorts,
    kPrinters,
    kModel,
    kStocks,
    kBarCodes,
    kTabCount
};

std::string ReadTab(DialogDriver& report, int tab) {
    report.Send(IDC_INFORMATION_TABS, TCM_SETCURFOCUS, tab);
    return report.Text(IDC_INFORMATION_TEXT).ToUTF8();
}

class About : public PageTest {
protected:
    void OpenReport(DialogScript script) {
        ExpectDialog("Driver Information", script);
        OpenPage("*:ABOUT").Click(IDC_ABOUT_INFORMATION);
    }
};

TEST_F(About, ShowsTheMakerAndOpensTheLicense) {
    TestSheet& page = OpenPage("*:ABOUT");
    page.CheckLayout("about");
    EXPECT_NE(page.Send(IDC_ABOUT_MAKER_GRAPHIC, STM_GETIMAGE, IMAGE_BITMAP), 0);
    EXPECT_THAT(page.Text(IDC_ABOUT_COPYRIGHT).Narrow(), Not(HasSubstr("{")));
    const OString& line = ExpectProgram();
    page.Click(IDC_ABOUT_LICENSE);
    EXPECT_THAT(line.Narrow(), HasSubstr("::/base/License.html"));

    UsePrinter("Label", {{"OEM.About.Graphic.Corvane", "Common.model"}});
    EXPECT_EQ(OpenPage("*:ABOUT").Send(IDC_ABOUT_MAKER_GRAPHIC, STM_GETIMAGE, IMAGE_BITMAP), 0);
}

TEST_F(About, EveryTabOfTheReportIsFilledForEverySamplePrinter) {
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        UsePrinter(sample.name);
        OpenReport([&](DialogDriver& report) {
            ASSERT_EQ(report.Send(IDC_INFORMATION_TABS, TCM_GETITEMCOUNT), kTabCount);
            for (int tab = 0; tab < kTabCount; ++tab) {
                SCOPED_TRACE((OString(sample.name) << ", tab " << tab).Narrow());
                // A string that is missing shows as an item without a name.
                EXPECT_THAT(ReadTab(report, tab), testing::AllOf(HasSubstr(":\t"), Not(HasSubstr("\n:"))));
            }
        });
    }
}

TEST_F(About, TheReportTellsWhatIsSoNow) {
    ScriptedMonitor monitor;
    monitor.Answer("name='OS'", "7.4;;Server 2031");
    UsePrinter("Label", {{"SymbologyFlags.16", "0x80002001"}, {"BarCode.Symbologies", "3, 16"}});
    // In the unit of the Label printer's other pictures.
    UseUnits(kUnitsMillimetres);
    OpenReport([&](DialogDriver& report) {
        report.CheckLayout("information_version");
        EXPECT_THAT(ReadTab(report, kVersion), HasSubstr("Model:\tCorvane Label\r\nDriver version:\t8."));
        EXPECT_THAT(ReadTab(report, kSoftware), HasSubstr("Corvane_Monitor.exe:\t8."));
        EXPECT_THAT(ReadTab(report, kModel), HasSubstr("Lines:\tBlack,White,Inverting\r\nThickest line:\t200 dots"));
        report.CheckLayout("information_model");
        EXPECT_THAT(ReadTab(report, kBarCodes), HasSubstr("ECC:\t000, 200\r\nRestrictions:\tNo rotation"));
        EXPECT_THAT(ReadTab(report, kBarCodes), HasSubstr("Code 93\r\n\r\nSupported:\tNo\r\n"));
        EXPECT_THAT(ReadTab(report, kCommunication),
                    testing::AllOf(HasSubstr("monitor version:\t7.4"), HasSubstr("system:\tServer 2031")));

        EXPECT_THAT(ReadTab(report, kCommunication),
                    testing::AllOf(Not(HasSubstr("User name:\t\r")), HasSubstr("Groups:\t")));

        Printer().SetBidirectional(false);
        report.Click(IDC_INFORMATION_REBUILD);
        EXPECT_THAT(report.Text(IDC_INFORMATION_TEXT).Narrow(),
                    testing::AllOf(HasSubstr("Connected:\tNo"), Not(HasSubstr("7.4"))));
    });
}

TEST_F(About, ATabIsFoundAsItWasLeft) {
    OpenReport([](DialogDriver& report) {
        const auto firstLine = [&] { return report.Send(IDC_INFORMATION_TEXT, EM_GETFIRSTVISIBLELINE); };
        ReadTab(report, kBarCodes);
        report.Send(IDC_INFORMATION_TEXT, EM_SETSEL, 3, 7);
        report.Send(IDC_INFORMATION_TEXT, EM_LINESCROLL, 0, 40);
        const LRESULT left = firstLine();
        ASSERT_GT(left, 0);
        ReadTab(report, kStocks);
        EXPECT_EQ(firstLine(), 0);
        ReadTab(report, kBarCodes);
        EXPECT_EQ(firstLine(), left);
        EXPECT_EQ(report.Send(IDC_INFORMATION_TEXT, EM_GETSEL), MAKELONG(3, 7));
    });
}

TEST_F(About, TheReportIsSavedByItsExtensionOrElseByTheFilter) {
    const TempFolder folder;
    OpenReport([&](DialogDriver& report) {
        const std::tuple<const char*, DWORD, const char*> cases[] = {
            {"a.HTM", 3, "<html>"}, {"a.txt", 1, "VERSION\r\n"}, {"a.log", 2, "{\\rtf1"}};
        for (const auto& [name, filter, start] : cases) {
            ExpectFileChooser({folder.Path(name)}, filter);
            report.Click(IDC_INFORMATION_SAVE);
            EXPECT_THAT(folder.Read(name), testing::StartsWith(start));
        }
        ExpectFileChooser({folder.Path("missing\\a.txt")});
        ExpectMessage("could not be saved");
        report.Click(IDC_INFORMATION_SAVE);
    });
}

// A model's own report, which has one tab fewer each time it is built.
class ShrinkingReport : public ppInformation {
    bool RefreshInformation() override {
        Info_Clear();
        for (int tab = 0; tab < tabs; ++tab) {
            Info_Tab(OString("Tab ") << tab);
            Info_Header("Head");
            Info_Item("[u]Tab", OString("[I]") << tab << "[/i]");
        }
        return tabs-- > 0;
    }

    int tabs = 2;
};

TEST_F(About, AModelsOwnReportShowsItsMarkupAndOutlivesItsTabs) {
    const int result = RunDialog({"*:^INFORMATION", PageProc<ShrinkingReport>}, [](DialogDriver& report) {
        const auto emphasisAt = [&](int position) {
            CHARFORMATW format{};
            format.cbSize = sizeof format;
            report.Send(IDC_INFORMATION_TEXT, EM_SETSEL, position, position + 1);
            report.Send(IDC_INFORMATION_TEXT, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
            return format.dwEffects & (CFE_BOLD | CFE_ITALIC);
        };
        EXPECT_EQ(ReadTab(report, 1), "Head\r\n\r\n[u]Tab:\t1");
        EXPECT_THAT((std::array{emphasisAt(3), emphasisAt(13), emphasisAt(14)}),
                    testing::ElementsAre(CFE_BOLD, 0, CFE_ITALIC));

        report.Click(IDC_INFORMATION_REBUILD);
        EXPECT_EQ(report.Text(IDC_INFORMATION_TEXT), "Head\r\n\r\n[u]Tab:\t0");
        report.Click(IDC_INFORMATION_REBUILD);
        EXPECT_FALSE(report.IsOpen());
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(PortInfo, ReadsTheSettingsOfItsKind) {
    const ORegistry registry;
    const OString serial = "LOCAL_MACHINE:SOFTWARE/Microsoft/Windows NT/CurrentVersion/Ports:: COM77:";
    const OString network = "LOCAL_MACHINE:SYSTEM/CurrentControlSet/Control/Print/Monitors/Standard TCP//IP Port";
    const ScopeExit tidy([&] {
        registry.Delete(serial);
        registry.Delete(network);
    });
    registry.SetString(serial, "19200,e,7,2,x");
    registry.SetString(network + "/Ports/Dock 4/IPAddress", "10.0.0.9");
    registry.SetDWORD(network + "/Ports/Dock 4/PortNumber", 9100);

    const PortInfo com = PortInfo::Describe("COM77:", "Local Monitor"),
                   tcp = PortInfo::Describe("Dock 4", "Standard TCP/IP Port");
    EXPECT_EQ(std::tie(com.speed, com.dataBits, com.parity, com.flowControl),
              std::tuple(19200ul, 7ul, DWORD{EVENPARITY}, PortInfo::kXonXoff));
    EXPECT_EQ(tcp.address + ":" + OString::FromNumber(tcp.portNumber), "10.0.0.9:9100");
    EXPECT_EQ(PortInfo::Describe("COMPANY", "Local Monitor").kind, PortInfo::kOther);
}

SHORT WINAPI EveryKeyIsDown(int) {
    return SHRT_MIN;
}

TEST_F(About, ShiftCtrlAltOpensTheDevelopmentOptions) {
    ExpectDialog("Development Options", [](DialogDriver& sheet) {
        sheet.CheckLayout("development_control");
        sheet.ChooseFromMenu(IDC_DEVELOPMENT_SWITCHES, IDM_DEVELOPMENT_CACHE_MODEL_DATA);
        sheet.SelectTab("Output");
        sheet.CheckLayout("development_output");
        EXPECT_EQ(sheet.Text(IDC_OUTPUT_ADDRESS) + ":" + sheet.Text(IDC_OUTPUT_PORT), "127.0.0.1:4444");
        sheet.Check(IDC_OUTPUT_SKIP_TEXT);
        sheet.Type(IDC_OUTPUT_STOP, "12");
        sheet.SelectTab("Monitor");
        sheet.CheckLayout("development_monitor");
        sheet.Check(IDC_MONITOR_SAVE_READ_DATA);
        sheet.Ok();
    });
    TestSheet& page = OpenPage("*:ABOUT");
    const ApiRedirect keys(L"user32.dll", "GetAsyncKeyState", EveryKeyIsDown);
    page.Click(IDC_ABOUT_INFORMATION);

    const PrinterRegistry& registry = Printer().Registry();
    EXPECT_FALSE(registry.GetBool("Settings:Cache Model Data", true));
    EXPECT_TRUE(registry.GetBool("Debug:Skip API TextOut"));
    // A switch left as it was shown stays unstored: its readers take the same default.
    EXPECT_FALSE(registry.ValueExists("Debug:Skip API Output"));
    EXPECT_EQ(registry.GetDWORD("Debug:API Stop"), 12u);
    EXPECT_TRUE(registry.GetBool("Global:Development:: Monitor Save Read Data"));
}

TEST_F(About, EachPerformanceTestAddsALine) {
    TestSheet& page = OpenPage("*:DEVELOPMENT/PERFORMANCE");
    page.ChooseFromMenu(IDC_PERFORMANCE_DRIVER_TESTS, IDM_PERFORMANCE_LAST_DRIVER_TEST);
    EXPECT_THAT(EmulatedPrinter(Printer().Name()).Escapes(kEscapePerformanceTest),
                testing::ElementsAre(ByteVector{5, 0, 0, 0, 10, 0, 0, 0}));
    page.ChooseFromMenu(IDC_PERFORMANCE_SYSTEM_TESTS, IDM_PERFORMANCE_TEXT_JOB);
    EXPECT_THAT(Printer().PortBytes(), HasSubstr("Performance Test"));
    EXPECT_THAT(page.Text(IDC_PERFORMANCE_RESULTS).Narrow(), HasSubstr("\t0 ms\r\nPrint a Page of Text\t"));
    page.CheckLayout("development_performance");
    page.ChooseFromMenu(IDC_PERFORMANCE_TOOLS, IDM_PERFORMANCE_CLEAR);
    EXPECT_EQ(page.Text(IDC_PERFORMANCE_RESULTS), "");
}

}  // namespace
