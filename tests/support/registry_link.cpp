#include "support/registry_link.h"

#include "core/base/handles.h"
#include "core/registry/oregistry.h"

namespace {

constexpr const wchar_t* kLinkValue = L"SymbolicLinkValue";

bool IsLink(const OString& key) {
    UniqueKey opened;
    DWORD type = REG_NONE;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, opened.put()) ==
               ERROR_SUCCESS &&
           RegQueryValueExW(opened.get(), kLinkValue, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

}  // namespace

bool PlantRegistryLink(const OString& key, const OString& target) {
    if (IsLink(key))
        return true;
    OString path = key;
    path.Replace("\\", "/");
    ORegistry().Delete("LOCAL_MACHINE:" + path, true);
    UniqueKey link;
    const OString name = "\\REGISTRY\\MACHINE\\" + target;
    return RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                           KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, link.put(), nullptr) == ERROR_SUCCESS &&
           RegSetValueExW(link.get(), kLinkValue, 0, REG_LINK, reinterpret_cast<const BYTE*>(name.c_str()),
                          name.GetLength() * sizeof(wchar_t)) == ERROR_SUCCESS;
}
