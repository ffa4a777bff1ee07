// What a caller's settings update changes in the printer's settings, decided by the caller's level as the library
// decides for its own user. Wine gives every process an administrator's token, so the callers' rights are stated.

#include <gtest/gtest.h>

#include "core/printer/user_info.h"
#include "monitor/port/settings_update.h"
#include "support/plain_user.h"

using namespace std::string_literals;

TEST(SettingsUpdate, TakesOnlyWhatTheCallersLevelLets) {
    const PrinterRegistry registry("Update Rights");
    const std::string darkness = "[Settings]\0\"Darkness\"=dword:0000001e\0"s;
    const std::string security = "[Security]\0\"Local Access Level\"=dword:00000000\0"s;
    // Each outside its declared range.
    const std::string noTimeout = "[Settings/Status]\0\"Response Timeout\"=dword:00000000\0"s;
    const std::string noLevel = "[Security]\0\"Local Access Level\"=dword:ffffffff\0"s;
    struct Case {
        int localLevel;
        int callerLevel;
        std::string lines;
        std::optional<bool> answer;
        // Asks for write on the shared settings in place of sending lines.
        bool unrestrict = false;
    };
    // A printer administrator who is no machine administrator is a power user to the library.
    const Case cases[] = {
        {UserInfo::kAdministrator, UserInfo::kPowerUser, darkness, std::nullopt},
        {UserInfo::kUser, UserInfo::kPowerUser, security, std::nullopt},
        {UserInfo::kUser, UserInfo::kPowerUser, darkness + security, std::nullopt},
        {UserInfo::kUser, UserInfo::kGuest, darkness, std::nullopt},
        {UserInfo::kPowerUser, UserInfo::kPowerUser, darkness, true},
        {UserInfo::kAdministrator, UserInfo::kAdministrator, darkness + security, true},
        {UserInfo::kUser, UserInfo::kAdministrator, darkness + noTimeout, std::nullopt},
        {UserInfo::kUser, UserInfo::kAdministrator, darkness + noLevel, std::nullopt},
        {UserInfo::kAdministrator, UserInfo::kPowerUser, "", std::nullopt, true},
        {UserInfo::kPowerUser, UserInfo::kGuest, "", std::nullopt, true},
        {UserInfo::kPowerUser, UserInfo::kPowerUser, "", true, true},
        // A level past the administrators', as an older import stored it, asks for an administrator and no more.
        {UserInfo::kAdministrator + 1, UserInfo::kPowerUser, darkness, std::nullopt},
        {UserInfo::kAdministrator + 1, UserInfo::kAdministrator, darkness, true},
        {9, UserInfo::kAdministrator, darkness + security, true},
        // Past what one update may bring, in lines or in bytes, it is refused before it is split.
        {UserInfo::kUser, UserInfo::kAdministrator, darkness + std::string(kMostUpdateLines, '\0'), std::nullopt},
        {UserInfo::kUser, UserInfo::kAdministrator, darkness + std::string(kMostUpdateBytes, ';'), std::nullopt},
    };
    for (const Case& each : cases) {
        registry.SetInt("Settings:Darkness", 7);
        registry.SetInt("SECURITY:Local Access Level", each.localLevel);
        const CallerRights caller{"S-1-5-21-1-2-3-1001", "caller", true, true, each.callerLevel};
        const OString grant = ";;;" + OString::FromUTF8(caller.user) + ")";
        registry.SetKeySecurity("DATA:", ORegistry::kUsersRead);
        EXPECT_EQ(each.unrestrict ? TakeUnrestrict(registry, caller) : TakeUpdate(registry, caller, each.lines),
                  each.answer)
            << each.localLevel << each.callerLevel << each.unrestrict;
        EXPECT_EQ(registry.GetKeySecurity("Settings:").Contains(grant), each.unrestrict && each.answer.has_value());
        EXPECT_FALSE(registry.GetKeySecurity("SECURITY:").Contains(grant));
        EXPECT_FALSE(registry.ValueExists("Settings:Status/Response Timeout"));
        const bool taken = each.answer.has_value();
        EXPECT_EQ(registry.GetInt("Settings:Darkness"), taken && each.lines.starts_with(darkness) ? 30 : 7);
        EXPECT_EQ(registry.GetInt("SECURITY:Local Access Level"),
                  taken && each.lines.ends_with(security) ? 0 : each.localLevel);
    }
    PrinterRegistry().Delete("LOCAL_MACHINE:SOFTWARE/Corvanix/Drivers/Printers/Update Rights", true);
}

