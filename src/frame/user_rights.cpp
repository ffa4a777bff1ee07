#include "frame/user_rights.h"

#include "comm/policy/network_policy.h"
#include "core/base/win32.h"
#include "core/printer/user_info.h"

bool HasUserRight(const NetworkPolicy& policy, UserRight right) {
    const int level = UserInfo().GetAccessLevel();
    bool granted = level >= policy.GetAccessLevel();
    // Only administrators are offered the access levels on the network settings page.
    if (right == UserRight::kSecuritySettings)
        granted = granted && level == UserInfo::kAdministrator;
    if (!granted)
        SetLastError(ERROR_ACCESS_DENIED);
    return granted;
}
