#include "core/base/exception.h"

#include "core/base/win32.h"

OException::OException(const OString& message, unsigned long errorCode)
    : std::runtime_error(message.ToUTF8()), errorCode(errorCode) {}

OException::~OException() = default;

OException OException::FromLastError(const OString& message) {
    constexpr int kMaxDescription = 512;
    const DWORD code = GetLastError();
    OString description;
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                   description.GetBuffer(kMaxDescription), kMaxDescription, nullptr);
    return OException(message + ": " + description.Trim(), code);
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
