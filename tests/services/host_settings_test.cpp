#include "core/base/driver_utility.h"
#include "frame/settings_file.h"
#include "core/base/process_utility.h"
#include "core/media/preset.h"
#include "core/printer/user_info.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

namespace {

struct HostSettings : SampleUITest {
    static DWORD Host(const OString& command, const OString& path) {
        UniqueHandle process;
        DWORD code = STILL_ACTIVE;
        const OString line =
            ProcessUtility::BuildCommandLine({DriverUtility::GetDriverFile("corvane.exe"), command, path});
        if (ProcessUtility::RunCommandLine(line, SW_HIDE, process.put())) {
            WaitForSingleObject(process.get(), INFINITE);
            GetExitCodeProcess(process.get(), &code);
        }
        return code;
    }

    TempFolder folder;
};

}  // namespace

TEST_F(HostSettings, WhatOneProcessSavesTheNextExportsAndImports) {
    UI().GetStocks().Find("4 x 4")->SetName("Pallet");
    auto* preset = new Preset(UI().GetPrtConfigDependencies());
    preset->SetName("Night shift");
    preset->SetDevMode(UI().GetWorkingDevMode());
    UI().GetPresets().AddTail(preset);
    UI().Settings_Save();
    ASSERT_EQ(Host("export", folder.Path("all.kds")), 0u);

    UI().Settings_Reset(kSettingsAll);
    ASSERT_EQ(NextUI().GetStocks().Find("Pallet"), nullptr);
    ASSERT_EQ(Host("import", folder.Path("all.kds")), 0u);
    EXPECT_NE(NextUI().GetStocks().Find("Pallet"), nullptr);
    EXPECT_NE(UI().GetPresets().FindName("Night shift"), nullptr);
}

TEST_F(HostSettings, AFileThatWillNotDoFails) {
    EXPECT_EQ(Host("import", folder.Path("missing.kds")), 1u);
    EXPECT_EQ(Host("import", folder.Write("letter.txt", "Dear printer,")), 1u);
    EXPECT_EQ(Host("export", folder.Path("missing\\all.kds")), 1u);
}

TEST_F(HostSettings, AUserBelowThePrintersAccessLevelImportsNothing) {
    UI().GetStocks().Find("4 x 4")->SetName("Pallet");
    UI().Settings_Save();
    ASSERT_EQ(Host("export", folder.Path("all.kds")), 0u);
    UI().Settings_Reset(kSettingsAll);
    // A level above every user's, so that whoever runs the host is below it.
    printer.Registry().SetInt("SECURITY:Local Access Level", UserInfo::kAdministrator + 1);

    EXPECT_EQ(Host("import", folder.Path("all.kds")), 1u);
    EXPECT_EQ(NextUI().GetStocks().Find("Pallet"), nullptr);
}
