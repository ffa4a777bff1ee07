#include "support/process_usage.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <thread>

Usage UsageOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    FILETIME created, exited, kernel, user;
    EXPECT_TRUE(GetProcessMemoryInfo(process, &counters, sizeof counters) &&
                GetProcessTimes(process, &created, &exited, &kernel, &user));
    const auto milliseconds = [](const FILETIME& time) {
        return static_cast<int64_t>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart / 10000);
    };
    return {static_cast<int64_t>(counters.PagefileUsage), milliseconds(kernel) + milliseconds(user)};
}

int64_t MostHeldWhile(HANDLE process, const std::function<void()>& work) {
    std::atomic<bool> done = false;
    int64_t most = 0;
    std::thread watcher([&] {
        while (!done) {
            most = std::max(most, UsageOf(process).bytes);
            Sleep(1);
        }
    });
    work();
    done = true;
    watcher.join();
    return std::max(most, UsageOf(process).bytes);
}
