// A user below the printer's access level changes no shared setting and runs no action that needs rights, whichever
// road they take; a user with the rights still can.

#include "comm/policy/network_policy.h"
#include "core/printer/user_info.h"
#include "core/registry/printer_registry.h"
#include "family/emulator/emulated_printer.h"
#include "frame/access_layer.h"
#include "frame/printer_action.h"
#include "frame/settings_file.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* kLocalLevel = "SECURITY:Local Access Level";

// Which user each row acts as, and what that user may change.
struct Row {
    int level;
    bool sharedSettings, securitySettings;
};
constexpr Row kRows[] = {
    {UserInfo::kGuest, false, false},
    {UserInfo::kPowerUser, true, false},
    {UserInfo::kAdministrator, true, true},
};

struct UserRights : SampleUITest {
    // A fresh UI object acting for a user of the row's level.
    std::unique_ptr<SampleUI> As(const Row& row) {
        printer.SetAccessLevel(row.level);
        return MakeUI(printer);
    }

    // As an administrator: the driver's defaults with the local access level set, and the stock "4 x 4" renamed or not.
    void Customize(int localLevel, bool renamed = true) {
        UserInfo::LimitAccessLevel(std::nullopt);
        auto ui = MakeUI(printer);
        ui->Settings_Reset(kSettingsAll);
        if (renamed)
            ui->GetStocks().Find("4 x 4")->SetName("Pallet");
        ui->GetNetworkPolicy().SetLocalAccessLevel(localLevel);
        ui->Settings_Save();
    }
    bool HasPallet() { return MakeUI(printer)->GetStocks().Find("Pallet") != nullptr; }

    // The outcome of one refused or allowed call, as the last error tells it.
    static bool Refused() { return GetLastError() == ERROR_ACCESS_DENIED; }

    TempFolder folder;
};

}  // namespace

TEST_F(UserRights, OnlyThoseWithTheRightsImportSharedAndSecuritySettings) {
    Customize(0);
    const OString path = folder.Path("everyone.kds");
    MakeUI(printer)->Settings_Export(path, kSettingsAll, nullptr);

    for (const Row& row : kRows) {
        SCOPED_TRACE(row.level);
        Customize(1, false);
        const auto ui = As(row);
        SetLastError(ERROR_SUCCESS);
        _DAL_Settings_Import(ui.get(), path, kSettingsAll);
        EXPECT_EQ(Refused(), !row.sharedSettings);
        KDSettingsResult result;
        KdsRefusals refused;
        result.stocks = 99;
        ui->Settings_Import(path, kSettingsAll, &result, &refused);
        EXPECT_EQ(result.stocks > 0, row.sharedSettings);
        // Whoever may not change the security settings is told that they were left out.
        EXPECT_EQ(refused.empty(), row.securitySettings);
        const KdsRefusal security{"security settings",
                                  OString("only a user with the rights may change them; ") + kAdministratorsMay};
        EXPECT_EQ(std::ranges::count(refused, security), row.sharedSettings && !row.securitySettings);
        EXPECT_EQ(HasPallet(), row.sharedSettings);
        EXPECT_EQ(printer.Registry().GetInt(kLocalLevel, -1), row.securitySettings ? 0 : 1);
    }
}

// A security section that the file leaves open is named to a user without the rights too, and changes nothing.
TEST_F(UserRights, AnUnclosedSecuritySectionIsNamedToAUserWithoutTheRights) {
    Customize(0);
    const OString path = folder.Path("unclosed.kds");
    MakeUI(printer)->Settings_Export(path, kSettingsNetwork, nullptr);
    OString text = OString::FromUTF8(folder.Read("unclosed.kds"));
    ASSERT_EQ(text.Replace("</security>", ""), 1);
    folder.Write("unclosed.kds", text.ToUTF8());

    Customize(1, false);
    KdsRefusals refused;
    As(kRows[1])->Settings_Import(path, kSettingsNetwork, nullptr, &refused);
    EXPECT_THAT(refused, testing::ElementsAre(KdsRefusal{
                             "security settings",
                             OString("only a user with the rights may change them; ") + kAdministratorsMay}));
    EXPECT_EQ(printer.Registry().GetInt(kLocalLevel, -1), 1);
}

