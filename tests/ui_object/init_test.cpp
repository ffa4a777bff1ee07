/*
 * Checks which settings a UI object starts with, what it stores for its printer and reads back,
 * when it is restricted and which font IDs it takes. Most tests change the printer's stored state
 * through one object, the registry or the policy, then look at what the same or another object
 * makes of it.
 */
#include "comm/policy/network_policy.h"
#include "controls/base/control_factory.h"
#include "core/media/preset.h"
#include "core/printer/printer_info.h"
#include "core/printer/user_info.h"
#include "core/fonts/font_download.h"
#include "family/setup/sample_printers.h"
#include "support/sample_ui.h"

#include <gmock/gmock.h>

using UIObject = SampleUITest;

TEST_F(UIObject, MergesTheCallersDevModeAsItsFlagsSay) {
    // The copies tell the sources apart: 1 is the default, 3 the caller's, 7 the shared one's.
    // Only the caller mirrors.
    DevMode caller = printer.DefaultDevMode(), shared = caller;
    caller.SetCopies(3);
    caller.SetMirror(true);
    shared.SetCopies(7);
    const auto merged = [&](unsigned long flags) {
        const auto ui = MakeUI(printer, flags, caller.GetDevMode());
        EXPECT_THAT(DevModeBytes(ui->GetAcceptedDevMode()),
                    testing::ElementsAreArray(DevModeBytes(ui->GetWorkingDevMode())));
        return std::pair(ui->GetWorkingSettings().GetCopies(), ui->GetWorkingSettings().GetMirror());
    };
    EXPECT_EQ(merged(0), std::pair(1, false));
    EXPECT_EQ(merged(prtui::kMergeCallerDevMode), std::pair(3, true));

    NetworkPolicy policy(printer.Name());
    policy.SetShareSettingsBetweenUsers(true);
    policy.SetShareSettingsBetweenDocuments(true);
    policy.SaveSharedDevMode(shared);
    // With both kinds of sharing on, the caller still decides the copies, 3, but its mirroring
    // gives way to the shared settings. Adding kDefaultDevMode makes the copies the shared 7 too.
    EXPECT_EQ(merged(prtui::kMergeCallerDevMode), std::pair(3, false));
    EXPECT_EQ(merged(prtui::kMergeCallerDevMode | prtui::kDefaultDevMode), std::pair(7, false));
}

TEST_F(UIObject, DeclaresTheStandardControlsAndThenTheModules) {
    const PrintPropertyControlFactory& factory = *UI().GetControlFactory();
    // The 14 standard properties take indexes 0 to 13, so index 14 is the first of the modules' 5.
    ASSERT_EQ(factory.GetPropertyCount(), 14u + 5);
    EXPECT_TRUE(factory.GetPropertyAt(0)->GetName().IsEqualTo(L"MediaSize"));
    EXPECT_TRUE(factory.GetPropertyAt(14)->GetDisplayName().IsEqualTo(L"Print speed"));
}

TEST_F(UIObject, IgnoresAStoredDefaultThatIsShortOrLies) {
    UI().GetWorkingSettings().SetCopies(4);
    UI().SaveDefaultDevMode();
    EXPECT_TRUE(UI().LoadDefaultDevMode());
    const ByteVector good = *printer.Registry().GetBinary("DATA:Initial DevMode");

    // Each variant breaks the match between header and length: 8 bytes claimed but not there, one
    // byte too many, one too few.
    ByteVector lying = good, longer = good;
    reinterpret_cast<DEVMODEW*>(lying.data())->dmDriverExtra += 8;
    longer.push_back(0);
    for (const ByteVector& stored : {lying, longer, ByteVector(good.begin(), good.end() - 1)}) {
        printer.Registry().SetBinary("DATA:Initial DevMode", stored);
        EXPECT_FALSE(UI().LoadDefaultDevMode());
        // A refused load falls back to the printer's defaults. The first pass shows it, as the 4
        // copies are still set then.
        EXPECT_EQ(UI().GetWorkingSettings(), printer.DefaultDevMode());
    }
}

