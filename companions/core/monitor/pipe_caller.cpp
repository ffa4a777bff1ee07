/*
 * Identifies the process at the other end of a pipe by its tokens and answers what that account
 * may do. The factories collect tokens through AddToken, which keeps its own duplicates and
 * refuses a second account. The questions about rights then go to each token, and one refusal
 * decides; a caller without tokens is refused or gets the lowest level. For a pipe's client the
 * order matters: impersonate, take the thread's token, revert, and only then open the process.
 */
#include "core/monitor/pipe_caller.h"

#include <aclapi.h>
#include <sddl.h>

#include <exception>

#include "core/printer/printer_handle.h"
#include "core/printer/user_info.h"

namespace {

// Everyone prints; administrators and the system manage printers and documents.
constexpr const wchar_t* kUsualPrinterSecurity =
    L"O:SYG:SYD:(A;;0x20008;;;WD)(A;;0xF000C;;;SY)(A;;0xF000C;;;BA)(A;;0xF000C;;;PU)";

// Gives a copy that the caller owns, of the printer's descriptor or else of the usual one. It is
// null when even the usual text can't be converted, and May then refuses.
UniqueLocal<void> PrinterSecurity(const OString& printerName) {
    UniqueLocal<void> copy;
    PrinterHandle printer;
    ByteVector record;
    if (printer.Open(printerName, READ_CONTROL))
        record = ReadPrinterRecord(printer, 3);
    // A printer that didn't open leaves the record empty, so the size is checked before the cast.
    const auto* info =
        record.size() >= sizeof(PRINTER_INFO_3) ? reinterpret_cast<PRINTER_INFO_3*>(record.data()) : nullptr;
    LPWSTR text = nullptr;
    // The descriptor lies within `record`, which goes away on return; the trip through text makes
    // one that stands alone. Owner and group are asked for too, because AccessCheck rejects a
    // descriptor that lacks them.
    if (info && info->pSecurityDescriptor &&
        ConvertSecurityDescriptorToStringSecurityDescriptorW(
            info->pSecurityDescriptor, SDDL_REVISION_1,
            OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr)) {
        const UniqueLocal<wchar_t> owner(text);
        ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, copy.put(), nullptr);
    }
    if (!copy)
        ConvertStringSecurityDescriptorToSecurityDescriptorW(kUsualPrinterSecurity, SDDL_REVISION_1, copy.put(),
                                                             nullptr);
    return copy;
}

bool Grants(HANDLE token, PSECURITY_DESCRIPTOR descriptor, DWORD wanted) {
    // AccessCheck needs an impersonation token, which AddToken's duplicates are. Its return value
    // tells only that the check ran; `allowed` holds the verdict.
    GENERIC_MAPPING mapping{PRINTER_READ, PRINTER_WRITE, PRINTER_EXECUTE, PRINTER_ALL_ACCESS};
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges, granted = 0;
    BOOL allowed = FALSE;
    return AccessCheck(descriptor, token, wanted, &mapping, &privileges, &privilegesSize, &granted, &allowed) &&
           allowed;
}

bool IsMember(HANDLE token, WELL_KNOWN_SID_TYPE type) {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    // Only enabled groups count: an administrator's process that runs unelevated carries the group
    // for denial only, and is no member here.
    return CreateWellKnownSid(type, nullptr, sid, &size) && CheckTokenMembership(token, sid, &member) && member;
}

// Empty when the process or its token can't be opened; AddToken refuses the null handle that
// follows.
UniqueHandle ProcessToken(ULONG processId) {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    UniqueHandle token;
    if (!process || !OpenProcessToken(process.get(), TOKEN_QUERY | TOKEN_DUPLICATE, token.put()))
        token.reset();
    return token;
}

}  // namespace

PipeCaller::PipeCaller(std::vector<HANDLE> given) {
    // Tokens that can't be told, or that tell of two accounts, speak for nobody.
    if (!std::ranges::all_of(given, [&](HANDLE token) { return AddToken(token); }))
        tokens.clear();
}

