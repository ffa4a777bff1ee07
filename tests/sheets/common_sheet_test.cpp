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
    // Shows the sheet as an application would, and returns its result. The output buffer holds a whole DEVMODE unless
    // its capacity says otherwise.
    ULONG_PTR Prompt(DEVMODEW* in, DEVMODEW* out, DialogScript script, std::optional<DWORD> capacity = {}) {
        std::wstring name(Printer().Name().View());
        const DWORD mode = DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER;
        const DWORD size = capacity.value_or(static_cast<DWORD>(out ? DevModeSize(out) : 0));
        DOCUMENTPROPERTYHEADER header{sizeof(header), 0, Printer().Handle(), name.data(), in, out, size, mode};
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

TEST_F(DocumentSheet, WritesNoFurtherThanTheCallersBufferReaches) {
    constexpr BYTE kUntouched = 0xCD;
    constexpr DWORD kPublic = sizeof(DEVMODEW);
    const DWORD full = static_cast<DWORD>(DevModeSize(output.GetDevMode()));
    // Capacity, then the dmSize and dmDriverExtra written; none for a buffer too short to hold them.
    const struct {
        DWORD capacity;
        std::optional<std::pair<WORD, WORD>> written;
    } cases[] = {
        {full, {{kPublic, full - kPublic}}},
        {kPublic + 8, {{kPublic, 8}}},
        {kPublic, {{kPublic, 0}}},
        {100, {{100, 0}}},
        {40, std::nullopt},
    };
    std::wstring name(Printer().Name().View());
    for (const auto& [capacity, written] : cases) {
        for (const bool withSheet : {false, true}) {
            SCOPED_TRACE(testing::Message() << capacity << (withSheet ? " with a sheet" : " without one"));
            ByteVector buffer(full + 64, kUntouched);
            auto* out = reinterpret_cast<DEVMODEW*>(buffer.data());
            if (withSheet) {
                Prompt(
                    input.GetDevMode(), out, [](DialogDriver& sheet) { sheet.Ok(); }, capacity);
            } else {
                DOCUMENTPROPERTYHEADER header{sizeof(header), 0,   Printer().Handle(), name.data(),
                                              nullptr,        out, capacity,           DM_OUT_BUFFER};
                EXPECT_EQ(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), IDOK);
            }
            EXPECT_TRUE(std::all_of(buffer.begin() + (written ? capacity : 0), buffer.end(),
                                    [](BYTE value) { return value == kUntouched; }));
            if (written) {
                EXPECT_EQ(std::pair(out->dmSize, out->dmDriverExtra), *written);
            }
        }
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
    const LONG size = ask(nullptr, nullptr, 0);
    EXPECT_EQ(size, output.GetDevModeSize());
    // Wine tells the driver the output's own dmSize as the buffer's capacity, so there only the public part comes back.
    EXPECT_EQ(ask(output.GetDevMode(), &wish, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
    EXPECT_EQ(output.GetCopies(), 3);
    DOCUMENTPROPERTYHEADER header{sizeof(header),
                                  0,
                                  Printer().Handle(),
                                  name.data(),
                                  &wish,
                                  output.GetDevMode(),
                                  static_cast<DWORD>(size),
                                  DM_IN_BUFFER | DM_OUT_BUFFER};
    EXPECT_EQ(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), IDOK);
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
