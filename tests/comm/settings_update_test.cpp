// What a caller's settings update changes in the printer's settings, decided by the caller's level as the library
// decides for its own user. Wine gives every process an administrator's token, so the callers' rights are stated.

#include <gtest/gtest.h>

#include "core/printer/user_info.h"
#include "monitor/port/settings_update.h"

using namespace std::string_literals;

TEST(SettingsUpdate, TakesOnlyWhatTheCallersLevelLets) {
    const PrinterRegistry registry("Update Rights");
    const std::string darkness = "[Settings]\0\"Darkness\"=dword:0000001e\0"s;
    const std::string security = "[Security]\0\"Local Access Level\"=dword:00000000\0"s;
    struct Case {
        int localLevel;
        int callerLevel;
        std::string lines;
        std::optional<bool> answer;
    };
    // A printer administrator who is no machine administrator is a power user to the library.
    const Case cases[] = {
        {UserInfo::kAdministrator, UserInfo::kPowerUser, darkness, std::nullopt},
        {UserInfo::kUser, UserInfo::kPowerUser, security, std::nullopt},
        {UserInfo::kUser, UserInfo::kPowerUser, darkness + security, std::nullopt},
        {UserInfo::kUser, UserInfo::kGuest, darkness, std::nullopt},
        {UserInfo::kPowerUser, UserInfo::kPowerUser, darkness, true},
        {UserInfo::kAdministrator, UserInfo::kAdministrator, darkness + security, true},
        // A level past the administrators', as an older import stored it, asks for an administrator and no more.
        {UserInfo::kAdministrator + 1, UserInfo::kPowerUser, darkness, std::nullopt},
        {UserInfo::kAdministrator + 1, UserInfo::kAdministrator, darkness, true},
        {9, UserInfo::kAdministrator, darkness + security, true},
    };
    for (const Case& each : cases) {
        registry.SetInt("Settings:Darkness", 7);
        registry.SetInt("SECURITY:Local Access Level", each.localLevel);
        const CallerRights caller{"S-1-5-21-1-2-3-1001", "caller", true, true, each.callerLevel};
        EXPECT_EQ(TakeUpdate(registry, caller, each.lines), each.answer) << each.localLevel << each.callerLevel;
        const bool taken = each.answer.has_value();
        EXPECT_EQ(registry.GetInt("Settings:Darkness"), taken && each.lines.starts_with(darkness) ? 30 : 7);
        EXPECT_EQ(registry.GetInt("SECURITY:Local Access Level"),
                  taken && each.lines.ends_with(security) ? 0 : each.localLevel);
    }
    registry.Delete("DATA:");
}
