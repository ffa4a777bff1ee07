#include "comm/policy/network_policy.h"
#include "host/sheets/common_sheet.h"

#include "family/ui/sample_config.h"
#include "family/ui/sample_ids.h"
#include "family/ui/sheet_exports.h"
#include "support/page_test.h"

namespace {

const SampleConfig& SettingsOf(const DEVMODEW* devMode) {
    return *prtconfig::get_cfg(devMode)->ModuleData<SampleConfig>();
}

void SetDarkness(DialogDriver& sheet, int darkness) {
    sheet.SelectTab("Print Quality");
    sheet.Slide(IDC_QUALITY_DARKNESS, darkness);
}

}  // namespace

class DocumentSheet : public PageTest {
protected:
    // Shows the sheet as an application would, and returns its result.
    ULONG_PTR Prompt(DEVMODEW* in, DEVMODEW* out, DialogScript script) {
        std::wstring name(Printer().Name().View());
        const DWORD mode = DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER;
        DOCUMENTPROPERTYHEADER header{sizeof(header), 0, Printer().Handle(), name.data(), in, out, 0, mode};
        CommonSheet sheet(DrvDocumentPropertySheets, &header);
        ExpectDialog(Printer().Name(), std::move(script));
        sheet.Show();
        return sheet.Result();
    }

    DevMode input = Printer().DefaultDevMode();
    DevMode output = Printer().DefaultDevMode();
};

TEST_F(DocumentSheet, OkHandsBackTheWorkingDevMode) {
    input.SetCopies(4);
    const ULONG_PTR result = Prompt(input.GetDevMode(), output.GetDevMode(), [](DialogDriver& sheet) {
        SetDarkness(sheet, 21);
        sheet.Choose(IDC_QUALITY_SPEED, "140 mm/s");
        EXPECT_EQ(sheet.Text(IDC_QUALITY_DARKNESS_VALUE), "21");
        sheet.CheckLayout("sample_print_quality");
        sheet.Ok();
    });
    EXPECT_EQ(result, ULONG_PTR{CPSUI_OK});
    EXPECT_EQ(output.GetCopies(), 4);
    EXPECT_EQ(SettingsOf(output.GetDevMode()).darkness, 21);
    EXPECT_EQ(SettingsOf(output.GetDevMode()).speed, 140);
}

TEST_F(DocumentSheet, CancelHandsBackTheAcceptedDevMode) {
    const ULONG_PTR result = Prompt(input.GetDevMode(), output.GetDevMode(), [](DialogDriver& sheet) {
        SetDarkness(sheet, 21);
        sheet.Apply();
        SetDarkness(sheet, 5);
        sheet.Cancel();
    });
    EXPECT_EQ(result, ULONG_PTR{CPSUI_CANCEL});
    EXPECT_EQ(SettingsOf(output.GetDevMode()).darkness, 21);
}

TEST_F(DocumentSheet, AnApplicationsShortDevModeKeepsItsSize) {
    for (const bool ok : {true, false}) {
        const auto own = std::make_unique<DEVMODEW>();
        own->dmSize = sizeof(DEVMODEW);
        Prompt(own.get(), own.get(), [&](DialogDriver& sheet) { ok ? sheet.Ok() : sheet.Cancel(); });
        EXPECT_EQ(own->dmDriverExtra, 0);
        EXPECT_EQ(own->dmCopies, 1);
    }
}

TEST_F(DocumentSheet, PreferencesAreKeptForTheNextRunAndForApplications) {
    // Titled as Windows titles it, apart from the printer's properties.
    ExpectDialog(Printer().Name() + " Printing Preferences", [](DialogDriver& sheet) {
        SetDarkness(sheet, 25);
        sheet.Ok();
    });
    ShowPrintingPreferences(Printer().Name());
    ExpectDialog([](DialogDriver& sheet) {
        sheet.SelectTab("Print Quality");
        EXPECT_EQ(sheet.SliderPosition(IDC_QUALITY_DARKNESS), 25);
        EXPECT_FALSE(sheet.CanApply());
    });
    ShowPrintingPreferences(Printer().Name());

    std::wstring name(Printer().Name().View());
    const auto ask = [&](DEVMODEW* out, DEVMODEW* in, DWORD mode) {
        return DocumentPropertiesW(nullptr, Printer().Handle(), name.data(), out, in, mode);
    };
    DEVMODEW wish{};
    wish.dmSize = sizeof(wish);
    wish.dmFields = DM_COPIES;
    wish.dmCopies = 3;
    EXPECT_EQ(ask(nullptr, nullptr, 0), output.GetDevModeSize());
    EXPECT_EQ(ask(output.GetDevMode(), &wish, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(SettingsOf(output.GetDevMode()).darkness, 25);
    EXPECT_EQ(output.GetCopies(), 3);
}

TEST_F(DocumentSheet, TheFamilysPageShowsWhatARefusedApplyRestored) {
    NetworkPolicy(Printer().Name()).SetShareSettingsBetweenUsers(true);
    RestrictUser();
    const ULONG_PTR result = Prompt(input.GetDevMode(), output.GetDevMode(), [](DialogDriver& sheet) {
        SetDarkness(sheet, 25);
        const OStringArray speeds = sheet.Items(IDC_QUALITY_SPEED);
        ExpectMessage("not saved");
        sheet.Apply();
        EXPECT_EQ(sheet.SliderPosition(IDC_QUALITY_DARKNESS), 10);
        EXPECT_EQ(sheet.Items(IDC_QUALITY_SPEED), speeds);
        sheet.Ok();
    });
    EXPECT_EQ(result, ULONG_PTR{CPSUI_OK});
    EXPECT_TRUE(output == input);
}

TEST_F(DocumentSheet, ADocumentSharesItsSettingsButNotItsCopies) {
    NetworkPolicy policy(Printer().Name());
    policy.SetShareSettingsBetweenUsers(true);
    policy.SetShareSettingsBetweenDocuments(true);
    input.SetCopies(4);
    Prompt(input.GetDevMode(), output.GetDevMode(), [](DialogDriver& sheet) {
        SetDarkness(sheet, 21);
        sheet.Ok();
    });
    EXPECT_EQ(output.GetCopies(), 4);
    EXPECT_EQ(SettingsOf(UI().GetWorkingDevMode()).darkness, 21);
    EXPECT_EQ(Working().GetCopies(), 1);
}
