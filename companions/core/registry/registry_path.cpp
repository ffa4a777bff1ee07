#include "core/registry/registry_path.h"

#include "core/registry/oregistry.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

enum class Hive { Machine, User, Classes };

struct Root {
    const char* name;
    const char* under;  // another root, or null for a hive
    const char* key;
    Hive hive = Hive::Machine;
};

constexpr Root kRoots[] = {
    {"LOCAL_MACHINE:", nullptr, "", Hive::Machine},
    {"CLASSES_ROOT:", nullptr, "", Hive::Classes},
    {"USER:", nullptr, "SOFTWARE/Corvanix/Drivers", Hive::User},
    // This computer's.
    {"Global:", "LOCAL_MACHINE:", "SOFTWARE/Corvanix/Drivers/Global"},
    {"Debug:", "Global:", "Debug"},
    {"LOCAL:", "LOCAL_MACHINE:", "SOFTWARE/Corvanix/Drivers/Printers/[PRINTER]/Local"},
    // What users, administrators and the monitor trust: only administrators write it, and only they read secrets.
    {"ADMIN:", "LOCAL_MACHINE:", "SOFTWARE/Corvanix/Drivers/Printers/[PRINTER]/Admin"},
    {"SECRETS:", "LOCAL_MACHINE:", "SOFTWARE/Corvanix/Drivers/Printers/[PRINTER]/Secrets"},
    // The printer's. A client of a shared printer works on the user's shadow copy of these.
    {"DATA:", "LOCAL_MACHINE:", "SOFTWARE/Corvanix/Drivers/Printers/[PRINTER]/Data"},
    {"Settings:", "DATA:", "Settings"},
    {"Stock:", "DATA:", "Stock"},
    {"PAPERSIZES:", "DATA:", "Paper Sizes"},
    {"Presets:", "DATA:", "Presets"},
    {"SECURITY:", "DATA:", "Security"},
    {"NETWORK:", "LOCAL_MACHINE:", "SOFTWARE/Corvanix/Drivers/Printers/[PRINTER]/Network"},
    // The user's.
    {"UserSettings:", "USER:", "Printers/[PRINTER]/Settings"},
    {"USERSTOCK:", "USER:", "Printers/[PRINTER]/Stock"},
    {"USERPAPERSIZES:", "USER:", "Printers/[PRINTER]/Paper Sizes"},
    {"Display:", "USER:", "Display"},
};
constexpr Root kShadowRoot = {"DATA:", "USER:", "Printers/[PRINTER]/Shadow"};

HKEY HiveHandle(Hive hive) {
    return hive == Hive::Machine ? HKEY_LOCAL_MACHINE : hive == Hive::User ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT;
}

// Every read of a setting resolves its path, so the names are gathered as plain text.
OStringArray SplitNames(std::wstring_view path) {
    OStringArray names;
    std::wstring name;
    for (size_t i = 0; i < path.size(); ++i) {
        const bool doubled = path[i] == L'/' && i + 1 < path.size() && path[i + 1] == L'/';
        if (path[i] == L'/' && !doubled) {
            names.Add(OString(std::exchange(name, {})));
            continue;
        }
        name += path[i];
        i += doubled;
    }
    names.Add(OString(std::move(name)));
    return names;
}

// A root's name and the names of its keys, as wide text, made once.
struct RootText {
    OString name;
    OStringArray keys;
};

const RootText& TextOf(const Root& root) {
    static const std::vector<RootText> texts = [] {
        std::vector<RootText> made;
        for (const Root& each : kRoots)
            made.push_back({each.name, SplitNames(OString(each.key).View())});
        made.push_back({kShadowRoot.name, SplitNames(OString(kShadowRoot.key).View())});
        return made;
    }();
    return &root == &kShadowRoot ? texts.back() : texts[&root - kRoots];
}

// Every read of a setting looks for its root, so names of another length aren't compared at all.
bool IsNamed(std::wstring_view name, const Root& root) {
    const OString& rootName = TextOf(root).name;
    const int length = rootName.GetLength();
    return name.size() == static_cast<size_t>(length) &&
           CompareStringOrdinal(name.data(), length, rootName.c_str(), length, TRUE) == CSTR_EQUAL;
}

const Root* FindRoot(const OString& path, bool shadow) {
    const std::wstring_view name = path.View().substr(0, path.Find(L':') + 1);
    if (shadow && IsNamed(name, kShadowRoot))
        return &kShadowRoot;
    const auto found = std::ranges::find_if(kRoots, [&](const Root& root) { return IsNamed(name, root); });
    return found == std::end(kRoots) ? nullptr : found;
}

