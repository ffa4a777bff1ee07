#include "core/base/locks.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>

#include "core/base/exception.h"
#include "core/base/published_names.h"

namespace {

// Whoever may use the printers may take a computer's lock and see who made it, but only the system and administrators
// may change who may, or take the lock away from everybody else. The administrators own it: nobody else can make an
// object that they own, which is how every process tells it from a lock that somebody made first to shut others out.
constexpr const wchar_t* kComputerPermissions = L"O:BAD:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00120001;;;AU)";
// The same for a lock of the administrators', which nobody else may even wait for.
constexpr const wchar_t* kAdministratorsPermissions = L"O:BAD:P(A;;GA;;;SY)(A;;GA;;;BA)";
// The same for a session's lock, which anybody of the session may make.
constexpr const wchar_t* kSessionPermissions = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00120001;;;AU)";
// What a process that didn't make a lock opens it for: waiting, letting go and reading who made it.
constexpr DWORD kOpenAccess = SYNCHRONIZE | MUTEX_MODIFY_STATE | READ_CONTROL;
// The published name of a computer's lock that the monitor made anew is "Lock:" and the lock's name.
constexpr const wchar_t* kPublishedPrefix = L"Lock:";
// A claim draws this many names at most; two that are taken already mean that something is very wrong.
constexpr int kMostDraws = 4;

// The tick count past which this thread's waits for a mutex give up, 0 for none.
thread_local ULONGLONG threadDeadline = 0;

DWORD MillisecondsUntil(ULONGLONG deadline) {
    if (deadline == 0)
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    return static_cast<DWORD>(std::min<ULONGLONG>(deadline - std::min(deadline, now), INFINITE - 1));
}

OString SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text))
        return {};
    const UniqueLocal<wchar_t> owner(text);
    return OString(text);
}

OString OwnAccount() {
    UniqueHandle token;
    BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()) ||
        !GetTokenInformation(token.get(), TokenUser, user, sizeof user, &size))
        throw OException::FromLastError("Could not tell this process's account");
    return SidText(reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
}

// Whether the lock was made by whom `scope` trusts with it: the system or the administrators, or for a user's lock,
// that user too.
bool IsMadeByItsOwn(HANDLE mutex, LockScope scope) {
    PSID owner = nullptr;
    UniqueLocal<void> descriptor;
    if (GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        descriptor.put()) != ERROR_SUCCESS ||
        !owner)
        return false;
    return IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
           (scope == LockScope::kUser && SidText(owner) == OwnAccount());
}

// Made with `permissions`, or opened as it is when it exists already and this process may not have it whole.
UniqueHandle MakeOrOpen(const OString& name, const OString& permissions) {
    UniqueLocal<void> descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(permissions, SDDL_REVISION_1, descriptor.put(), nullptr))
        throw OException::FromLastError("Could not describe who may take the lock " + name);
    SECURITY_ATTRIBUTES security{sizeof security, descriptor.get(), FALSE};
    if (UniqueHandle mutex(CreateMutexW(&security, FALSE, name)); mutex)
        return mutex;
    return UniqueHandle(OpenMutexW(kOpenAccess, FALSE, name));
}

[[noreturn]] void Squatted(const OString& name) {
    throw OException("The lock " + name + " was made by an account that may not share it with every user",
                     ERROR_ACCESS_DENIED);
}

const wchar_t* ComputerPermissions(LockScope scope) {
    return scope == LockScope::kAdministrators ? kAdministratorsPermissions : kComputerPermissions;
}

// The monitor's lock made anew, while it lives, goes before the usual one. The system and administrators make the
// usual one; everybody else only opens it, and makes nothing of their own in its place. Nobody else opens one of the
// administrators'.
UniqueHandle OpenComputerLock(const OString& name, LockScope scope) {
    if (scope == LockScope::kAdministrators && !IsSystemOrAdministrator())
        throw OException("Only the system and administrators may take the lock " + name, ERROR_ACCESS_DENIED);
    const OString usual = SharedObjectName(name, scope);
    if (const OString published = PublishedName(kPublishedPrefix + name); published.StartsWith(usual + ".")) {
        if (UniqueHandle mutex(OpenMutexW(kOpenAccess, FALSE, published));
            mutex && IsMadeByItsOwn(mutex.get(), LockScope::kComputer))
            return mutex;
    }
    UniqueHandle mutex = IsSystemOrAdministrator() ? MakeOrOpen(usual, ComputerPermissions(scope))
                                                   : UniqueHandle(OpenMutexW(kOpenAccess, FALSE, usual));
    if (!mutex && GetLastError() == ERROR_FILE_NOT_FOUND)
        throw OException("The lock " + name + " that every user shares isn't there: the port monitor makes it",
                         ERROR_FILE_NOT_FOUND);
    if (!mutex || !IsMadeByItsOwn(mutex.get(), LockScope::kComputer))
        Squatted(name);
    return mutex;
}

