#pragma once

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

// Between the processes that use the same name. Throws OException when it can't be had.
class CORE_API OMutex : public OLock {
public:
    explicit OMutex(const OString& name = {});

    void Lock() override;
    void Unlock() override;

private:
    UniqueHandle mutex;
};

class [[nodiscard]] OAutoLock {
public:
    explicit OAutoLock(OLock& lock, bool startLocked = true) : lock(lock) {
        if (startLocked)
            Lock();
    }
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

private:
    OLock& lock;
    bool held = false;
};
