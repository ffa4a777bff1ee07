#include "core/base/locks.h"

#include "core/base/exception.h"

OMutex::OMutex(const OString& name) : mutex(CreateMutexW(nullptr, FALSE, name.IsEmpty() ? nullptr : name.c_str())) {
    if (!mutex)
        throw OException::FromLastError("Could not create the lock " + name);
}

void OMutex::Lock() {
    // An abandoned mutex is ours all the same: its last holder has ended.
    if (WaitForSingleObject(mutex.get(), INFINITE) == WAIT_FAILED)
        throw OException::FromLastError("Could not take a lock");
}

void OMutex::Unlock() {
    ReleaseMutex(mutex.get());
}