// The root that a root lies under, or null for a hive.
const Root* Parent(const Root& root, bool shadow) {
    static const std::vector<const Root*> parents = [] {
        std::vector<const Root*> found;
        for (const Root& each : kRoots)
            found.push_back(each.under ? FindRoot(each.under, false) : nullptr);
        found.push_back(FindRoot(kShadowRoot.under, false));
        return found;
    }();
    const Root* parent = &root == &kShadowRoot ? parents.back() : parents[&root - kRoots];
    return parent && shadow && std::string_view(parent->name) == kShadowRoot.name ? &kShadowRoot : parent;
}

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The keys that lead to a root, the hive's own first, joined once: every read of a setting starts from them.
struct RootKey {
    HKEY hive = nullptr;
    std::wstring key;
    bool named = false;  // whether it holds "[PRINTER]"
};

const RootKey& KeyOf(const Root& root, bool shadow) {
    static const auto keys = [] {
        std::vector<RootKey> made[2];
        const auto make = [](const Root& each, bool shadow) {
            std::vector<const Root*> chain;
            for (const Root* above = &each; above; above = Parent(*above, shadow))
                chain.push_back(above);
            RootKey joined{HiveHandle(chain.back()->hive), {}};
            for (auto above = chain.rbegin(); above != chain.rend(); ++above) {
                for (const OString& name : TextOf(**above).keys) {
                    if (!name.IsEmpty())
                        joined.key.append(joined.key.empty() ? L"" : L"\\").append(name.View());
                }
            }
            joined.named = joined.key.find(L"[PRINTER]") != std::wstring::npos;
            return joined;
        };
        for (const bool shadow : {false, true}) {
            for (const Root& each : kRoots)
                made[shadow].push_back(make(each, shadow));
            made[shadow].push_back(make(kShadowRoot, shadow));
        }
        return std::array{std::move(made[0]), std::move(made[1])};
    }();
    return keys[shadow][&root == &kShadowRoot ? std::size(kRoots) : static_cast<size_t>(&root - kRoots)];
}

}  // namespace

OString SubKeyPath(const OString& key, const OString& name) {
    const bool separated = key.EndsWith("/") || key.Find(L':') == key.GetLength() - 1;
    return key + (separated ? "" : "/") + name;
}

OString ORegistry::EscapeName(OString name) {
    name.Replace("/", "//");
    return name;
}

ORegistry::Location ORegistry::Resolve(const OString& path, Naming naming) const {
    const Root* root = FindRoot(path, shadow);
    OString relative;
    if (!root) {
        relative = SubKeyPath(currentKey, path);
        root = FindRoot(relative, shadow);
    }
    if (!root)
        return {};
    const std::wstring_view absolute = relative.IsEmpty() ? path.View() : relative.View();

    Location location;
    std::wstring_view keys = absolute.substr(absolute.find(L':') + 1);
    constexpr std::wstring_view kSeparator = L":: ";
    const size_t separator = naming == Naming::Value ? keys.find(kSeparator) : std::wstring_view::npos;
    if (separator != std::wstring_view::npos) {
        location.value = OString(keys.substr(separator + kSeparator.size()));
        keys = keys.substr(0, separator);
    }

    // Windows too writes commas for the backslashes of "\\server\printer".
    const OString unnamed = printerName.IsEmpty() ? "(No Printer)" + oem : OString();
    const std::wstring_view printer = printerName.IsEmpty() ? unnamed.View() : printerName.View();
    // A printer's name is one key's, so its backslashes are written as commas.
    std::wstring printerKey(printer);
    std::ranges::replace(printerKey, L'\\', L',');
    const auto append = [&](std::wstring& key, std::wstring& name) {
        if (name.find(L"[PRINTER]") != std::wstring::npos)
            ReplaceAll(name, L"[PRINTER]", printerKey);
        std::ranges::replace(name, L'\\', L',');
        if (!name.empty())
            key.append(key.empty() ? L"" : L"\\").append(name);
    };

    // The keys that lead to the root come first, the hive's own first of all.
    const RootKey& rootKey = KeyOf(*root, shadow);
    location.hive = rootKey.hive;
    // Every read of a setting resolves its path, so the key's name is made in one buffer.
    std::wstring key;
    key.reserve(rootKey.key.size() + printerKey.size() + keys.size() + 1);
    key = rootKey.key;
    if (rootKey.named)
        ReplaceAll(key, L"[PRINTER]", printerKey);

    // A doubled slash is one inside a name. Without a separator, a value is named by the last name.
    std::wstring next;
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool doubled = keys[i] == L'/' && i + 1 < keys.size() && keys[i + 1] == L'/';
        if (keys[i] == L'/' && !doubled) {
            append(key, next);
            next.clear();
            continue;
        }
        next += keys[i];
        i += doubled;
    }
    if (naming == Naming::Value && separator == std::wstring_view::npos)
        location.value = OString(std::move(next));
    else
        append(key, next);
    location.key = OString(std::move(key));
    return location;
}

bool ORegistry::IsBelow(const OString& path, const OString& root) const {
    const Location inner = Resolve(path, Naming::Key), outer = Resolve(root, Naming::Key);
    return inner.hive && inner.hive == outer.hive &&
           (outer.key.IsEmpty() || (inner.key + "\\").StartsWithNoCase(outer.key + "\\"));
}
