#include "core/base/locks.h"

#include <sddl.h>

#include <algorithm>

#include "core/base/exception.h"

namespace {

// Whoever may use the printers may take a printer's lock, but only the system and administrators may change who may,
// or take the lock away from everybody else.
constexpr const wchar_t* kSharedPermissions = L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100001;;;AU)";

// The tick count past which this thread's waits for a mutex give up, 0 for none.
thread_local ULONGLONG threadDeadline = 0;

DWORD MillisecondsUntil(ULONGLONG deadline) {
    if (deadline == 0)
        return INFINITE;
    const ULONGLONG now = GetTickCount64();
    return static_cast<DWORD>(std::min<ULONGLONG>(deadline - std::min(deadline, now), INFINITE - 1));
}

HANDLE CreateNamedMutex(const OString& name) {
    if (name.IsEmpty())
        return CreateMutexW(nullptr, FALSE, nullptr);
    UniqueLocal<void> descriptor;
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(kSharedPermissions, SDDL_REVISION_1, descriptor.put(),
                                                             nullptr))
        security.lpSecurityDescriptor = descriptor.get();
    if (const HANDLE mutex = CreateMutexW(&security, FALSE, name.c_str()))
        return mutex;
    // One that somebody else made may still be ours to take, if not to change.
    return OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
}

}  // namespace

OMutex::OMutex(const OString& name) : mutex(CreateNamedMutex(name)) {
    if (!mutex)
        throw OException::FromLastError("Could not create the lock " + name);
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
