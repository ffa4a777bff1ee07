#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/base/handles.h"
#include "support/temp_folder.h"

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

// A manual event that a plain user's child process may open by its name, set and wait for.
UniqueHandle SharedEvent(const wchar_t* name);

// Set in a child process that runs a test.
inline constexpr const wchar_t* kChildTestVariable = L"CORVANE_CHILD_TEST";

// A disabled test of this program that runs in a child process, with the given token or this process's own; started
// from `program` when given, a copy of this program elsewhere.
class ChildTest {
public:
    explicit ChildTest(const std::string& test, HANDLE token = nullptr, const std::wstring& program = {});
    // Waits for the child to end, and fails with its output unless its test passed.
    void ExpectPassed();

private:
    std::unique_ptr<TempFolder> folder;
    UniqueHandle process;
};

void ExpectPassesInChild(const std::string& test, HANDLE token = nullptr);

// A folder that holds this program and the modules beside it, linked, so that a test may change the files that the
// library finds beside itself without touching those that other tests running at the same time read. The files named
// in `copied` are real copies, free to be rewritten.
class ProgramCopy {
public:
    explicit ProgramCopy(std::initializer_list<std::wstring> copied = {});
    std::wstring Program() const;
    OString Path(const OString& name) const { return folder.Path(name); }

private:
    TempFolder folder;
};
