// What a caller's settings update may change, and taking it.

#include "monitor/port/settings_update.h"

#include "core/printer/setting_values.h"
#include "core/printer/user_info.h"

namespace {

constexpr const char* kSharedRoot = "DATA:";
// The printer's until an administrator sets it: every member of the users group may change the shared settings.
constexpr int kDefaultAccessLevel = UserInfo::kUser;

// As the library decides for its own user: the shared settings for a caller whose level the printer's access level
// lets, and the security settings for an administrator among those. The printer's own callers come through the local
// pipe, so the local level is the one that they are held to, within its range as the library reads it.
bool Permits(const PrinterRegistry& registry, const CallerRights& caller, ORegistry::SharedRoot root) {
    const bool shared = caller.accessLevel >= StoredLocalAccessLevel(registry, kDefaultAccessLevel);
    return shared && (root != ORegistry::SharedRoot::kSecurity || caller.accessLevel == UserInfo::kAdministrator);
}

}  // namespace

std::optional<bool> TakeUpdate(PrinterRegistry registry, const CallerRights& caller, const std::string& packed) {
    OStringArray shadowKeys, lines;
    registry.EnumShadowKeys(shadowKeys);
    lines.Unpack(OBuffer<char>(packed));
    PrinterRegistry::RelativeToAbsolute(lines, kSharedRoot);
    if (!Permits(registry, caller, ORegistry::SharedRoot::kSettings))
        return std::nullopt;
    for (OString line : lines) {
        line.Trim();
        const bool heading = line.StartsWith("[") && line.EndsWith("]");
        if (heading && registry.GuardedRoot(line.Mid(1, line.GetLength() - 2)) == ORegistry::SharedRoot::kSecurity &&
            !Permits(registry, caller, ORegistry::SharedRoot::kSecurity))
            return std::nullopt;
    }
    // And the registry asks the same of every change, whatever the lines turn out to name.
    const auto guard = std::make_shared<const ORegistry::WriteGuard>(
        [&](ORegistry::SharedRoot root) { return Permits(registry, caller, root); });
    registry.SetWriteGuard(guard);
    return registry.SafeImport(OEventLog::NewOEventLog("Corvane Network Policy V3"), lines, true, shadowKeys);
}
