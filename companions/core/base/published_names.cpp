#include "core/base/published_names.h"

#include <bcrypt.h>
#include <sddl.h>

#include "core/base/exception.h"
#include "core/base/handles.h"

namespace {

// Users may read what is published, but only the system and administrators may change it.
constexpr const wchar_t* kPublishedPermissions = L"D:P(A;CI;KA;;;SY)(A;CI;KA;;;BA)(A;CI;KR;;;AU)";

}  // namespace

bool IsSystemOrAdministrator() {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size) &&
        CheckTokenMembership(nullptr, sid, &member) && member)
        return true;
    UniqueHandle token;
    BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()) &&
           GetTokenInformation(token.get(), TokenUser, user, sizeof user, &size) &&
           IsWellKnownSid(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, WinLocalSystemSid);
}

OString PublishedName(const OString& value) {
    wchar_t text[MAX_PATH]{};
    DWORD size = sizeof text - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kPublishedNamesKey, value, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return {};
    return OString(text);
}

bool PublishName(const OString& value, const OString& name) {
    UniqueLocal<void> descriptor;
    if (!IsSystemOrAdministrator() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                                          kPublishedPermissions, SDDL_REVISION_1, descriptor.put(), nullptr))
        return false;
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    UniqueKey key;
    return RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPublishedNamesKey, 0, nullptr, 0, KEY_SET_VALUE, &security, key.put(),
                           nullptr) == ERROR_SUCCESS &&
           RegSetValueExW(key.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                          static_cast<DWORD>((name.GetLength() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

OString UnforeseeableSuffix() {
    uint64_t suffix = 0;
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&suffix), sizeof suffix,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw OException("Could not draw a name that nobody can foresee");
    wchar_t hex[17];
    swprintf(hex, std::size(hex), L"%016llx", static_cast<unsigned long long>(suffix));
    return OString(hex);
}
