#pragma once

#include "core/base/ostring_array.h"
#include "core/base/win32.h"

namespace ProcessUtility {

// The module's full path; the program's for null.
CORE_API OString GetModuleName(HMODULE module);
// The program's file name, without its folder.
CORE_API OString GetCurrentProcessName();
CORE_API bool IsProcessElevated();
constexpr bool IsWin64() {
    return sizeof(void*) == 8;
}

// Quotes an argument, when it needs that, so that the started program reads back exactly this text.
CORE_API OString QuoteArgument(const OString& argument, bool always = false);
// The program, then its arguments: `BuildCommandLine({"notepad.exe", path})`.
CORE_API OString BuildCommandLine(const OStringArray& words);

// Starts a program and doesn't wait for it. `show` is an SW_ value. The caller closes `*process`.
CORE_API bool RunCommandLine(const OString& commandLine, int show = SW_SHOWNORMAL, HANDLE* process = nullptr);
// Starts it as the user whom this thread impersonates; false when there is none.
CORE_API bool RunCommandLineAsCurrentUser(const OString& commandLine, int show = SW_SHOWNORMAL);

}  // namespace ProcessUtility
