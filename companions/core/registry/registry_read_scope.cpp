#include "core/registry/registry_read_scope.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "core/base/handles.h"
#include "core/base/ostring.h"

namespace {

// Key names compare without case, as the registry's do, so they are kept in lower case. A name is looked for as it
// stands, and copied only to be kept.
using KeyName = std::pair<HKEY, std::wstring_view>;
struct KeyOrder {
    using is_transparent = void;
    static KeyName View(const KeyName& name) { return name; }
    static KeyName View(const std::pair<HKEY, std::wstring>& name) { return {name.first, name.second}; }
    template <class Left, class Right>
    bool operator()(const Left& left, const Right& right) const {
        return View(left) < View(right);
    }
};
using KeptKeys = std::map<std::pair<HKEY, std::wstring>, UniqueKey, KeyOrder>;
using KeptMade = std::map<std::pair<std::type_index, std::wstring>, std::shared_ptr<const void>>;
// The parents of missing keys, when nothing else is known of them.
using Parents = std::set<std::pair<HKEY, std::wstring>, KeyOrder>;
// Open keys whose subkeys were counted, and whether there were none: then every key below them is missing.
using Counted = std::map<std::pair<HKEY, std::wstring>, bool, KeyOrder>;

// Plain pointers, since a thread's objects with destructors aren't reliably destroyed when a library's thread ends.
thread_local int scopes = 0;
thread_local KeptKeys* kept = nullptr;
thread_local KeptMade* made = nullptr;
thread_local Parents* missedBelow = nullptr;
thread_local Counted* counted = nullptr;

}  // namespace

RegistryReadScope::RegistryReadScope() {
    if (scopes++ == 0) {
        kept = new KeptKeys;
        made = new KeptMade;
        missedBelow = new Parents;
        counted = new Counted;
    }
}

RegistryReadScope::~RegistryReadScope() {
    if (--scopes == 0) {
        delete std::exchange(counted, nullptr);
        delete std::exchange(missedBelow, nullptr);
        delete std::exchange(made, nullptr);
        delete std::exchange(kept, nullptr);
    }
}

void RegistryReadScope::Forget() {
    if (kept)
        kept->clear();
    if (missedBelow)
        missedBelow->clear();
    if (counted)
        counted->clear();
    ValuesChanged();
}

void RegistryReadScope::ValuesChanged() {
    if (made)
        made->clear();
}

std::shared_ptr<const void> RegistryReadScope::FindMade(const std::type_info& type, const std::wstring& name) {
    if (!made)
        return nullptr;
    const auto found = made->find({type, name});
    return found == made->end() ? nullptr : found->second;
}

void RegistryReadScope::KeepMade(const std::type_info& type, const std::wstring& name,
                                 std::shared_ptr<const void> thing) {
    if (made)
        made->insert_or_assign({type, name}, std::move(thing));
}

namespace {

std::wstring_view Parent(std::wstring_view path) {
    const size_t separator = path.rfind(L'\\');
    return separator == std::wstring_view::npos ? std::wstring_view() : path.substr(0, separator);
}

// Whether a key above this one is known to be missing, or to have no subkeys, which makes this one missing. The
// nearest key above that is open has its subkeys counted once: a printer's keys are often looked for side by side
// below one that has none.
bool IsBelowAMiss(HKEY hive, std::wstring_view path) {
    for (std::wstring_view above = Parent(path); !above.empty(); above = Parent(above)) {
        const auto found = kept->find(KeyName(hive, above));
        if (found == kept->end())
            continue;
        if (!found->second)
            return true;
        auto count = counted->find(KeyName(hive, above));
        if (count == counted->end()) {
            DWORD subkeys = 0;
            const bool none = RegQueryInfoKeyW(found->second.get(), nullptr, nullptr, nullptr, &subkeys, nullptr,
                                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
                              subkeys == 0;
            count = counted->emplace(std::pair(hive, std::wstring(above)), none).first;
        }
        return count->second;
    }
    return false;
}

// The key, opened once; null when it is missing. False when it couldn't be opened for another reason.
bool Keep(HKEY hive, std::wstring path, HKEY& key) {
    if (const auto found = kept->find(KeyName(hive, path)); found != kept->end()) {
        key = found->second.get();
        return true;
    }
    UniqueKey opened;
    if (!IsBelowAMiss(hive, path)) {
        const LSTATUS status = RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, opened.put());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return false;
    }
    key = opened.get();
    std::wstring parent(Parent(path));
    kept->emplace(std::pair(hive, std::move(path)), std::move(opened));
    // A printer's keys lie side by side below a few that are often missing altogether. When a second of them is
    // missing, finding which key above is missing spares looking for each of the others; a lone miss asks no more.
    if (key || parent.empty() || kept->contains(KeyName(hive, parent)))
        return true;
    if (missedBelow->insert(std::pair(hive, parent)).second)
        return true;
    HKEY above = nullptr;
    Keep(hive, std::move(parent), above);
    return true;
}

}  // namespace

bool RegistryReadScope::Find(HKEY hive, const OString& path, HKEY& key) {
    if (!kept)
        return false;
    std::wstring lowered(path.View());
    CharLowerBuffW(lowered.data(), static_cast<DWORD>(lowered.size()));
    return Keep(hive, std::move(lowered), key);
}

void RegistryReadScope::KeyChanged(HKEY hive, const OString& path) {
    ValuesChanged();
    if (!kept)
        return;
    std::wstring lowered(path.View());
    CharLowerBuffW(lowered.data(), static_cast<DWORD>(lowered.size()));
    const auto isAtOrBelow = [&](const std::wstring& name) {
        return name.starts_with(lowered) && (name.size() == lowered.size() || name[lowered.size()] == L'\\');
    };
    for (auto key = kept->lower_bound(KeyName(hive, lowered));
         key != kept->end() && key->first.first == hive && key->first.second.starts_with(lowered);)
        key = isAtOrBelow(key->first.second) ? kept->erase(key) : std::next(key);
    // Above it, misses and keys that another process deleted since they were opened, perhaps to make them anew.
    const auto answers = [](HKEY key) {
        return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr) == ERROR_SUCCESS;
    };
    for (std::wstring_view above = Parent(lowered); !above.empty(); above = Parent(above)) {
        if (const auto found = kept->find(KeyName(hive, above));
            found != kept->end() && (!found->second || !answers(found->second.get())))
            kept->erase(found);
    }
    std::erase_if(*missedBelow, [&](const auto& parent) {
        return parent.first == hive && (isAtOrBelow(parent.second) || lowered.starts_with(parent.second));
    });
    // A key made below one whose subkeys were counted makes the count wrong.
    std::erase_if(*counted, [&](const auto& count) {
        return count.first.first == hive &&
               (isAtOrBelow(count.first.second) || lowered.starts_with(count.first.second));
    });
}
