#include "core/registry/registry_path.h"

#include "core/registry/oregistry.h"

#include <algorithm>
#include <string>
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

const Root* FindRoot(const OString& path, bool shadow) {
    const OString name = path.Left(path.Find(L':') + 1);
    if (shadow && name.EqualsNoCase(TextOf(kShadowRoot).name))
        return &kShadowRoot;
    const auto found =
        std::ranges::find_if(kRoots, [&](const Root& root) { return name.EqualsNoCase(TextOf(root).name); });
    return found == std::end(kRoots) ? nullptr : found;
}

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Puts the keys that lead to the root in front of `names`.
HKEY PrependRoot(const Root& root, bool shadow, OStringArray& names) {
    OStringArray all = TextOf(root).keys;
    all.Append(names);
    names = std::move(all);
    return root.under ? PrependRoot(*FindRoot(root.under, shadow), shadow, names) : HiveHandle(root.hive);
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
    const OString absolute = FindRoot(path, shadow) ? path : SubKeyPath(currentKey, path);
    const Root* root = FindRoot(absolute, shadow);
    if (!root)
        return {};

    Location location;
    OString keys = absolute.Mid(absolute.Find(L':') + 1);
    const int separator = naming == Naming::Value ? keys.Find(kValueSeparator) : -1;
    if (separator >= 0) {
        location.value = keys.Mid(separator + OString(kValueSeparator).GetLength());
        keys.Truncate(separator);
    }
    OStringArray names = SplitNames(keys.View());
    if (naming == Naming::Value && separator < 0) {
        location.value = names[names.GetSize() - 1];
        names.RemoveAt(names.GetSize() - 1);
    }
    location.hive = PrependRoot(*root, shadow, names);

    // Windows too writes commas for the backslashes of "\\server\printer".
    const OString printer = printerName.IsEmpty() ? "(No Printer)" + oem : printerName;
    std::wstring key;
    for (const OString& name : names) {
        std::wstring text(name.View());
        ReplaceAll(text, L"[PRINTER]", printer.View());
        std::ranges::replace(text, L'\\', L',');
        if (!text.empty())
            key.append(key.empty() ? L"" : L"\\").append(text);
    }
    location.key = OString(std::move(key));
    return location;
}

bool ORegistry::IsBelow(const OString& path, const OString& root) const {
    const Location inner = Resolve(path, Naming::Key), outer = Resolve(root, Naming::Key);
    return inner.hive && inner.hive == outer.hive &&
           (outer.key.IsEmpty() || (inner.key + "\\").StartsWithNoCase(outer.key + "\\"));
}
