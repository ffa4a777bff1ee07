#pragma once

#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "core/base/event_log.h"
#include "core/base/ostring.h"

// A failure of the core library, with the Windows error code when there is one.
class CORE_API OException : public std::runtime_error {
public:
    explicit OException(const OString& message, unsigned long errorCode = 0);
    ~OException() override;
    // Adds the system's description of the thread's last error; `subject` fills its blanks ("Bad EXE format for %1").
    static OException FromLastError(const OString& message, const OString& subject = "it");
    // The system's description of an error code, trimmed, with `subject` in its blanks.
    static OString SystemText(unsigned long code, const OString& subject = "it");

    OString GetText() const { return OString::FromUTF8(what()); }
    unsigned long GetErrorCode() const { return errorCode; }

private:
    unsigned long errorCode;
};

// The base of the driver's own standard exceptions. It owns a copy of its message.
class CORE_API OStdException : public std::runtime_error {
public:
    explicit OStdException(const char* message = "") : std::runtime_error(message ? message : "") {}
    ~OStdException() override;
};

// Reports an exception caught at an entry point, under that entry point's name.
class CORE_API OExceptionHandler {
public:
    static constexpr int kReportToEventLog = 2;

    explicit OExceptionHandler(const char* name, int report = kReportToEventLog) : name(name), report(report) {}

    // Without a log of the caller's, entries go to the core library's event source.
    void SetEventLog(std::shared_ptr<OEventLog> eventLog) { log = std::move(eventLog); }
    void UnSetEventLog() { log.reset(); }

    void Handle(const OException& exception) noexcept { Report(exception.what()); }
    void OutOfMemory() noexcept { Report("Out of memory"); }
    void HandleStandardException(const std::exception& exception) noexcept { Report(exception.what()); }

private:
    void Report(const char* text) noexcept;

    const char* name;
    int report;
    std::shared_ptr<OEventLog> log;
};

// Runs `body` at an entry point that no exception may cross. One that comes out of it is reported under `name`, and
// the result is then `failure`.
template <class Result, class Body>
std::invoke_result_t<Body> ExceptionBoundary(const char* name, Result failure, Body&& body) {
    try {
        return body();
    } catch (const OException& exception) {
        OExceptionHandler(name).Handle(exception);
    } catch (const std::bad_alloc&) {
        OExceptionHandler(name).OutOfMemory();
    } catch (const std::exception& exception) {
        OExceptionHandler(name).HandleStandardException(exception);
    }
    return static_cast<std::invoke_result_t<Body>>(failure);
}

// The same, where failure gives zero, false, null or nothing.
template <class Body>
std::invoke_result_t<Body> ExceptionBoundary(const char* name, Body&& body) {
    if constexpr (std::is_void_v<std::invoke_result_t<Body>>)
        ExceptionBoundary(name, 0, body);
    else
        return ExceptionBoundary(name, std::invoke_result_t<Body>(), body);
}
