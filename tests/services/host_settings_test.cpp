/*
 * Runs corvane.exe to export and import a printer's settings and checks that they pass from one
 * process to the next, with the right exit code and message. The tests change settings through the
 * fixture's UI and save them before an export, because another process sees only what is stored.
 * They then reset the printer, import the file and look at the result through NextUI(). Host runs
 * with the test's own rights, HostAsPlainUser with a plain user's token and its output caught in a
 * file.
 */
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

#include <set>

namespace {

struct HostSettings : SampleUITest {
    // The host's commands, run at once; their exit codes.
    static std::vector<DWORD> HostAtOnce(const OString& command, const std::vector<OString>& paths) {
        // Every process is started before the first is waited for, which is what lets them
        // overlap. The codes come back in the order of the paths.
        std::vector<UniqueHandle> processes(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            const OString line =
                ProcessUtility::BuildCommandLine({DriverUtility::GetDriverFile("corvane.exe"), command, paths[i]});
            ProcessUtility::RunCommandLine(line, SW_HIDE, processes[i].put());
        }
        std::vector<DWORD> codes;
        for (const UniqueHandle& process : processes) {
            // A process that could not be started has no handle and keeps STILL_ACTIVE (259), so
            // it matches neither the 0 nor the 1 that the tests expect.
            DWORD code = STILL_ACTIVE;
            if (process) {
                WaitForSingleObject(process.get(), INFINITE);
                GetExitCodeProcess(process.get(), &code);
            }
            codes.push_back(code);
        }
        return codes;
    }

    static DWORD Host(const OString& command, const OString& path) { return HostAtOnce(command, {path})[0]; }

