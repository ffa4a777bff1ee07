#pragma once

#include <cstdint>
#include <functional>

#include "core/base/win32.h"

// What a process holds of memory, and the processor time it has used, in ms.
struct Usage {
    int64_t bytes = 0;
    int64_t time = 0;

    Usage operator-(const Usage& before) const { return {bytes - before.bytes, time - before.time}; }
};

Usage UsageOf(HANDLE process);

inline constexpr int64_t kMiB = 1 << 20;

// The most memory that the process held while `work` ran, as often as it can be looked at.
int64_t MostHeldWhile(HANDLE process, const std::function<void()>& work);