// The monitor holds a caller to the level that the pipe's tokens give: a process that acts for a plain user changes no
// security setting, though its own token is an administrator's.
TEST(SettingsUpdate, ACallersLevelIsTheOneThatThePipesTokensGive) {
    const PrinterRegistry registry("Update Rights");
    const std::string security = "[Security]\0\"Local Access Level\"=dword:00000001\0"s;
    registry.SetInt("SECURITY:Local Access Level", UserInfo::kUser);
    UniqueHandle own;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, own.put()));
    const UniqueHandle plain = PlainUserToken();
    const auto acting = PipeCaller::ClientOf(own.get(), plain.get());
    const auto administrator = PipeCaller::ClientOf(own.get(), own.get());
    ASSERT_TRUE(acting && administrator);
    const CallerRights actingRights = CallerRights::Of(*acting, "Update Rights");
    EXPECT_EQ(actingRights.sender, acting->GetSender().ToUTF8());
    EXPECT_EQ(TakeUpdate(registry, actingRights, security), std::nullopt);
    EXPECT_EQ(registry.GetInt("SECURITY:Local Access Level"), UserInfo::kUser);
    EXPECT_EQ(TakeUpdate(registry, CallerRights::Of(*administrator, "Update Rights"), security), true);
    EXPECT_EQ(registry.GetInt("SECURITY:Local Access Level"), 1);
    PrinterRegistry().Delete("LOCAL_MACHINE:SOFTWARE/Corvanix/Drivers/Printers/Update Rights", true);
}

// The keys as the caller pulled them pass the checks that what it sends passes: they decide nothing that a caller
// couldn't change with a whole update, and lines from elsewhere refuse the update.
TEST(SettingsUpdate, TheKeysAsPulledAreHeldToTheSameRules) {
    const PrinterRegistry registry("Update Rights");
    registry.SetInt("SECURITY:Local Access Level", UserInfo::kUser);
    const std::string changed = "[Settings]\0\"Darkness\"=dword:0000001e\0"s;
    struct Case {
        const char* what;
        int callerLevel;
        std::string pulled;
        bool taken;
    };
    const Case cases[] = {
        {"as pulled", UserInfo::kPowerUser, "[Settings]\0\"Darkness\"=dword:00000007\0"s, true},
        {"a guest", UserInfo::kGuest, "[Settings]\0\"Darkness\"=dword:00000007\0"s, false},
        {"security by a power user", UserInfo::kPowerUser, "[Security]\0\"Local Access Level\"=dword:00000001\0"s,
         false},
        {"outside the shadow keys", UserInfo::kPowerUser, "[Private]\0\"Darkness\"=dword:00000007\0"s, false},
        {"a value's path as a key", UserInfo::kPowerUser, "[Settings:: Darkness]\0"s, false},
        {"outside its range", UserInfo::kPowerUser, "[Settings/Status]\0\"Response Timeout\"=dword:00000000\0"s, false},
    };
    for (const Case& each : cases) {
        registry.SetInt("Settings:Darkness", 7);
        registry.SetInt("DATA:Private/Darkness", 7);
        const CallerRights caller{"S-1-5-21-1-2-3-1001", "caller", true, true, each.callerLevel};
        const std::optional<TakenChanges> taken = TakeChanges(registry, caller, changed, each.pulled);
        EXPECT_EQ(taken.has_value(), each.taken) << each.what;
        EXPECT_EQ(registry.GetInt("Settings:Darkness"), each.taken ? 30 : 7) << each.what;
        EXPECT_EQ(registry.GetInt("DATA:Private/Darkness"), 7) << each.what;
    }
    PrinterRegistry().Delete("LOCAL_MACHINE:SOFTWARE/Corvanix/Drivers/Printers/Update Rights", true);
}
