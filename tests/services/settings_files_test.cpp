#include "comm/policy/network_policy.h"
#include "core/base/ofile.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/media/preset.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_info.h"
#include "frame/settings_file.h"
#include "support/plain_user.h"
#include "support/sample_ui.h"
#include "support/scripted_monitor.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace {

struct SettingsFiles : SampleUITest {
    KDSettingsResult Import(std::string_view text, int filter = kSettingsAll) {
        KDSettingsResult result{.stocks = 99};
        UI().Settings_Import(folder.Write("in.kds", text), filter, &result);
        return result;
    }

    void Customize() {
        UI().GetStocks().Find("4 x 4")->SetHeight(99000);
        UI().GetWorkingSettings().SetMirror(true);
        auto* preset = new Preset(UI().GetPrtConfigDependencies());
        preset->SetName("Mirrored");
        preset->SetDevMode(UI().GetWorkingDevMode());
        UI().GetPresets().AddTail(preset);
        UI().GetWorkingSettings().SetCopies(12);
        UI().GetDataFontManager().Add(std::make_unique<DataFont_BarCode>())->SetFontName("Shipping code");
        printer.Registry().SetLong("Settings:Horizontal Offset", 1500);
        UI().GetNetworkPolicy().SetLocalAccessLevel(2);
        UI().Settings_Save();
    }

    TempFolder folder;
};

}  // namespace

TEST_F(SettingsFiles, EverythingMovesToAnotherPrinterAndAResetUndoesIt) {
    Customize();
    KDSettingsResult exported, imported;
    UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, &exported);
    EXPECT_THAT(folder.Read("all.kds"), testing::StartsWith("<driver version='6.6'>\r\n\r\n<stock>"));

    const SamplePrinter second("Label", {}, "Second Label");
    const auto other = MakeUI(second);
    other->Settings_Import(folder.Path("all.kds"), kSettingsAll, &imported);
    EXPECT_EQ(imported, exported);
    EXPECT_EQ(other->GetStocks().GetCRC32(), UI().GetStocks().GetCRC32());
    EXPECT_EQ(other->GetPresets().FindName("Mirrored")->GetDevMode(), UI().GetPresets().GetHead()->GetDevMode());
    EXPECT_EQ(other->GetDataFontManager().GetCRC32(0), UI().GetDataFontManager().GetCRC32(0));
    EXPECT_EQ(other->GetWorkingSettings(), UI().GetWorkingSettings());
    EXPECT_EQ(PrinterInfo(second.Name()).GetDevMode()->dmCopies, 12);
    EXPECT_EQ(second.Registry().GetLong("Settings:Horizontal Offset"), 1500);
    EXPECT_EQ(other->GetNetworkPolicy().GetLocalAccessLevel(), 2);

    other->Settings_Reset(kSettingsAll);
    EXPECT_EQ(other->GetStocks().Find("4 x 4")->GetHeight(), 101600);
    EXPECT_NE(other->GetStocks().Find("4 x 8"), nullptr) << "from the defaults file";
    EXPECT_EQ(other->GetPresets().GetCount(), 2) << "the standard ones";
    EXPECT_EQ(other->GetDataFontManager().GetCount(), 0);
    EXPECT_EQ(PrinterInfo(second.Name()).GetDevMode()->dmCopies, 1);
    EXPECT_FALSE(second.Registry().ValueExists("Settings:Horizontal Offset"));
    EXPECT_EQ(other->GetNetworkPolicy().GetLocalAccessLevel(), 1);
}

TEST_F(SettingsFiles, TheFilterChoosesTheGroups) {
    UI().Settings_Export(folder.Path("none.kds"), 0, nullptr);
    EXPECT_EQ(folder.Read("none.kds"), "<driver version='6.6'>\r\n\r\n");

    const std::string stocks = "KFM1\n<stock>\nName=Tiny\nID=400\nWidth=20000\nHeight=10000\n</stock>\n";
    EXPECT_EQ(Import(stocks, kSettingsPresets), KDSettingsResult());
    EXPECT_EQ(Import(stocks, kSettingsStocks), KDSettingsResult{.stocks = 1});
}

