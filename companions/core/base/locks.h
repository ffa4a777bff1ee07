#pragma once

#include <memory>

#include "core/base/handles.h"
#include "core/base/ostring.h"

// A lock that its holder may take again.
class CORE_API OLock {
public:
    OLock() = default;
    OLock(const OLock&) = delete;
    OLock& operator=(const OLock&) = delete;
    virtual ~OLock() = default;

    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Between the threads of one process.
class CORE_API OCriticalSection : public OLock {
public:
    OCriticalSection() { InitializeCriticalSection(&section); }
    ~OCriticalSection() override { DeleteCriticalSection(&section); }

    void Lock() override { EnterCriticalSection(&section); }
    void Unlock() override { LeaveCriticalSection(&section); }

private:
    CRITICAL_SECTION section;
};

// Who shares a named lock, and so where its name lives.
enum class LockScope {
    // Every process of every user and session, the monitor's too. Only the system and administrators make such a
    // lock; everybody else opens the one that they made (or that the monitor made anew and published).
    kComputer,
    // Every process of the system and administrators, in any session, for what only they do: made as a computer's
    // lock is, but nobody else may open it, and so nobody else can hold it.
    kAdministrators,
    // Every process of this user, in any session; the user's own processes make it.
    kUser,
    // The processes of this session alone.
    kSession,
};

// The one place where a lock's name gets its namespace: `name` as the kernel knows it for `scope`.
CORE_API OString SharedObjectName(const OString& name, LockScope scope);

// Between the processes that use the same name, which any of them may take but only the system and administrators (or,
// for a user's lock, that user) may change. Throws OException when it can't be had: when a lock of the computer
// doesn't exist yet and this process may not make it, when somebody else made its name first, or when it is still held
// at the deadline of an OLockDeadline. Never a lock of this process's own instead.
class CORE_API OMutex : public OLock {
public:
    explicit OMutex(const OString& name = {}, LockScope scope = LockScope::kComputer);
    // For the monitor, which holds the computer's locks while it runs: where somebody else made `name` first, the lock
    // is made anew under a name that nobody can foresee, which is published where only the system and administrators
    // may write, so that every process takes that one from then on. Only the system and administrators claim, and only
    // a lock of the computer's or of the administrators'.
    static std::unique_ptr<OMutex> Claim(const OString& name, LockScope scope = LockScope::kComputer);

    void Lock() override;
    // False when another holder keeps it until the tick count `deadline` (0 for none), or the thread's deadline.
    bool LockUntil(ULONGLONG deadline);
    void Unlock() override;

private:
    explicit OMutex(UniqueHandle mutex);

    UniqueHandle mutex;
};

// While it lives, this thread waits for an OMutex no longer than the tick count `deadline` (0 for none), or an earlier
// one that an outer scope set: a lock that another process holds then delays its holder's caller by that much at most.
class CORE_API OLockDeadline {
public:
    explicit OLockDeadline(ULONGLONG deadline);
    OLockDeadline(const OLockDeadline&) = delete;
    OLockDeadline& operator=(const OLockDeadline&) = delete;
    ~OLockDeadline();

private:
    const ULONGLONG before;
};

class [[nodiscard]] OAutoLock {
public:
    explicit OAutoLock(OLock& lock, bool startLocked = true) : lock(lock) {
        if (startLocked)
            Lock();
    }
    // Waits no longer than the tick count `deadline` (0 for none); Held() tells whether it got the lock.
    OAutoLock(OMutex& mutex, ULONGLONG deadline) : lock(mutex), held(mutex.LockUntil(deadline)) {}
    OAutoLock(const OAutoLock&) = delete;
    OAutoLock& operator=(const OAutoLock&) = delete;
    ~OAutoLock() { Unlock(); }

    void Lock() {
        if (!held)
            lock.Lock();
        held = true;
    }

    void Unlock() {
        if (std::exchange(held, false))
            lock.Unlock();
    }
    bool Held() const { return held; }

private:
    OLock& lock;
    bool held = false;
};
