#include "comm/pages/network_error_ids.h"
#include "comm/policy/network_policy.h"
#include "core/printer/user_info.h"
#include "frame/module/module.h"
#include "frame/print_system.h"
#include "frame/prtspool.h"
#include "host/sheets/common_sheet.h"
#include "support/api_redirect.h"
#include "support/page_test.h"
#include "support/scripted_answers.h"
#include "support/scripted_monitor.h"
#include "ui/window.h"

using testing::ElementsAre;

namespace {

// Adds no page, so that a sheet has as many as its host says.
class RecordingUI : public SampleUI {
public:
    long AddPages(unsigned long pageBits) override { return requested = pageBits; }

    unsigned long requested = 0;
};

struct FakeHost {
    static LONG_PTR CALLBACK Callback(HANDLE self, UINT function, LPARAM first, LPARAM second) {
        FakeHost& host = *static_cast<FakeHost*>(self);
        if (function == CPSFUNC_SET_RESULT)
            host.results.emplace_back(first, second);
        for (LPARAM i = 0; function == CPSFUNC_GET_HPSUIPAGES && i < second; ++i)
            reinterpret_cast<LPARAM*>(first)[i] = 100 + i;
        return function == CPSFUNC_GET_PAGECOUNT ? host.pages : 0;
    }
    void Start(prtui& ui) {
        PROPSHEETUI_INFO info{sizeof(info), 0, 0, 0, this, Callback, 0, 0, 0};
        ui.InitDevSheets(&info, 0, nullptr);
    }

    int pages = 0;
    std::vector<std::pair<LPARAM, LPARAM>> results{};
};

HWND AddChild(HWND parent, INT_PTR id) {
    return CreateWindowW(WC_STATICW, L"", WS_CHILD, 0, 0, 0, 0, parent, reinterpret_cast<HMENU>(id), nullptr, nullptr);
}

// For one call only: the library also asks for its own file name.
void PoseOnceAs(const wchar_t* program) {
    static const wchar_t* name;
    static std::optional<ApiRedirect> once;
    name = program;
    once.emplace(
        L"kernelbase.dll", "GetModuleFileNameW", +[](HMODULE, wchar_t* path, DWORD) -> DWORD {
            once.reset();
            return lstrlenW(lstrcpyW(path, name));
        });
}

}  // namespace

class DeviceSheet : public PageTest {
protected:
    void StartInRundll32(prtui& ui) {
        PoseOnceAs(L"C:\\windows\\system32\\RunDll32.exe");
        host.Start(ui);
    }
    static bool IsHooked() { return PrinterPropertiesHookState::Get().GetHook() != nullptr; }

    FakeHost host;
};

TEST_F(DeviceSheet, AnApplicationsRequestIsConsumedOnce) {
    UsePrinter("Label", {{"OEM.About.Default", "true"}}).Registry().SetDWORD("DATA:QM Message", 4);
    for (const auto& [pages, splash] : {std::pair{prtui::kCachePages, false}, {prtui::kDevicePages, true}}) {
        RecordingUI& ui = NextUI<RecordingUI>();
        host.Start(ui);
        EXPECT_EQ(ui.requested, pages);
        EXPECT_EQ(ui.ShowSplash(), splash);
    }
    EXPECT_FALSE(IsHooked());
}

TEST_F(DeviceSheet, ItsPagesFollowTheModelAndTheRequest) {
    const struct {
        const char* sample;
        DWORD request;
        std::vector<OString> tabs;
    } cases[] = {
        {"Label", 0, {"Fonts", "Tools"}},
        {"Label", 3, {"Fonts", "Tools"}},
        {"Label", 4, {"Cache Settings", "Cache Contents"}},
        {"Color", 0, {"Tools"}},
    };
    for (const auto& expected : cases) {
        UsePrinter(expected.sample).Registry().SetDWORD("DATA:QM Message", expected.request);
        ExpectDialog(Printer().Name() + " Properties", [&](DialogDriver& sheet) {
            const OStringArray all = sheet.Tabs();
            std::vector<OString> tabs(all.begin(), all.end());
            std::erase(tabs, "About");
            EXPECT_EQ(tabs, expected.tabs);
        });
        ShowPrinterProperties(Printer().Name());
    }
}

TEST_F(DeviceSheet, ResultsGoToAPageThatExists) {
    for (const int pages : {0, 1, 2, 5}) {
        host.pages = pages;
        host.Start(NextUI<RecordingUI>());
        pages == 2 ? UI().Cancel() : UI().Apply(nullptr);
    }
    EXPECT_THAT(host.results,
                ElementsAre(std::pair{100, CPSUI_OK}, std::pair{100, CPSUI_CANCEL}, std::pair{102, CPSUI_OK}));
    EXPECT_FALSE(UI().AddPropertyPage("*:MISSING", [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }));
}

