#include "core/registry/registry_read_scope.h"

#include <map>
#include <string>

#include "core/base/handles.h"
#include "core/base/ostring.h"

namespace {

struct KeptKeys {
    int scopes = 0;
    // Key names compare without case, as the registry's do.
    std::map<std::pair<HKEY, std::wstring>, UniqueKey> keys;
};

KeptKeys& ThreadKeys() {
    thread_local KeptKeys kept;
    return kept;
}

}  // namespace

RegistryReadScope::RegistryReadScope() {
    ++ThreadKeys().scopes;
}

RegistryReadScope::~RegistryReadScope() {
    KeptKeys& kept = ThreadKeys();
    if (--kept.scopes == 0)
        kept.keys.clear();
}

void RegistryReadScope::Forget() {
    ThreadKeys().keys.clear();
}

bool RegistryReadScope::Find(HKEY hive, const OString& path, HKEY& key) {
    KeptKeys& kept = ThreadKeys();
    if (kept.scopes == 0)
        return false;
    std::pair name(hive, std::wstring(OString(path).MakeLower().c_str()));
    if (const auto found = kept.keys.find(name); found != kept.keys.end()) {
        key = found->second.get();
        return true;
    }
    UniqueKey opened;
    const LSTATUS status = RegOpenKeyExW(hive, path, 0, KEY_READ, opened.put());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
        return false;
    key = opened.get();
    kept.keys.emplace(std::move(name), std::move(opened));
    return true;
}