UniqueHandle OpenLock(const OString& name, LockScope scope) {
    if (name.IsEmpty())
        return UniqueHandle(CreateMutexW(nullptr, FALSE, nullptr));
    const OString full = SharedObjectName(name, scope);
    switch (scope) {
    case LockScope::kComputer:
    case LockScope::kAdministrators:
        return OpenComputerLock(name, scope);
    case LockScope::kUser: {
        const OString account = OwnAccount();
        UniqueHandle mutex =
            MakeOrOpen(full, "O:" + account + "D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00120001;;;" + account + ")");
        if (mutex && !IsMadeByItsOwn(mutex.get(), scope))
            Squatted(name);
        return mutex;
    }
    case LockScope::kSession:
        return MakeOrOpen(full, kSessionPermissions);
    }
    return {};
}

}  // namespace

OString SharedObjectName(const OString& name, LockScope scope) {
    switch (scope) {
    case LockScope::kComputer:
    case LockScope::kAdministrators:
        return "Global\\" + name;
    case LockScope::kUser:
        return "Global\\" + name + ":" + OwnAccount();
    case LockScope::kSession:
        return "Local\\" + name;
    }
    return name;
}

OMutex::OMutex(const OString& name, LockScope scope) : mutex(OpenLock(name, scope)) {
    if (!mutex)
        throw OException::FromLastError("Could not create the lock " + name);
}

OMutex::OMutex(UniqueHandle made) : mutex(std::move(made)) {}

std::unique_ptr<OMutex> OMutex::Claim(const OString& name, LockScope scope) {
    if (scope != LockScope::kComputer && scope != LockScope::kAdministrators)
        throw OException("Only a lock of the computer's is claimed: " + name, ERROR_INVALID_PARAMETER);
    try {
        return std::make_unique<OMutex>(name, scope);
    } catch (const OException& error) {
        if (error.GetErrorCode() != ERROR_ACCESS_DENIED || !IsSystemOrAdministrator())
            throw;
    }
    for (int draw = 0; draw < kMostDraws; ++draw) {
        const OString anew = SharedObjectName(name, scope) + "." + UnforeseeableSuffix();
        UniqueHandle mutex = MakeOrOpen(anew, ComputerPermissions(scope));
        if (mutex && GetLastError() != ERROR_ALREADY_EXISTS && IsMadeByItsOwn(mutex.get(), LockScope::kComputer)) {
            if (!PublishName(kPublishedPrefix + name, anew))
                throw OException::FromLastError("Could not publish the lock " + name);
            return std::unique_ptr<OMutex>(new OMutex(std::move(mutex)));
        }
    }
    throw OException("Could not make the lock " + name + " anew", ERROR_ACCESS_DENIED);
}

void OMutex::Lock() {
    if (!LockUntil(threadDeadline))
        throw OException("A lock stayed held until the caller's deadline", ERROR_TIMEOUT);
}

bool OMutex::LockUntil(ULONGLONG deadline) {
    const ULONGLONG end = deadline == 0         ? threadDeadline
                          : threadDeadline == 0 ? deadline
                                                : std::min(deadline, threadDeadline);
    // An abandoned mutex is ours all the same: its last holder has ended.
    switch (WaitForSingleObject(mutex.get(), MillisecondsUntil(end))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        return true;
    case WAIT_TIMEOUT:
        return false;
    default:
        throw OException::FromLastError("Could not take a lock");
    }
}

void OMutex::Unlock() {
    ReleaseMutex(mutex.get());
}

OLockDeadline::OLockDeadline(ULONGLONG deadline) : before(threadDeadline) {
    if (deadline != 0)
        threadDeadline = before == 0 ? deadline : std::min(before, deadline);
}

OLockDeadline::~OLockDeadline() {
    threadDeadline = before;
}