    // The host run for a plain user, its standard output and error going to `errors`.
    static DWORD HostAsPlainUser(const OString& command, const OString& path, const OString& errors) {
        // The file's handle must be inheritable, and the child started with handle inheritance on,
        // or the child could not write to it.
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        UniqueHandle file(CreateFileW(errors, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr));
        // The line is copied into a buffer of its own, because CreateProcessAsUserW may write to
        // the command line it is given.
        std::wstring line(
            ProcessUtility::BuildCommandLine({DriverUtility::GetDriverFile("corvane.exe"), command, path}).View());
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = file.get();
        PROCESS_INFORMATION child{};
        // If the child can't be started, the result is the Windows error and not an exit code.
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

    // The reset reaches the store without a save after it: the next line already misses the stock.
    // That check also proves that a "Pallet" found later came from the import.
    UI().Settings_Reset(kSettingsAll);
    ASSERT_EQ(NextUI().GetStocks().Find("Pallet"), nullptr);
    ASSERT_EQ(Host("import", folder.Path("all.kds")), 0u);
    EXPECT_NE(NextUI().GetStocks().Find("Pallet"), nullptr);
    EXPECT_NE(UI().GetPresets().FindName("Night shift"), nullptr);
}

// Two administrators import new stocks into one printer at once: each import stores its own, and neither loses the
// other's, however their saves interleave. Stocks that both files number alike are told apart by their numbers.
TEST_F(HostSettings, TwoImportsAtOnceKeepEachOthersStocks) {
    // Stores five copies of "4 x 4" under the prefix, exports them and resets the printer. Thanks
    // to the reset, the second call starts from the same list as the first, so "Crate 1" and
    // "Pallet 1" get the same number in their files.
    const auto fileOf = [&](const char* prefix) {
        StockList& stocks = UI().GetStocks();
        for (int i = 1; i <= 5; ++i) {
            auto* stock = new Stock(*stocks.Find(OString("4 x 4")));
            stock->SetName(OString(prefix) << static_cast<long>(i));
            // The next free number is asked for again after the stock before it was added, so the
            // five numbers differ.
            stock->SetID(stocks.GetNextAvailableStockID());
            EXPECT_TRUE(stocks.AddStock(stock));
        }
        UI().Settings_Save();
        const OString path = folder.Path(OString(prefix) + ".kds");
        EXPECT_EQ(Host("export", path), 0u);
        UI().Settings_Reset(kSettingsAll);
        return path;
    };
    // A braced list is evaluated from left to right, so the crates are exported and reset before
    // the pallets are made.
    const std::vector<OString> files{fileOf("Crate "), fileOf("Pallet ")};
    const auto expectBoth = [&](int round) {
        // The ten stocks must bring ten different numbers; insert reports a repeated one through
        // `second`.
        std::set<short> ids;
        const StockList& stored = NextUI().GetStocks();
        for (const char* prefix : {"Crate ", "Pallet "}) {
            for (int i = 1; i <= 5; ++i) {
                const Stock* stock = stored.Find(OString(prefix) << static_cast<long>(i));
                ASSERT_NE(stock, nullptr) << prefix << i << " in round " << round;
                EXPECT_TRUE(ids.insert(stock->GetID()).second) << prefix << i << " shares its number";
            }
        }
    };
    // The second reads the list before the first stores its import.
    const auto first = MakeUI(printer), second = MakeUI(printer);
    first->GetStocks();
    second->GetStocks();
    // The saves run one after the other here, so the second always saves from a list that lacks
    // the first's stocks. It must add its own without dropping them, and report no conflict, since
    // no stock was changed by both.
    for (const auto& [ui, file] : {std::pair{first.get(), files[0]}, {second.get(), files[1]}}) {
        EXPECT_TRUE(ui->ImportSettings(file, kSettingsAll).refused.empty());
        ui->Settings_Save();
        EXPECT_TRUE(ui->GetSaveConflicts().empty());
    }
    expectBoth(-1);
    // How the two processes interleave is left to the system, hence several rounds. Each starts
    // from a reset, or stocks left by the round before would hide a loss.
    for (int round = 0; round < 8; ++round) {
        NextUI().Settings_Reset(kSettingsAll);
        EXPECT_THAT(HostAtOnce("import", files), testing::Each(0u)) << "round " << round;
        expectBoth(round);
    }
}

TEST_F(HostSettings, AFileThatWillNotDoFails) {
    EXPECT_EQ(Host("import", folder.Path("missing.kds")), 1u);
    EXPECT_EQ(Host("import", folder.Write("letter.txt", "Dear printer,")), 1u);
    // An export does not create a missing folder; it fails with the same exit code as the two bad
    // imports.
    EXPECT_EQ(Host("export", folder.Path("missing\\all.kds")), 1u);
}

TEST_F(HostSettings, APlainUserBelowThePrintersAccessLevelImportsNothing) {
    UI().GetStocks().Find("4 x 4")->SetName("Pallet");
    UI().Settings_Save();
    ASSERT_EQ(Host("export", folder.Path("all.kds")), 0u);
    UI().Settings_Reset(kSettingsAll);
    // No save follows, yet the host, a process of its own, must already be held to this level.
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
    // The same file now comes in, so the refusal above was due to the user's rights and not to the
    // file.
    EXPECT_NE(NextUI().GetStocks().Find("Pallet"), nullptr);
}

// A user who may change the shared settings but not the security settings is told, from what the import refused, that
// the security settings stayed, however many sections of them the file holds, and that a section as stored came in.
TEST_F(HostSettings, TheSummaryTellsWhatCameInFromTheImportItself) {
    UI().GetNetworkPolicy().SetLocalAccessLevel(UserInfo::kUser);
    UI().Settings_Save();
    ASSERT_EQ(Host("export", folder.Path("all.kds")), 0u);
    std::string text = folder.Read("all.kds");
    const size_t security = text.find("<security>");
    ASSERT_NE(security, std::string::npos);
    // Repeats the text from "<security>" to the end, so the file holds that section twice.
    text += text.substr(security);
    const OString errors = folder.Path("errors.txt");
    // The exit code is 1 although other sections came in: one refused section is enough.
    EXPECT_EQ(HostAsPlainUser("import", folder.Write("twice.kds", text), errors), 1u);
    const std::string said = ReadWholeFile(errors);
    EXPECT_THAT(said, testing::HasSubstr("corvane: refused security settings: only a user with the rights may change "
                                         "them; " +
                                         std::string(kAdministratorsMay) + "\n"));
    EXPECT_THAT(said, testing::HasSubstr(", network settings; refused security settings\n"));
    // The summary ends its list of imported settings with a semicolon, so "security settings;"
    // would mean that they were counted as imported.
    EXPECT_THAT(said, testing::Not(testing::HasSubstr("security settings;")));

    // The security section alone, as it is stored, is let through, and the summary says why nothing else came in.
    const std::string alone = text.substr(0, text.find("\r\n\r\n") + 4) +
                              text.substr(security, text.find("</security>", security) - security) + "</security>\r\n";
    // `alone` is the text up to and including the first blank line, then the first security
    // section. With nothing refused the exit code is 0, even though nothing changed.
    EXPECT_EQ(HostAsPlainUser("import", folder.Write("alone.kds", alone), errors), 0u);
    EXPECT_EQ(ReadWholeFile(errors),
              "imported nothing new: the security settings are as the file gives them already\n");
}
