#include "core/registry/registry_read_scope.h"

#include <map>
#include <string>

#include "core/base/handles.h"
#include "core/base/ostring.h"

namespace {

// Key names compare without case, as the registry's do.
using KeptKeys = std::map<std::pair<HKEY, std::wstring>, UniqueKey>;

// Plain pointers, since a thread's objects with destructors aren't reliably destroyed when a library's thread ends.
thread_local int scopes = 0;
thread_local KeptKeys* kept = nullptr;

}  // namespace

RegistryReadScope::RegistryReadScope() {
    if (scopes++ == 0)
        kept = new KeptKeys;
}

RegistryReadScope::~RegistryReadScope() {
    if (--scopes == 0) {
        delete kept;
        kept = nullptr;
    }
}

void RegistryReadScope::Forget() {
    if (kept)
        kept->clear();
}

bool RegistryReadScope::Find(HKEY hive, const OString& path, HKEY& key) {
    if (!kept)
        return false;
    std::pair name(hive, std::wstring(OString(path).MakeLower().c_str()));
    if (const auto found = kept->find(name); found != kept->end()) {
        key = found->second.get();
        return true;
    }
    UniqueKey opened;
    const LSTATUS status = RegOpenKeyExW(hive, path, 0, KEY_READ, opened.put());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return false;
    key = opened.get();
    kept->emplace(std::move(name), std::move(opened));
    return true;
}
