#pragma once

#include "core/base/locks.h"

#include <atomic>
#include <map>
#include <memory>

// Handles are serial numbers, so one that was destroyed never comes to name a later context.
inline void* NewContextHandle() {
    static std::atomic<uintptr_t> last = 0;
    return reinterpret_cast<void*>(++last);
}

// A manager's contexts by their handles. The lock covers only the table: requests on different contexts run in
// parallel, and it is for the caller not to destroy a context that is in use.
template <class Context>
class ContextTable {
public:
    void* Add(std::unique_ptr<Context> context) {
        const OAutoLock guard(lock);
        return contexts.emplace(NewContextHandle(), std::move(context)).first->first;
    }

    Context* Find(void* handle) {
        const OAutoLock guard(lock);
        const auto found = contexts.find(handle);
        return found == contexts.end() ? nullptr : found->second.get();
    }

    std::unique_ptr<Context> Remove(void* handle) {
        const OAutoLock guard(lock);
        auto entry = contexts.extract(handle);
        return entry ? std::move(entry.mapped()) : nullptr;
    }

private:
    OCriticalSection lock;
    std::map<void*, std::unique_ptr<Context>> contexts;
};
