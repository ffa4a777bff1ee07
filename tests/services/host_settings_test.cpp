#include "comm/policy/network_policy.h"
#include "core/base/driver_utility.h"
#include "frame/settings_file.h"
#include "core/base/process_utility.h"
#include "core/media/preset.h"
#include "core/printer/user_info.h"
#include "support/plain_user.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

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

    // The host run for a plain user, its standard output and error going to `errors`.
    static DWORD HostAsPlainUser(const OString& command, const OString& path, const OString& errors) {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        UniqueHandle file(CreateFileW(errors, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr));
        std::wstring line(
            ProcessUtility::BuildCommandLine({DriverUtility::GetDriverFile("corvane.exe"), command, path}).View());
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = file.get();
        PROCESS_INFORMATION child{};
        if (!CreateProcessAsUserW(PlainUserToken().get(), nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &child))
            return GetLastError();
        const UniqueHandle process(child.hProcess), thread(child.hThread);
        WaitForSingleObject(process.get(), INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(process.get(), &code);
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

TEST_F(HostSettings, APlainUserBelowThePrintersAccessLevelImportsNothing) {
    UI().GetStocks().Find("4 x 4")->SetName("Pallet");
    UI().Settings_Save();
    ASSERT_EQ(Host("export", folder.Path("all.kds")), 0u);
    UI().Settings_Reset(kSettingsAll);
    UI().GetNetworkPolicy().SetLocalAccessLevel(UserInfo::kPowerUser);

    // A plain user's process: one line on standard error, exit code 1, and nothing imported.
    const OString errors = folder.Path("errors.txt");
    const DWORD code = HostAsPlainUser("import", folder.Path("all.kds"), errors);
    EXPECT_EQ(code, 1u);
    EXPECT_EQ(ReadWholeFile(errors), "corvane: only a user with the rights may change the settings of Label; an "
                                     "administrator of the computer that the printer is on always may\n");
    EXPECT_EQ(NextUI().GetStocks().Find("Pallet"), nullptr);

    // An administrator may.
    EXPECT_EQ(Host("import", folder.Path("all.kds")), 0u);
    EXPECT_NE(NextUI().GetStocks().Find("Pallet"), nullptr);
}

// A user who may change the shared settings but not the security settings is told, from what the import refused, that
// the security settings stayed, however many sections of them the file holds.
TEST_F(HostSettings, TheSummaryTellsWhatCameInFromTheImportItself) {
    UI().GetNetworkPolicy().SetLocalAccessLevel(UserInfo::kUser);
    UI().Settings_Save();
    ASSERT_EQ(Host("export", folder.Path("all.kds")), 0u);
    std::string text = folder.Read("all.kds");
    const size_t security = text.find("<security>");
    ASSERT_NE(security, std::string::npos);
    text += text.substr(security);
    const OString errors = folder.Path("errors.txt");
    EXPECT_EQ(HostAsPlainUser("import", folder.Write("twice.kds", text), errors), 1u);
    const std::string said = ReadWholeFile(errors);
    EXPECT_THAT(said, testing::HasSubstr("corvane: refused security settings: only a user with the rights may change "
                                         "them; " +
                                         std::string(kAdministratorsMay) + "\n"));
    EXPECT_THAT(said, testing::HasSubstr(", network settings; refused security settings\n"));
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("security settings;")));
}