// What a user exports, that user imports back whole: the security section, which that user may not change, comes in
// as long as it changes nothing; one level changed in it is refused as before.
TEST_F(UserRights, AUserWithoutTheSecurityRightImportsTheirOwnExport) {
    Customize(1, false);
    const Row& powerUser = kRows[1];
    const OString path = folder.Path("own.kds");
    ASSERT_TRUE(As(powerUser)->ExportSettingsFile(path, kSettingsAll));
    const std::string exported = folder.Read("own.kds");
    ASSERT_THAT(exported, testing::HasSubstr("<security>"));
    const SettingsImport imported = As(powerUser)->ImportSettings(path, kSettingsAll);
    EXPECT_THAT(imported.refused, testing::IsEmpty());
    EXPECT_GT(imported.result.stocks, 0);
    EXPECT_FALSE(imported.securitySettings);
    EXPECT_TRUE(imported.securityAsStored);
    // The security section alone is let through as well, and says so.
    const size_t start = exported.find("<security>"), end = exported.find("</security>");
    ASSERT_NE(end, std::string::npos);
    const std::string alone =
        std::string(kSettingsFileHeader) + "\r\n\r\n" + exported.substr(start, end - start) + "</security>\r\n";
    const SettingsImport lone = As(powerUser)->ImportSettings(folder.Write("alone.kds", alone), kSettingsAll);
    EXPECT_THAT(lone.refused, testing::IsEmpty());
    EXPECT_TRUE(lone.result == KDSettingsResult());
    EXPECT_TRUE(lone.securityAsStored);

    std::string changed = exported;
    const std::string level = "\"Local Access Level\"=dword:00000001";
    ASSERT_NE(changed.find(level), std::string::npos);
    changed.replace(changed.find(level), level.size(), "\"Local Access Level\"=dword:00000000");
    const SettingsImport refused = As(powerUser)->ImportSettings(folder.Write("changed.kds", changed), kSettingsAll);
    EXPECT_THAT(refused.refused, testing::ElementsAre(KdsRefusal{
                                     "security settings",
                                     OString("only a user with the rights may change them; ") + kAdministratorsMay}));
    EXPECT_FALSE(refused.securityAsStored);
    EXPECT_EQ(printer.Registry().GetInt(kLocalLevel, -1), 1);
    // A section of a heading alone changes nothing either, but is no export: it is refused as one without rights is.
    const std::string heading = std::string(kSettingsFileHeader) + "\r\n\r\n<security>\r\n[]\r\n</security>\r\n";
    EXPECT_THAT(As(powerUser)->ImportSettings(folder.Write("heading.kds", heading), kSettingsAll).refused,
                testing::ElementsAre(KdsRefusal{"security settings", OString("only a user with the rights may change "
                                                                             "them; ") +
                                                                         kAdministratorsMay}));
}

// The defaults that an export fills in are the install's, whoever exports.
TEST_F(UserRights, EveryUserExportsTheSameNetworkAndSecuritySettings) {
    const auto section = [](const std::string& text, const std::string& tag) {
        const size_t start = text.find("<" + tag + ">"), end = text.find("</" + tag + ">");
        return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end - start);
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.level);
        UserInfo::LimitAccessLevel(std::nullopt);
        printer.Registry().Delete("SECURITY:");
        printer.Registry().Delete("NETWORK:");
        const OString name = OString::FromNumber(row.level) + ".kds";
        As(row)->Settings_Export(folder.Path(name), kSettingsAll, nullptr);
        const std::string text = folder.Read(name);
        EXPECT_THAT(section(text, "security"), testing::HasSubstr("Local Access Level"));
        EXPECT_THAT(section(text, "network"), testing::HasSubstr("Connection Timeout"));
        if (row.level != kRows[0].level) {
            const std::string first = folder.Read(OString::FromNumber(kRows[0].level) + ".kds");
            EXPECT_EQ(section(text, "security"), section(first, "security"));
            EXPECT_EQ(section(text, "network"), section(first, "network"));
        }
    }
}

TEST_F(UserRights, OnlyThoseWithTheRightsResetSharedAndSecuritySettings) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.level);
        Customize(UserInfo::kPowerUser);
        const auto ui = As(row);
        SetLastError(ERROR_SUCCESS);
        _DAL_Settings_Reset(ui.get(), kSettingsAll);
        EXPECT_EQ(Refused(), !row.sharedSettings);
        EXPECT_EQ(HasPallet(), !row.sharedSettings);
        EXPECT_EQ(MakeUI(printer)->GetNetworkPolicy().GetLocalAccessLevel(),
                  row.securitySettings ? NetworkPolicy::GetDefaultAccessLevel() : UserInfo::kPowerUser);
    }
}

TEST_F(UserRights, OnlyThoseWithTheRightsSaveThroughTheAccessLayer) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.level);
        Customize(UserInfo::kPowerUser, false);
        const auto ui = As(row);
        ui->GetStocks().Find("4 x 4")->SetName("Pallet");
        SetLastError(ERROR_SUCCESS);
        _DAL_Settings_Save(ui.get());
        EXPECT_EQ(Refused(), !row.sharedSettings);
        EXPECT_EQ(HasPallet(), row.sharedSettings);
    }
}

