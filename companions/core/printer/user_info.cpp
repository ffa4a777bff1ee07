#include "core/printer/user_info.h"

#include "core/base/byte_reader.h"
#include "core/base/handles.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr DWORD kNameCapacity = 260;

std::atomic<int> accessLimit = UserInfo::kAdministrator;

struct Account {
    OString name, domain;
};

Account LookUp(PSID sid) {
    wchar_t name[kNameCapacity], domain[kNameCapacity];
    DWORD nameSize = kNameCapacity, domainSize = kNameCapacity;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return {};
    return {name, domain};
}

ByteVector ReadToken(TOKEN_INFORMATION_CLASS kind) {
    UniqueHandle token;
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, token.put()) &&
        !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return {};
    DWORD size = 0;
    GetTokenInformation(token.get(), kind, nullptr, 0, &size);
    ByteVector information(size);
    if (!GetTokenInformation(token.get(), kind, information.data(), size, &size))
        return {};
    // Never a copy: the record points into itself.
    return information;
}

}  // namespace

int UserInfo::AccessLevelOf(HANDLE token) {
    if (IsInBuiltInGroup(DOMAIN_ALIAS_RID_ADMINS, token))
        return kAdministrator;
    if (IsInBuiltInGroup(DOMAIN_ALIAS_RID_POWER_USERS, token))
        return kPowerUser;
    return IsInBuiltInGroup(DOMAIN_ALIAS_RID_USERS, token) ? kUser : kGuest;
}

UserInfo::UserInfo() : accessLevel(std::min(AccessLevelOf(nullptr), accessLimit.load())) {
    if (const ByteVector user = ReadToken(TokenUser); !user.empty()) {
        const Account account = LookUp(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
        name = account.name;
        domain = account.domain;
    }
    wchar_t computerName[kNameCapacity];
    if (DWORD size = kNameCapacity; GetComputerNameW(computerName, &size))
        computer = computerName;
}

OStringArray UserInfo::GetGroups() const {
    OStringArray names;
    const ByteVector information = ReadToken(TokenGroups);
    if (information.empty())
        return names;
    const auto& groups = *reinterpret_cast<const TOKEN_GROUPS*>(information.data());
    for (const SID_AND_ATTRIBUTES& group : std::span(&groups.Groups[0], groups.GroupCount)) {
        if (const Account account = LookUp(group.Sid); !account.name.IsEmpty())
            names.Add(account.name);
    }
    return names;
}

bool UserInfo::IsInBuiltInGroup(unsigned long alias, HANDLE token) {
    SID_IDENTIFIER_AUTHORITY authority = {SECURITY_NT_AUTHORITY};
    PSID group = nullptr;
    if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, alias, 0, 0, 0, 0, 0, 0, &group))
        return false;
    const ScopeExit release([&] { FreeSid(group); });
    BOOL member = FALSE;
    return CheckTokenMembership(token, group, &member) && member;
}

void UserInfo::LimitAccessLevel(std::optional<int> level) {
    accessLimit = level.value_or(kAdministrator);
}