TEST_F(UIObject, SavesOnlyWhatWasLoadedAndNoStandardPreset) {
    UI().Settings_Save();
    EXPECT_FALSE(printer.Registry().KeyExists("Stock:") || printer.Registry().KeyExists("Presets:"));

    UI().AddStandardPresets();
    // The second call must add nothing, so the count stays 2.
    UI().AddStandardPresets();
    EXPECT_EQ(UI().GetPresets().GetCount(), 2);
    EXPECT_TRUE(UI().GetPresets().GetHead()->IsCurrentSettings());
    delete UI().GetStocks().Find("4 x 4");
    UI().Settings_Save();
    EXPECT_TRUE(NextUI().GetPresets().IsEmpty());
    EXPECT_EQ(UI().GetStocks().Find("4 x 4"), nullptr);
}

TEST_F(UIObject, LoadingAgainShowsWhatAnotherObjectSaved) {
    ASSERT_NE(UI().GetStocks().Find("4 x 4"), nullptr);
    const auto other = MakeUI(printer);
    delete other->GetStocks().Find("4 x 4");
    other->Settings_Save();
    // The list already held doesn't follow the store until Settings_Load reads it again.
    EXPECT_NE(UI().GetStocks().Find("4 x 4"), nullptr);
    UI().Settings_Load();
    EXPECT_EQ(UI().GetStocks().Find("4 x 4"), nullptr);
}

TEST_F(UIObject, RestrictsUsersBelowThePrintersAccessLevel) {
    printer.SetAccessLevel(UserInfo::kUser);
    EXPECT_FALSE(UI().IsRestricted());
    // As an administrator would set it: this user may not.
    NetworkPolicy(printer.Name()).SetLocalAccessLevel(UserInfo::kPowerUser);
    EXPECT_TRUE(NextUI().IsRestricted());
}

TEST(UIObjectWithoutPrinter, ServesAModelThatStaysTheCallers) {
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(SamplePrinters::kFamily, L"", L"Corvane Card"));
    {
        SampleUI ui;
        ui.PrinterlessInit(model.get());
        EXPECT_EQ(ui.GetPrinterName(), "Corvane Card");
        EXPECT_NE(ui.GetPrtConfig(), nullptr);
        EXPECT_LE(2000, ui.GetCopyrightStart());
        EXPECT_LE(ui.GetCopyrightStart(), ui.GetCopyrightEnd());
    }
    // The UI object is gone by now, so the model can be used here only if that object didn't
    // delete it.
    EXPECT_TRUE(model->IsCardPrinter());

    SampleUI failed;
    failed.init(nullptr, nullptr, 0, prtui::kInteractive);
    EXPECT_EQ(failed.GetModel(), nullptr);
}

TEST_F(UIObject, TakesOnlyAFontIdThatIsANumberInTheModulesRange) {
    struct FontIds : SampleUI {
        using prtui::OptionalFont_ValidateFontIDRange;
    };
    const auto ui = MakeUI<FontIds>(printer);
    // A null second entry means refusal. 79 and 256 lie just outside the range 80 to 255; +90 is
    // refused though 90 would fit.
    const std::pair<const char*, const char*> cases[] = {{" 80 ", "80"},  {"255", "255"},   {"", nullptr},
                                                         {"79", nullptr}, {"256", nullptr}, {"+90", nullptr},
                                                         {"9a", nullptr}};
    for (const auto& [typed, taken] : cases) {
        FontDownloadValidateParameters parameters;
        parameters.FileID = typed;
        EXPECT_EQ(ui->OptionalFont_ValidateFontIDRange(parameters, 80, 255), taken != nullptr) << typed;
        // A refused ID stays as typed and comes with a message; an accepted one loses its blanks
        // and has none.
        EXPECT_EQ(parameters.FileID, taken ? taken : typed);
        EXPECT_EQ(parameters.Message.IsEmpty(), taken != nullptr);
    }
}