TEST_F(UserRights, ARestrictedUserRunsOnlyTheActionsThatNeedNoRights) {
    const EmulatedPrinter machine(printer.Name());
    const OString job = folder.Write("job.prn", "^XA^XZ");
    const auto ui = As(kRows[0]);

    for (const int action : {kActionCancelAllJobs, kActionCancelQueuedJobs}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(_DAL_Printer_Action(ui.get(), action));
        EXPECT_TRUE(Refused());
        EXPECT_FALSE(_DAL_Printer_ActionUI(ui.get(), nullptr, action));
    }
    SetLastError(ERROR_SUCCESS);
    _DAL_Printer_SendFile(ui.get(), job);
    EXPECT_TRUE(Refused());
    EXPECT_TRUE(_DAL_Printer_Action(ui.get(), kActionClearPrinterCache));
    EXPECT_EQ(machine.Jobs(), OStringArray{"Clear Printer Cache"});

    UserInfo::LimitAccessLevel(std::nullopt);
    const auto administrator = MakeUI(printer);
    administrator->DAL_SendFile(job);
    EXPECT_EQ(machine.Jobs(), (OStringArray{"Clear Printer Cache", "job.prn"}));
}

// Through the registry that a UI object hands out, and any copy of it, whatever writes or deletes, and whether or not
// it checked first.
TEST_F(UserRights, EveryChangeOfWhatUsersShareAsksTheRights) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.level);
        UserInfo::LimitAccessLevel(std::nullopt);
        printer.Registry().SetInt("Settings:Kept", 1);
        printer.Registry().SetInt("SECURITY:Kept", 1);
        printer.Registry().SetInt(kLocalLevel, UserInfo::kUser);
        auto ui = As(row);
        const PrinterRegistry copy = ui->GetRegistry();
        for (const char* path : {"Settings:Written", "Stock:Written/Name", "DATA:Written"}) {
            SetLastError(ERROR_SUCCESS);
            EXPECT_EQ(copy.SetInt(path, 2), row.sharedSettings) << path;
            EXPECT_EQ(Refused(), !row.sharedSettings);
        }
        EXPECT_EQ(copy.Delete("Settings:Kept"), row.sharedSettings);
        EXPECT_EQ(copy.SetInt("SECURITY:Written", 2), row.securitySettings);
        EXPECT_EQ(copy.Delete("SECURITY:Kept"), row.securitySettings);
        // A new access list for the key that holds the security settings changes them too.
        EXPECT_EQ(copy.SetKeySecurity("DATA:", ORegistry::kUsersRead), row.securitySettings);
        // The encoders' secrets are shared as their settings are.
        EXPECT_EQ(copy.SetInt("SECRETS:Written", 2), row.sharedSettings);
        EXPECT_EQ(printer.Registry().GetInt("SECURITY:Kept", 0), row.securitySettings ? 0 : 1);
        ui->GetNetworkPolicy().SetLocalAccessLevel(UserInfo::kPowerUser);
        EXPECT_EQ(printer.Registry().GetInt(kLocalLevel, -1) == UserInfo::kPowerUser, row.securitySettings);
        // The user's own settings are theirs to change.
        EXPECT_TRUE(copy.SetInt("UserSettings:Written", 2));

        // A copy that outlives its UI object changes nothing that the guard kept, whoever the user is, and the
        // user's own settings stay the user's.
        ui.reset();
        EXPECT_FALSE(copy.SetInt("Settings:Afterwards", 3));
        EXPECT_FALSE(printer.Registry().ValueExists("Settings:Afterwards"));
        EXPECT_TRUE(copy.SetInt("UserSettings:Afterwards", 3));
    }
}

TEST_F(UserRights, TheSecurityRightNeverStandsWithoutTheSharedOne) {
    const auto guest = As(kRows[0]);
    EXPECT_FALSE(guest->Permits(UserRight::kSharedSettings));
    UserInfo::LimitAccessLevel(std::nullopt);
    EXPECT_FALSE(guest->Permits(UserRight::kSecuritySettings));
    EXPECT_FALSE(guest->IsUserAdmin());

    const auto administrator = MakeUI(printer);
    EXPECT_TRUE(administrator->IsUserAdmin());
    printer.SetAccessLevel(UserInfo::kPowerUser);
    EXPECT_TRUE(administrator->Permits(UserRight::kSecuritySettings));
    EXPECT_TRUE(administrator->Permits(UserRight::kSharedSettings));
    EXPECT_FALSE(MakeUI(printer)->IsUserAdmin());
}
