#include "support/plain_user.h"

#include <aclapi.h>
#include <sddl.h>

#include <span>
#include <vector>

#include "core/monitor/pipe_caller.h"
#include "core/registry/oregistry.h"

namespace {

UniqueLocal<void> WellKnown(WELL_KNOWN_SID_TYPE type) {
    DWORD size = SECURITY_MAX_SID_SIZE;
    UniqueLocal<void> sid(LocalAlloc(LMEM_FIXED, size));
    if (!CreateWellKnownSid(type, nullptr, sid.get(), &size))
        sid.reset();
    return sid;
}

bool IsOrdinaryUsers(PSID sid) {
    return std::ranges::any_of(
        std::initializer_list{WinWorldSid, WinAuthenticatedUserSid, WinBuiltinUsersSid, WinInteractiveSid},
        [&](WELL_KNOWN_SID_TYPE type) { return IsWellKnownSid(sid, type); });
}

}  // namespace

UsersMay WhatUsersMay(const ORegistry& registry, const OString& key) {
    UniqueLocal<void> descriptor;
    BOOL present = FALSE, defaulted = FALSE;
    ACL* dacl = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(registry.GetKeySecurity(key), SDDL_REVISION_1,
                                                              descriptor.put(), nullptr) ||
        !GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted))
        return {};
    if (!present || !dacl)
        return {true, true, true};
    ACCESS_MASK granted = 0;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (GetAce(dacl, index, reinterpret_cast<void**>(&ace)) && ace->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            IsOrdinaryUsers(&ace->SidStart))
            granted |= ace->Mask;
    }
    return {(granted & (KEY_QUERY_VALUE | GENERIC_READ | GENERIC_ALL)) != 0,
            (granted & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE | GENERIC_WRITE | GENERIC_ALL)) != 0,
            (granted & (WRITE_DAC | WRITE_OWNER | GENERIC_ALL)) != 0};
}

namespace {

UniqueHandle TokenDenyingOnly(std::initializer_list<WELL_KNOWN_SID_TYPE> groups) {
    std::vector<UniqueLocal<void>> sids;
    std::vector<SID_AND_ATTRIBUTES> denyOnly;
    for (const WELL_KNOWN_SID_TYPE group : groups)
        denyOnly.push_back({sids.emplace_back(WellKnown(group)).get(), 0});
    UniqueHandle own, restricted;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, own.put()))
        CreateRestrictedToken(own.get(), 0, static_cast<DWORD>(denyOnly.size()), denyOnly.data(), 0, nullptr, 0,
                              nullptr, restricted.put());
    return restricted;
}

}  // namespace

UniqueHandle PlainUserToken() {
    return TokenDenyingOnly({WinBuiltinAdministratorsSid, WinBuiltinPowerUsersSid});
}

UniqueHandle UserWithoutPrinterRightsToken() {
    return TokenDenyingOnly({WinBuiltinAdministratorsSid, WinBuiltinPowerUsersSid, WinWorldSid});
}

OString OwnAccount() {
    UniqueHandle own;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, own.put());
    return PipeCaller({own.get()}).GetUser();
}

OString AccessListOf(HANDLE object) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return {};
    const UniqueLocal<void> owner(descriptor);
    LPWSTR text = nullptr;
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                              &text, nullptr))
        return {};
    const UniqueLocal<wchar_t> permissions(text);
    return OString(text);
}
