#pragma once

#include <optional>
#include <string>

#include "core/base/win32.h"

// Sets an environment variable for the processes that are started while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const wchar_t* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* name;
    std::optional<std::wstring> before;
};

// Set in a child process that runs a test.
inline constexpr const wchar_t* kChildTestVariable = L"CORVANE_CHILD_TEST";

// Runs a disabled test of this program in a child process, with the given token or this process's own, and fails
// with its output.
void ExpectPassesInChild(const std::string& test, HANDLE token = nullptr);
