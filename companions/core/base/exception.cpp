#include "core/base/exception.h"

#include "core/base/handles.h"
#include "core/base/win32.h"

#include <cwctype>
#include <string>

OException::OException(const OString& message, unsigned long errorCode)
    : std::runtime_error(message.ToUTF8()), errorCode(errorCode) {}

OException::~OException() = default;

OException OException::FromLastError(const OString& message, const OString& subject) {
    const DWORD code = GetLastError();
    return OException(message + ": " + SystemText(code, subject), code);
}

OString OException::SystemText(unsigned long code, const OString& subject) {
    // The system's text as it stands, of whatever length, with its blanks filled here: FormatMessage's own filling
    // would read each insert as whatever type the text names ("%1!d!").
    UniqueLocal<wchar_t> text;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(text.put()), 0, nullptr);
    const std::wstring_view raw(text.get() ? text.get() : L"", text.get() ? length : 0);
    std::wstring filled;
    for (size_t at = 0; at < raw.size(); ++at) {
        // Only a plain string blank, %1 to %9, takes the subject; "%1!d!" and "%12" stay as they are.
        const bool blank = raw[at] == L'%' && at + 1 < raw.size() && raw[at + 1] >= L'1' && raw[at + 1] <= L'9' &&
                           (at + 2 == raw.size() || (raw[at + 2] != L'!' && !iswdigit(raw[at + 2])));
        if (blank) {
            filled.append(subject.View());
            ++at;
        } else {
            filled += raw[at];
        }
    }
    return OString(filled.c_str()).Trim();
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
