#include "support/plain_user.h"

#include <sddl.h>

#include <span>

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

UniqueHandle PlainUserToken() {
    UniqueHandle own, plain;
    const UniqueLocal<void> administrators = WellKnown(WinBuiltinAdministratorsSid),
                            powerUsers = WellKnown(WinBuiltinPowerUsersSid);
    SID_AND_ATTRIBUTES denyOnly[] = {{administrators.get(), 0}, {powerUsers.get(), 0}};
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, own.put()))
        CreateRestrictedToken(own.get(), 0, std::size(denyOnly), denyOnly, 0, nullptr, 0, nullptr, plain.put());
    return plain;
}

OString OwnAccount() {
    UniqueHandle own;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, own.put());
    return PipeCaller({own.get()}).GetUser();
}
