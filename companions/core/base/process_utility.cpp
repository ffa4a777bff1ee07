#include "core/base/process_utility.h"

#include "core/base/file_utility.h"
#include "core/base/handles.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

constexpr int kMaxLongPath = 32767;

// Null on failure. A null token stands for this process's own user.
UniqueHandle Start(HANDLE token, OString commandLine, int show) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION started{};
    wchar_t* line = commandLine.GetBuffer(0);
    const bool running =
        token ? CreateProcessAsUserW(token, nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                     &started)
              : CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started);
    if (!running)
        return {};
    const UniqueHandle thread(started.hThread);
    return UniqueHandle(started.hProcess);
}

}  // namespace

OString ProcessUtility::GetModuleName(HMODULE module) {
    // Most paths fit a short buffer, which spares making a long one at every call.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size() || path.size() == kMaxLongPath) {
            // A path cut at the longest buffer may end in the terminating zero.
            path.resize(wcsnlen(path.data(), std::min<size_t>(length, path.size())));
            return OString(std::move(path));
        }
        path.resize(std::min<size_t>(path.size() * 8, kMaxLongPath));
    }
}

OString ProcessUtility::GetCurrentProcessName() {
    return FileUtility::FilePart(GetModuleName(nullptr));
}

bool ProcessUtility::IsProcessElevated() {
    UniqueHandle token;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()) &&
           GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated;
}

OString ProcessUtility::QuoteArgument(const OString& argument, bool always) {
    if (!always && !argument.IsEmpty() && argument.FindOneOf(" \t\n\v\"") < 0)
        return argument;
    // Backslashes count double only in front of a quote, and the closing quote is one.
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'"')
            quoted.append(backslashes + 1, L'\\');
        backslashes = character == L'\\' ? backslashes + 1 : 0;
        quoted += character;
    }
    return quoted.append(backslashes, L'\\') + L'"';
}

OString ProcessUtility::BuildCommandLine(const OStringArray& words) {
    OStringArray quoted;
    for (const OString& word : words)
        quoted.Add(QuoteArgument(word));
    return quoted.Join(" ");
}

bool ProcessUtility::RunCommandLine(const OString& commandLine, int show, HANDLE* process) {
    UniqueHandle started = Start(nullptr, commandLine, show);
    const bool running = static_cast<bool>(started);
    if (process)
        *process = started.release();
    return running;
}

bool ProcessUtility::RunCommandLineAsCurrentUser(const OString& commandLine, int show) {
    UniqueHandle impersonation, primary;
    return OpenThreadToken(GetCurrentThread(), TOKEN_DUPLICATE, TRUE, impersonation.put()) &&
           DuplicateTokenEx(impersonation.get(), TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY, nullptr,
                            SecurityImpersonation, TokenPrimary, primary.put()) &&
           Start(primary.get(), commandLine, show);
}