TEST_F(DeviceSheet, TheHookTakesOverTheSystemsTestPageButton) {
    StartInRundll32(NextUI<RecordingUI>());
    const UniqueWindow sheet(CreateWindowW(WC_STATICW, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    const HWND general = AddChild(sheet.get(), 0);
    const HWND printerName = AddChild(general, 3001);
    SetWindowTextW(printerName, L"Label");
    EXPECT_TRUE(IsHooked());

    AddChild(general, 3007);
    SetWindowTextW(printerName, L"Label");
    EXPECT_FALSE(IsHooked());
    EXPECT_EQ(WindowUtility::GetSharedWindow(Printer().Name() + ":Properties"), sheet.get());
    SendMessageW(general, WM_COMMAND, 3007, 0);
    EXPECT_THAT(Printer().PortBytes(), testing::HasSubstr("^BARCODE"));
}

TEST_F(DeviceSheet, TheHookOpensTheLastTabForASplash) {
    UsePrinter("Label", {{"OEM.About.Default", "true"}});
    StartInRundll32(NextUI<RecordingUI>());
    TestSheet& sheet = OpenSheet({"*:TOOLS", "*:DRIVER/REGIONAL_OPTIONS"});
    AddChild(sheet.Page(), 3007);
    SetWindowTextW(AddChild(sheet.Page(), 3001), L"Label");
    PumpMessages();
    EXPECT_EQ(sheet.CurrentTab(), "Regional Options");
}

TEST_F(DeviceSheet, TheHookGivesUpAtTheSystemsOtherDialog) {
    StartInRundll32(NextUI<RecordingUI>());
    const UniqueWindow dialog(CreateWindowW(WC_STATICW, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    for (const int item : {3227, 3228}) {
        EXPECT_TRUE(IsHooked());
        SendMessageW(AddChild(dialog.get(), item), BM_SETCHECK, BST_CHECKED, 0);
    }
    EXPECT_FALSE(IsHooked());
}

TEST_F(DeviceSheet, TheHookEndsWithItsOwner) {
    StartInRundll32(NextUI<RecordingUI>());
    MakeUI(Printer());
    EXPECT_TRUE(IsHooked());
    NextUI();
    EXPECT_FALSE(IsHooked());
}

TEST_F(DeviceSheet, ASilentServerIsRetriedUntilItAnswersOrNetworkingIsTurnedOff) {
    ScriptedMonitor monitor;
    Printer().MakeClient();
    NetworkPolicy& policy = UI().GetNetworkPolicy();
    monitor.AnswerState(std::nullopt);
    ExpectDialog("Network Error - " + Printer().Name(),
                 [](DialogDriver& error) { error.CheckLayout("network_error"); });
    ExpectDialog([&](DialogDriver& error) {
        monitor.AnswerState("7.0.1;8.1;1;1;USB;1;0");
        error.Click(IDC_NETWORK_ERROR_RETRY);
    });
    UI().ValidateNetworkConnection(true);
    EXPECT_TRUE(policy.GetNetworkEnabled());

    monitor.AnswerState(std::nullopt);
    ExpectDialog([](DialogDriver& error) { error.Click(IDC_NETWORK_ERROR_TURN_OFF); });
    UI().ValidateNetworkConnection(true);
    EXPECT_FALSE(policy.GetNetworkEnabled());

    // With nobody to ask, networking goes off at once.
    policy.SetNetworkEnabled(true);
    UI().ValidateNetworkConnection(false);
    EXPECT_FALSE(policy.GetNetworkEnabled());
    RunDialog("*:^NETWORK_ERROR/UI_SERVER", [](DialogDriver& error) { error.CheckLayout("network_error_server"); });
}

// Networking is the printer's, for every user. A user who may not change the shared settings leaves it on when the
// silent monitor is nobody's to ask about, and is told when asking to turn it off; an administrator's choice stands.
TEST_F(DeviceSheet, OnlyAUserWhoMayChangeTheSharedSettingsTurnsNetworkingOff) {
    ScriptedMonitor monitor;
    monitor.AnswerState(std::nullopt);
    Printer().Share("Labels");
    const NetworkPolicy policy(Printer().Name());
    Printer().SetAccessLevel(UserInfo::kGuest);
    {
        const std::unique_ptr<SampleUI> ui = MakeUI(Printer());
        EXPECT_TRUE(policy.GetNetworkEnabled());
        ExpectDialog([](DialogDriver& error) { error.Click(IDC_NETWORK_ERROR_TURN_OFF); });
        ExpectMessage("You do not have permission");
        ui->ValidateNetworkConnection(true);
    }
    EXPECT_TRUE(policy.GetNetworkEnabled());
    UserInfo::LimitAccessLevel(std::nullopt);
    MakeUI(Printer());
    EXPECT_FALSE(policy.GetNetworkEnabled());
}

// Sharing a printer while its UI object is open makes it a server, which closing the object then finds silent.
TEST_F(DeviceSheet, ClosingAsksWhetherThePrinterWasSharedWhileItWasOpen) {
    ScriptedMonitor monitor;
    monitor.AnswerState(std::nullopt);
    std::unique_ptr<SampleUI> ui = MakeUI(Printer());
    EXPECT_TRUE(monitor.Commands("Configuration Sharing").empty());
    Printer().Share("Labels");
    ui.reset();
    EXPECT_FALSE(monitor.Commands("Configuration Sharing").empty());
    NetworkPolicy policy;
    policy.SetPrinterName(Printer().Name());
    EXPECT_FALSE(policy.GetNetworkEnabled());
}

// A printer given a driver without a language monitor while its UI object is open has nobody to ask when it closes,
// even once it is shared.
TEST_F(DeviceSheet, ClosingAsksNothingOfAPrinterGivenADriverWithoutAMonitorWhileItWasOpen) {
    ScriptedMonitor monitor;
    monitor.AnswerState(std::nullopt);
    const OString plain = "Corvane Label Unmonitored";
    SamplePrinter::InstallDriver(plain, "");
    std::unique_ptr<SampleUI> ui = MakeUI(Printer());
    Printer().GiveDriver(plain);
    Printer().Share("Labels");
    ui.reset();
    EXPECT_TRUE(monitor.Commands("Configuration Sharing").empty());
    NetworkPolicy policy;
    policy.SetPrinterName(Printer().Name());
    EXPECT_TRUE(policy.GetNetworkEnabled());
    Printer().GiveDriver("Corvane Label");
    DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(plain.c_str()));
}

TEST_F(DeviceSheet, ANetworkErrorThatCannotBeAskedLeavesNetworkingOnAndACancelRestoresTheSettings) {
    ScriptedMonitor monitor;
    Printer().MakeClient();
    NetworkPolicy& policy = UI().GetNetworkPolicy();
    monitor.AnswerState(std::nullopt);
    for (int shown = 0; shown < 3; ++shown)
        ExpectDialog([](DialogDriver& error) { EndDialog(error.Window(), -1); });
    UI().ValidateNetworkConnection(true);
    EXPECT_TRUE(policy.GetNetworkEnabled());

    const short copies = UI().GetWorkingDevMode()->dmCopies;
    ExpectDialog([&](DialogDriver& error) {
        UI().GetWorkingDevMode()->dmCopies = copies + 1;
        monitor.AnswerState("7.0.1;8.1;1;1;USB;1;0");
        SendMessageW(error.Window(), WM_COMMAND, IDCANCEL, 0);  // as Esc does
    });
    UI().ValidateNetworkConnection(true);
    EXPECT_EQ(UI().GetWorkingDevMode()->dmCopies, copies);
    EXPECT_TRUE(policy.GetNetworkEnabled());
}

TEST_F(DeviceSheet, InTheShellASilentServerIsReportedWhileTheUIObjectStarts) {
    ScriptedMonitor monitor;
    Printer().MakeClient();
    monitor.AnswerState(std::nullopt);
    ExpectDialog("Network Error - " + Printer().Name(),
                 [](DialogDriver& error) { error.Click(IDC_NETWORK_ERROR_TURN_OFF); });
    PoseOnceAs(L"C:\\windows\\Explorer.exe");
    EXPECT_FALSE(NextUI().GetNetworkPolicy().GetNetworkEnabled());
}

TEST_F(DeviceSheet, ASmallJobBlocksTheShadowAndReportsFailure) {
    {
        prtspool job(&UI());
        EXPECT_TRUE(UI().GetNetworkPolicy().IsShadowBlocked());
        EXPECT_GT(job.StartDoc("Sample"), 0);
        EXPECT_TRUE(job.StartPage() && job.EndPage() && job.EndDoc());
        EXPECT_FALSE(job.EndDoc());
    }
    EXPECT_FALSE(UI().GetNetworkPolicy().IsShadowBlocked());
}
