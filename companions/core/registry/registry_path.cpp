#include "core/registry/registry_path.h"

#include "core/registry/oregistry.h"

#include <algorithm>
#include <optional>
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
    bool shadow = false;  // stands for the root of its name in the view of a client of a shared printer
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
    {"DATA:", "USER:", "Printers/[PRINTER]/Shadow", Hive::Machine, true},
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

HKEY HiveHandle(Hive hive) {
    return hive == Hive::Machine ? HKEY_LOCAL_MACHINE : hive == Hive::User ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT;
}

// Calls `each` with every name of a path but the last, which it returns. A doubled slash is one inside a name.
template <class Each>
std::wstring SplitNames(std::wstring_view path, Each each) {
    std::wstring name;
    for (size_t i = 0; i < path.size(); ++i) {
        const bool doubled = path[i] == L'/' && i + 1 < path.size() && path[i + 1] == L'/';
        if (path[i] == L'/' && !doubled) {
            each(name);
            name.clear();
            continue;
        }
        name += path[i];
        i += doubled;
    }
    return name;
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

// A root as the reads find it: its name as wide text, and its keys in the printer's own view and in a client's.
// A root that the other one of its name stands for in a view has no keys in that view.
struct RootEntry {
    OString name;
    std::optional<RootKey> keys[2];
};

// The root of that name in the view, in the list of roots; null when it has none.
const Root* Named(std::string_view name, bool shadow) {
    const Root* found = nullptr;
    for (const Root& root : kRoots) {
        if (name == root.name && (!found || root.shadow == shadow) && (shadow || !root.shadow))
            found = &root;
    }
    return found;
}

// The process makes the table once: it is the library's own constant, and the printer's name goes in at each read.
const std::vector<RootEntry>& Roots() {
    static const std::vector<RootEntry> roots = [] {
        std::vector<RootEntry> made;
        for (const Root& each : kRoots) {
            RootEntry& entry = made.emplace_back(RootEntry{each.name, {}});
            for (const bool shadow : {false, true}) {
                if (Named(each.name, shadow) != &each)
                    continue;
                std::vector<const Root*> chain;
                for (const Root* above = &each; above; above = above->under ? Named(above->under, shadow) : nullptr)
                    chain.push_back(above);
                RootKey joined{HiveHandle(chain.back()->hive), {}};
                const auto append = [&](const std::wstring& name) {
                    if (!name.empty())
                        joined.key.append(joined.key.empty() ? L"" : L"\\").append(name);
                };
                for (auto above = chain.rbegin(); above != chain.rend(); ++above)
                    append(SplitNames(OString((*above)->key).View(), append));
                joined.named = joined.key.find(L"[PRINTER]") != std::wstring::npos;
                entry.keys[shadow] = std::move(joined);
            }
        }
        return made;
    }();
    return roots;
}

// Every read of a setting looks for its root, so names of another length aren't compared at all.
const RootKey* FindRoot(const OString& path, bool shadow) {
    const std::wstring_view name = path.View().substr(0, path.Find(L':') + 1);
    for (const RootEntry& root : Roots()) {
        const int length = root.name.GetLength();
        if (root.keys[shadow] && name.size() == static_cast<size_t>(length) &&
            CompareStringOrdinal(name.data(), length, root.name.c_str(), length, TRUE) == CSTR_EQUAL)
            return &*root.keys[shadow];
    }
    return nullptr;
}

}  // namespace

OString TidyKeyPath(const OString& path) {
    std::wstring tidy;
    const auto append = [&](std::wstring& name) {
        std::ranges::replace(name, L'\\', L',');
        if (name.empty())
            return;
        ReplaceAll(name, L"/", L"//");
        tidy.append(tidy.empty() ? L"" : L"/").append(name);
    };
    std::wstring last = SplitNames(path.View(), append);
    append(last);
    return OString(std::move(tidy));
}

OString SubKeyPath(const OString& key, const OString& name) {
    const bool separated = key.EndsWith("/") || key.Find(L':') == key.GetLength() - 1;
    return key + (separated ? "" : "/") + name;
}

OString ORegistry::EscapeName(OString name) {
    name.Replace("/", "//");
    return name;
}

ORegistry::Location ORegistry::Resolve(const OString& path, Naming naming) const {
    const RootKey* root = FindRoot(path, shadow);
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
    const RootKey& rootKey = *root;
    if (rootKey.named && (rootKey.hive == HKEY_LOCAL_MACHINE ? foreignMachineKeys : foreignUserKeys))
        return {};
    location.hive = rootKey.hive;
    // Every read of a setting resolves its path, so the key's name is made in one buffer.
    std::wstring key;
    key.reserve(rootKey.key.size() + printerKey.size() + keys.size() + 1);
    key = rootKey.key;
    if (rootKey.named)
        ReplaceAll(key, L"[PRINTER]", printerKey);

    // Without a separator, a value is named by the last name.
    std::wstring next = SplitNames(keys, [&](std::wstring& name) { append(key, name); });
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

OString PrinterKeyName(const OString& printerName) {
    // As Resolve names it, which makes it in the buffer of the whole path.
    std::wstring key(printerName.View());
    std::ranges::replace(key, L'\\', L',');
    return OString(std::move(key));
}

PrintersKey PrintersKeyOf(bool user) {
    // Every printer's own roots lie below it: its local settings in the computer's hive, its settings in the user's.
    const RootKey& root = *FindRoot(user ? "UserSettings:" : "LOCAL:", false);
    const size_t printer = root.key.find(L"\\[PRINTER]");
    return {root.hive, OString(root.key.substr(0, printer))};
}