TEST_F(SettingsFiles, AnExportThatCannotBeWrittenReportsNothing) {
    KDSettingsResult result{.stocks = 99};
    UI().Settings_Export(folder.Path("missing\\all.kds"), kSettingsAll, &result);
    EXPECT_EQ(result, KDSettingsResult());
}

TEST_F(SettingsFiles, DamagedSectionsChangeNothing) {
    UI().GetWorkingSettings().SetCopies(12);
    UI().GetNetworkPolicy().SetTCPTimeout(4321);
    for (const char* text :
         {"", "<d", "<preset default='true'>\n</preset>\n", "<preset default='true'>\nData=AAAA\n</preset>\n",
          "<network>\n[]\nnonsense\n</network>\n", "<network>\n</network>\n", "<network>\n[]\n"}) {
        EXPECT_EQ(Import(text), KDSettingsResult()) << text;
        EXPECT_EQ(UI().GetWorkingSettings().GetCopies(), 12) << text;
        EXPECT_EQ(UI().GetNetworkPolicy().GetTCPTimeout(), 4321u) << text;
    }
}

TEST_F(SettingsFiles, ANetworkSectionStaysUnderItsRootAndRestartsOnANewPort) {
    const ScriptedMonitor monitor;
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 6000);
    UI().Settings_Export(folder.Path("network.kds"), kSettingsNetwork, nullptr);
    const std::string text = folder.Read("network.kds");
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 7000);

    OString legacy = text, hostile = text;
    legacy.Replace("XPML Server Port", "TCP Port");
    EXPECT_TRUE(Import(legacy.Narrow()).networkSettings);
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPPort(), 7000u);
    EXPECT_THAT(monitor.Commands("restart"), testing::IsEmpty());

    Import(text);
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPPort(), 6000u);
    EXPECT_THAT(monitor.Commands("restart"), testing::ElementsAre("<network action='restart'/>"));

    ASSERT_GT(hostile.Replace("[]", "[Global:Planted]"), 0);
    Import(hostile.Narrow());
    EXPECT_FALSE(printer.Registry().KeyExists("Global:Planted"));

    // A later section keeps the port that was here before the file, not the one an earlier section brought.
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 7000);
    Import(text + legacy.Narrow());
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPPort(), 7000u);
}

TEST_F(SettingsFiles, AnInstallGivesDefaultsAndAnUpgradeKeepsTheUsersSettings) {
    SampleUI().InitializeDefaultSettings(nullptr, printer.Handle(), false);
    EXPECT_NE(UI().GetStocks().Find("4 x 8"), nullptr);
    DriverSettings settings;
    settings.Load(printer.Registry());
    EXPECT_TRUE(settings.MonitorStatus());

    Customize();
    SampleUI().UpdateDriverSettings(nullptr, printer.Handle());
    EXPECT_NE(NextUI().GetPresets().FindName("Mirrored"), nullptr);
    EXPECT_EQ(UI().GetStocks().Find("4 x 4")->GetHeight(), 99000);

    SampleUI().InitializeDefaultSettings(nullptr, nullptr, false);
}

TEST_F(SettingsFiles, AnInstallLetsNoPlainUserWriteWhatOthersTrust) {
    const PrinterRegistry& registry = printer.Registry();
    constexpr UsersMay kReadWrite{true, true, false}, kRead{true, false, false}, kNothing{};
    const std::pair<const char*, UsersMay> keys[] = {
        {"LOCAL:", kReadWrite}, {"DATA:", kRead}, {"ADMIN:", kRead}, {"SECRETS:", kNothing}};
    SampleUI().InitializeDefaultSettings(nullptr, printer.Handle(), false);
    for (const auto& [key, users] : keys)
        EXPECT_EQ(WhatUsersMay(registry, key), users) << key;

    // An upgrade mends the keys that an older driver left open, and leaves the users' own as they are.
    for (const auto& [key, users] : keys)
        registry.SetKeySecurity(key, ORegistry::kUsersWrite);
    SampleUI().UpdateDriverSettings(nullptr, printer.Handle());
    for (const auto& [key, users] : keys) {
        const bool ours = OString(key) == PrinterRegistry::kAdminRoot || OString(key) == PrinterRegistry::kSecretsRoot;
        EXPECT_EQ(WhatUsersMay(registry, key), ours ? users : kReadWrite) << key;
    }
}
