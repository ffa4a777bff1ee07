#include "comm/policy/network_policy.h"
#include "frame/common_ids.h"
#include "frame/page_ids.h"
#include "frame/pages/panel_not_available_ids.h"
#include "frame/prop_sheet.h"
#include "frame_pages/probe.h"
#include "support/api_redirect.h"

using testing::ElementsAre;
using PageFrame = ProbeTest;

namespace {

ByteVector BytesOf(const DEVMODEW* devMode) {
    return {DevModeBytes(devMode).begin(), DevModeBytes(devMode).end()};
}

}  // namespace

TEST_F(PageFrame, AChangeLightsApplyAndChangingBackPutsItOut) {
    TestSheet& page = OpenProbes();
    EXPECT_FALSE(page.CanApply());
    page.Click(IDC_PROBE_MIRROR);
    EXPECT_TRUE(page.CanApply());
    page.Click(IDC_PROBE_MIRROR);
    EXPECT_FALSE(page.CanApply());

    page.Click(IDC_PROBE_MIRROR);
    EXPECT_FALSE(Accepted().GetMirror());
    SetFocus(page.Item(IDC_PROBE_EDIT));  // It tells the dialog when it is destroyed with the page.
    SendMessageW(page.Window(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    DestroyWindow(page.Window());
    EXPECT_TRUE(Accepted().GetMirror());
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(PageFrame, APageThatRefusesKeepsTheSheetOpen) {
    TestSheet& page = OpenProbes();
    Probe::Of(page).valid = false;
    ExpectMessage("Not valid");
    page.Ok();
    EXPECT_TRUE(page.IsOpen());
    EXPECT_TRUE(page.HasFocus(IDC_PROBE_EDIT));
}

TEST_F(PageFrame, ARestrictedUsersChangeToSharedSettingsIsUndone) {
    NetworkPolicy(Printer().Name()).SetShareSettingsBetweenUsers(true);
    RestrictUser();
    const ByteVector before = BytesOf(UI().GetWorkingDevMode());
    TestSheet& page = OpenProbes();
    page.Click(IDC_PROBE_MIRROR);
    const SeenMessage& message = ExpectMessage(String(IDS_SETTINGS_RESTRICTED));
    page.Apply();
    EXPECT_EQ(message.caption, String(IDS_ACCESS_DENIED));
    EXPECT_EQ(BytesOf(UI().GetWorkingDevMode()), before);
    EXPECT_FALSE(page.IsChecked(IDC_PROBE_MIRROR));
}

TEST_F(PageFrame, AForeignDevModeDisablesThePage) {
    UI().GetWorkingDevMode()->dmDriverExtra -= 4;
    TestSheet& page = OpenProbes();
    EXPECT_FALSE(page.IsEnabled(IDC_PROBE_MIRROR));
    EXPECT_TRUE(page.IsEnabled(IDCANCEL));
}

TEST_F(PageFrame, PagesReachTheirSiblings) {
    TestSheet& sheet = OpenProbes(2);
    Probe& first = Probe::Of(sheet);
    SendMessageW(sheet.Window(), PSM_SETCURSEL, 1, 0);
    first.events.clear();
    Probe::Of(sheet).RefreshPages(false);
    Probe::Of(sheet).RefreshPages(true);
    Probe::Of(sheet).UpdatePages(5);
    EXPECT_THAT(first.events, ElementsAre("refresh", "full", "update 5"));
}

TEST_F(PageFrame, AnExceptionIsLoggedAndTheSheetLives) {
    static OString logged;
    const ApiRedirect log(
        L"advapi32.dll", "ReportEventW",
        +[](HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, const wchar_t** texts, void*) -> BOOL {
            logged = texts[0];
            return TRUE;
        });
    TestSheet& page = OpenProbes();
    Probe::Of(page).action = [] { throw OException("Out of ribbon"); };
    page.Click(IDC_PROBE_ACTION);
    EXPECT_TRUE(logged.StartsWith("prtpage::DlgProc") && logged.Contains("Out of ribbon")) << logged.ToUTF8();
    page.Click(IDC_PROBE_MIRROR);
    EXPECT_TRUE(page.CanApply());
}

TEST_F(PageFrame, CancellingADialogRestoresTheWholeDevMode) {
    AddProbeModule(UI());
    const ByteVector before = BytesOf(UI().GetWorkingDevMode());
    const auto edit = [this](DialogDriver& dialog) {
        dialog.Click(IDC_PROBE_MIRROR);
        Working().SetCopies(3);
    };
    EXPECT_EQ(RunDialog(kProbe, edit), IDCANCEL);
    EXPECT_EQ(BytesOf(UI().GetWorkingDevMode()), before);

    EXPECT_EQ(RunDialog(kProbe, [&](DialogDriver& dialog) { edit(dialog), dialog.Ok(); }), IDOK);
    EXPECT_TRUE(Working().GetMirror());
    EXPECT_FALSE(Accepted().GetMirror());
    EXPECT_EQ(prtpage::DialogModal(&UI(), nullptr, "*:MISSING", Probe::WinProc), IDCANCEL);
}

TEST_F(PageFrame, AModelessDialogMayDestroyItself) {
    AddProbeModule(UI());
    DialogDriver dialog(prtpage::DialogModeless(&UI(), nullptr, kProbe.name, kProbe.procedure));
    ShowWindow(dialog.Window(), SW_SHOW);
    Probe::Of(dialog).action = [&] {
        DestroyWindow(dialog.Window());
        EXPECT_EQ(Probe::alive, 1);
    };
    dialog.Click(IDC_PROBE_ACTION);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(PageFrame, AStringRequestChangesItsTextOnlyOnOk) {
    prtpage caller(&UI(), nullptr);
    OString name = "Old";
    ExpectDialog("Rename", [](DialogDriver& request) {
        request.CheckLayout("string_request");
        EXPECT_EQ(request.Text(IDC_STRING_REQUEST_VALUE), "Old");
        request.Type(IDC_STRING_REQUEST_VALUE, "Dropped");
    });
    EXPECT_FALSE(caller.DoStringRequest("Rename", "New name:", name));
    EXPECT_EQ(name, "Old");

    ExpectDialog([](DialogDriver& request) {
        request.Type(IDC_STRING_REQUEST_VALUE, "");
        request.Ok();
    });
    EXPECT_TRUE(caller.DoStringRequest("Rename", "New name:", name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(UI().GetUserData("StringRequest"), nullptr);
}

TEST_F(PageFrame, AStandAloneSheetSkipsAMissingPageAndReportsHowItEnded) {
    AddProbeModule(UI());
    for (const int button : {IDCANCEL, IDOK}) {
        prtPropSheet sheet(&UI(), "Options");
        EXPECT_FALSE(sheet.AddPage("*:MISSING", Probe::WinProc));
        sheet.AddPage(kProbe.name, kProbe.procedure, L"Front");
        sheet.AddPage(kProbe.name, kProbe.procedure);
        ExpectDialog("Options", [&](DialogDriver& user) {
            EXPECT_THAT(user.Tabs(), ElementsAre("Front", "Probe"));
            user.Click(IDC_PROBE_MIRROR);
            button == IDOK ? user.Ok() : user.Cancel();
        });
        EXPECT_EQ(sheet.Display(nullptr), button);
    }
}

TEST_F(PageFrame, TheMissingPanelNoticeNamesTheModelsPanel) {
    for (const auto& [inhibitor, panel] : {std::pair{"false", "overlay"}, {"true", "inhibitor"}}) {
        UsePrinter("Card", {{"SupportsInhibitorPanel", inhibitor}});
        TestSheet& page = OpenPage("*:GRAPHICS_CARD/^PANEL_NOT_AVAILABLE");
        EXPECT_TRUE(page.Text(IDC_PANEL_NOT_AVAILABLE_TEXT).Contains(panel));
        page.CheckLayout("panel_not_available");
    }
}
