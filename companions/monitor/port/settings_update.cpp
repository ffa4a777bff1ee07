// What a caller's settings update may change, and taking it.

#include "monitor/port/settings_update.h"

#include "core/printer/setting_values.h"
#include "core/printer/user_info.h"
#include "core/registry/registry_path.h"

#include <algorithm>
#include <set>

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

namespace {

// The lines, made absolute, when the caller may change all that they name and each value lies in its range. Lines
// past the bounds are refused before they are split.
std::optional<OStringArray> PermittedLines(const PrinterRegistry& registry, const CallerRights& caller,
                                           const std::string& packed) {
    if (packed.size() > kMostUpdateBytes || static_cast<size_t>(std::ranges::count(packed, '\0')) > kMostUpdateLines)
        return std::nullopt;
    OStringArray lines;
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
    return lines;
}

// The registry asks the same of every change, whatever the lines turn out to name.
std::shared_ptr<const ORegistry::WriteGuard> Guard(PrinterRegistry& registry, const CallerRights& caller) {
    auto guard = std::make_shared<const ORegistry::WriteGuard>(
        [&registry, &caller](ORegistry::SharedRoot root) { return Permits(registry, caller, root); });
    registry.SetWriteGuard(guard);
    return guard;
}

// The shadow key that a heading of absolute lines lies in; empty for none.
OString ShadowKeyOf(const OString& line, const OStringArray& shadowKeys) {
    const OString heading = OString(line).Trim(), path = heading.Mid(1, heading.GetLength() - 2);
    // A value's path would name another key.
    if (path.Contains(kValueSeparator))
        return {};
    for (const OString& key : shadowKeys) {
        if (path.EqualsNoCase(key) || path.StartsWithNoCase(key + "/"))
            return key;
    }
    return {};
}

}  // namespace

std::optional<bool> TakeUpdate(PrinterRegistry registry, const CallerRights& caller, const std::string& packed) {
    OStringArray shadowKeys;
    registry.EnumShadowKeys(shadowKeys);
    const std::optional<OStringArray> lines = PermittedLines(registry, caller, packed);
    if (!lines)
        return std::nullopt;
    const auto guard = Guard(registry, caller);
    return registry.SafeImport(OEventLog::NewOEventLog("Corvane Network Policy V3"), *lines, true, shadowKeys);
}

std::optional<TakenChanges> TakeChanges(PrinterRegistry registry, const CallerRights& caller, const std::string& packed,
                                        const std::string& pulled) {
    OStringArray shadowKeys;
    registry.EnumShadowKeys(shadowKeys);
    const std::optional<OStringArray> lines = PermittedLines(registry, caller, packed),
                                      base = PermittedLines(registry, caller, pulled);
    if (!lines || !base)
        return std::nullopt;
    // A key is merged when the caller says how it pulled it; one that it doesn't is replaced whole, as before.
    std::set<OString> pulledKeys;
    OStringArray merged, replaced;
    bool inside = true;
    for (const OString& line : *base) {
        if (line.StartsWith("[")) {
            const OString key = ShadowKeyOf(line, shadowKeys);
            inside = !key.IsEmpty();
            pulledKeys.insert(OString(key).MakeLower());
        }
        // What the caller pulled from elsewhere would decide nothing here.
        if (!inside)
            return std::nullopt;
    }
    bool toMerged = true;
    for (const OString& line : *lines) {
        if (line.StartsWith("["))
            toMerged = pulledKeys.contains(OString(ShadowKeyOf(line, shadowKeys)).MakeLower());
        (toMerged ? merged : replaced).Add(line);
    }
    const auto guard = Guard(registry, caller);
    TakenChanges taken;
    const std::shared_ptr<OEventLog> log = OEventLog::NewOEventLog("Corvane Network Policy V3");
    taken.whole = (replaced.IsEmpty() || registry.SafeImport(log, replaced, true, shadowKeys)) &&
                  registry.Merge(*base, merged, taken.conflicts);
    for (OString& conflict : taken.conflicts) {
        if (conflict.StartsWithNoCase(kSharedRoot))
            conflict.Delete(0, OString(kSharedRoot).GetLength());
    }
    return taken;
}

std::optional<bool> TakeUnrestrict(PrinterRegistry registry, const CallerRights& caller) {
    if (!Permits(registry, caller, ORegistry::SharedRoot::kSettings))
        return std::nullopt;
    return registry.AllowWriting(kSharedRoot, OString::FromUTF8(caller.user), ORegistry::kUsersRead, kSecurityRoot);
}
