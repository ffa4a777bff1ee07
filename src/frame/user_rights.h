#pragma once

// What the current user may do to a printer: the one decision behind the pages, the access layer, settings files,
// ticket commands, command scripts and the settings shadow. It reads the user's access level and the level that the
// printer's policy asks for, so a refusal looks the same on every road.

class NetworkPolicy;

enum class UserRight {
    // Change what every user of the printer shares, or run an action flagged as needing rights.
    kSharedSettings,
    // Change who may do that: the access levels and the rest of the security settings.
    kSecuritySettings,
};

// False, with ERROR_ACCESS_DENIED as the thread's last error, for a user who lacks the right.
bool HasUserRight(const NetworkPolicy& policy, UserRight right);
// The same for a user of this access level, as a caller that knows it asks.
bool HasUserRight(const NetworkPolicy& policy, UserRight right, int level);
// Whether the user counts as an administrator: the one level that may change the security settings.
bool IsAdministrator();
bool IsAdministrator(int level);
