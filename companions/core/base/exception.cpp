#include "core/base/exception.h"

#include "core/base/win32.h"

#include <algorithm>

OException::OException(const OString& message, unsigned long errorCode)
    : std::runtime_error(message.ToUTF8()), errorCode(errorCode) {}

OException::~OException() = default;

OException OException::FromLastError(const OString& message, const OString& subject) {
    const DWORD code = GetLastError();
    return OException(message + ": " + SystemText(code, subject), code);
}

OString OException::SystemText(unsigned long code, const OString& subject) {
    constexpr int kMaxDescription = 512;
    // A description has at most these blanks, %1 to %9.
    constexpr int kBlanks = 9;
    DWORD_PTR inserts[kBlanks];
    std::ranges::fill(inserts, reinterpret_cast<DWORD_PTR>(subject.c_str()));
    OString description;
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, code, 0,
                   description.GetBuffer(kMaxDescription), kMaxDescription, reinterpret_cast<va_list*>(inserts));
    return description.Trim();
}

OStdException::~OStdException() = default;

void OExceptionHandler::Report(const char* text) noexcept {
    try {
        const OString entry = OString(name) + ": " + OString::FromUTF8(text);
        OutputDebugStringW(entry + "\n");
        if (report & kReportToEventLog)
            (log ? log : OEventLog::NewOEventLog("Corvane Driver Core V3"))->LogErrorEvent(entry);
    } catch (const std::exception&) {
        // No memory even for the report: the debugger gets the bare words.
        OutputDebugStringA(name);
        OutputDebugStringA(text);
    }
}
