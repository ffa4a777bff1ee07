#include "frame/user_rights.h"

#include "comm/policy/network_policy.h"
#include "core/base/win32.h"
#include "core/printer/user_info.h"

namespace {

// Only administrators are offered the access levels on the network settings page.
bool IsAdministratorLevel(int level) {
    return level == UserInfo::kAdministrator;
}

}  // namespace

bool HasUserRight(const NetworkPolicy& policy, UserRight right) {
    return HasUserRight(policy, right, UserInfo().GetAccessLevel());
}

bool HasUserRight(const NetworkPolicy& policy, UserRight right, int level) {
    bool granted = level >= policy.GetAccessLevel();
    if (right == UserRight::kSecuritySettings)
        granted = granted && IsAdministratorLevel(level);
    if (!granted)
        SetLastError(ERROR_ACCESS_DENIED);
    return granted;
}

bool IsAdministrator() {
    return IsAdministratorLevel(UserInfo().GetAccessLevel());
}

bool IsAdministrator(int level) {
    return IsAdministratorLevel(level);
}
