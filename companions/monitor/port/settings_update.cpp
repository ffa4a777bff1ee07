// What a caller's settings update may change, and taking it.

#include "monitor/port/settings_update.h"

#include "core/printer/setting_values.h"
#include "core/printer/user_info.h"

namespace {

constexpr const char* kSharedRoot = "DATA:";
constexpr const char* kSecurityRoot = "SECURITY:";
// The printer's until an administrator sets it: every member of the users group may change the shared settings.
constexpr int kDefaultAccessLevel = UserInfo::kUser;

// As the library decides for its own user: the shared settings for a caller whose level the printer's access level
// lets, and the security settings for an administrator among those. The printer's own callers come through the local
// pipe, so the local level is the one that they are held to, within its range as the library reads it.
bool Permits(const PrinterRegistry& registry, const CallerRights& caller, ORegistry::SharedRoot root) {
    const bool shared = caller.accessLevel >= StoredLocalAccessLevel(registry, kDefaultAccessLevel);
    return shared && (root != ORegistry::SharedRoot::kSecurity || caller.accessLevel == UserInfo::kAdministrator);
}

// Whether each value that the lines, relative to the shared settings, give a declared setting lies in its range: the
// check that a settings file's lines get before they are stored.
bool AllInRange(const OStringArray& lines) {
    // The trees of the shared settings whose values are declared, by their keys' names.
    constexpr std::pair<const char*, const char*> kDeclared[] = {{"Settings", "Settings:"}, {"Security", "SECURITY:"}};
    const char* root = nullptr;
    OString heading;
    for (OString line : lines) {
        line.Trim();
        if (line.StartsWith("[") && line.EndsWith("]")) {
            const OString path = line.Mid(1, line.GetLength() - 2).Trim("/");
            root = nullptr;
            for (const auto& [key, declared] : kDeclared) {
                if (path.EqualsNoCase(key) || path.StartsWithNoCase(OString(key) + "/")) {
                    root = declared;
                    heading = "[" + path.Mid(OString(key).GetLength()).TrimLeft("/") + "]";
                }
            }
            continue;
        }
        const std::optional<SettingFault> fault = root ? CheckSettingLine(root, heading, line) : std::nullopt;
        if (fault && fault->kind == SettingFault::kOutOfRange)
            return false;
    }
    return true;
}

}  // namespace

std::optional<bool> TakeUpdate(PrinterRegistry registry, const CallerRights& caller, const std::string& packed) {
    OStringArray shadowKeys, lines;
    registry.EnumShadowKeys(shadowKeys);
    lines.Unpack(OBuffer<char>(packed));
    // A value outside its range would be stored as the system, and then misread by the printer or the monitor.
    if (!Permits(registry, caller, ORegistry::SharedRoot::kSettings) || !AllInRange(lines))
        return std::nullopt;
    PrinterRegistry::RelativeToAbsolute(lines, kSharedRoot);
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

std::optional<bool> TakeUnrestrict(PrinterRegistry registry, const CallerRights& caller) {
    if (!Permits(registry, caller, ORegistry::SharedRoot::kSettings))
        return std::nullopt;
    return registry.AllowWriting(kSharedRoot, OString::FromUTF8(caller.user), ORegistry::kUsersRead, kSecurityRoot);
}
