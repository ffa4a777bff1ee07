#pragma once

#include "core/base/ostring.h"
#include "core/base/ostring_array.h"
#include "core/core_api.h"

#include <optional>

// The user that the calling thread runs as.
class CORE_API UserInfo {
public:
    enum AccessLevel : int { kGuest = 0, kUser = 1, kPowerUser = 2, kAdministrator = 3 };

    UserInfo();

    const OString& GetName() const { return name; }
    const OString& GetDomain() const { return domain; }
    const OString& GetComputer() const { return computer; }
    OStringArray GetGroups() const;
    int GetAccessLevel() const { return accessLevel; }

    // Membership of a built-in group, such as DOMAIN_ALIAS_RID_ADMINS, of the calling thread's user or of the one
    // whose impersonation token is given.
    static bool IsInBuiltInGroup(unsigned long alias, HANDLE token = nullptr);
    // The level that the groups give, as for GetAccessLevel but without this process's limit.
    static int AccessLevelOf(HANDLE token);

    // Makes this process act with no more than the given level, or again with the user's own.
    static void LimitAccessLevel(std::optional<int> level);

private:
    OString name, domain, computer;
    int accessLevel = kGuest;
};