// Every token of one caller speaks for one account; false for a token of another.
bool PipeCaller::AddToken(HANDLE token) {
    // Identification level is enough to check access and membership, but doesn't let this process
    // act as the account.
    UniqueHandle identification;
    if (!token || !DuplicateToken(token, SecurityIdentification, identification.put()))
        return false;
    BYTE information[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof information;
    LPWSTR text = nullptr;
    OString account;
    if (GetTokenInformation(token, TokenUser, information, size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(information)->User.Sid, &text)) {
        const UniqueLocal<wchar_t> owner(text);
        account = text;
    }
    // The first token sets the account and later ones must match it.
    if (!tokens.empty() && account != user)
        return false;
    user = account;
    tokens.push_back(std::move(identification));
    return true;
}

std::optional<PipeCaller> PipeCaller::ClientOf(HANDLE pipe) {
    ULONG processId = 0;
    if (!GetNamedPipeClientProcessId(pipe, &processId) || !ImpersonateNamedPipeClient(pipe))
        return std::nullopt;
    // A client that allows no more than being identified still gives its identity.
    UniqueHandle thread;
    // TRUE opens the token with this process's rights instead of the impersonated client's, which
    // wouldn't do at identification level.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY | TOKEN_DUPLICATE, TRUE, thread.put()))
        thread.reset();
    // A thread that stayed the client would serve the next one with the client's rights.
    if (!RevertToSelf())
        std::terminate();
    // Runs after the revert, so the process is opened with the server's own rights. Both handles
    // close at the end of this statement, and the caller lives on with its duplicates.
    return ClientOf(ProcessToken(processId).get(), thread.get());
}

std::optional<PipeCaller> PipeCaller::ClientOf(HANDLE processToken, HANDLE impersonationToken) {
    PipeCaller caller;
    // Two accounts that couldn't be read are both empty and so pass as equal in AddToken; the last
    // test turns them away.
    if (!caller.AddToken(processToken) || !caller.AddToken(impersonationToken) || caller.user.IsEmpty())
        return std::nullopt;
    return caller;
}

std::optional<PipeCaller> PipeCaller::OfProcess(ULONG processId) {
    PipeCaller process;
    return process.AddToken(ProcessToken(processId).get()) ? std::optional(std::move(process)) : std::nullopt;
}

std::optional<PipeCaller> PipeCaller::ClientProcessOf(HANDLE pipe) {
    ULONG processId = 0;
    return GetNamedPipeClientProcessId(pipe, &processId) ? OfProcess(processId) : std::nullopt;
}

std::optional<PipeCaller> PipeCaller::ServerOf(HANDLE pipe) {
    ULONG processId = 0;
    return GetNamedPipeServerProcessId(pipe, &processId) ? OfProcess(processId) : std::nullopt;
}

bool PipeCaller::May(Right right, const OString& printerName) const {
    const UniqueLocal<void> descriptor = PrinterSecurity(printerName);
    const DWORD wanted = right == Right::kAdminister ? PRINTER_ACCESS_ADMINISTER : PRINTER_ACCESS_USE;
    // The test for tokens is needed because all_of is true of an empty list. With two tokens, one
    // that may administer and one that may only print, kAdminister is refused.
    return descriptor && !tokens.empty() && std::ranges::all_of(tokens, [&](const UniqueHandle& token) {
               return Grants(token.get(), descriptor.get(), wanted);
           });
}

bool PipeCaller::IsTrusted() const {
    static constexpr WELL_KNOWN_SID_TYPE kTrusted[] = {WinLocalSystemSid, WinLocalServiceSid, WinNetworkServiceSid,
                                                       WinBuiltinAdministratorsSid};
    // Each token needs one of these memberships, though not the same one.
    return !tokens.empty() && std::ranges::all_of(tokens, [](const UniqueHandle& token) {
        return std::ranges::any_of(kTrusted, [&](WELL_KNOWN_SID_TYPE type) { return IsMember(token.get(), type); });
    });
}

int PipeCaller::AccessLevel() const {
    // Starts at the top so that each token can only lower the level.
    int level = tokens.empty() ? UserInfo::kGuest : UserInfo::kAdministrator;
    for (const UniqueHandle& token : tokens)
        level = std::min(level, UserInfo::AccessLevelOf(token.get()));
    return level;
}

bool PipeCaller::Owns(HANDLE object) const {
    // `owner` will point into `descriptor`, which therefore has to live until the last comparison.
    PSID owner = nullptr;
    UniqueLocal<void> descriptor;
    if (tokens.empty() ||
        GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        descriptor.put()) != ERROR_SUCCESS ||
        !owner)
        return false;
    BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE], given[sizeof(TOKEN_OWNER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    // One token will do, since all of them are of one account.
    const HANDLE token = tokens.front().get();
    // The second comparison matters for elevated administrators: what they make may belong to the
    // Administrators group, which is then their token's owner but not its user.
    return (GetTokenInformation(token, TokenUser, user, sizeof user, &size) &&
            EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user)->User.Sid)) ||
           (GetTokenInformation(token, TokenOwner, given, sizeof given, &size) &&
            EqualSid(owner, reinterpret_cast<TOKEN_OWNER*>(given)->Owner));
}
