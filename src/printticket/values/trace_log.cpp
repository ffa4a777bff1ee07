#include "printticket/values/trace_log.h"

#include "core/base/handles.h"
#include "printticket/xml/xml_document.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace Corvane::PrintTicketLib {
namespace {

constexpr size_t kLongestHistory = 10'000;

std::atomic<bool> traceEnabled = false;
std::mutex logLock;  // guards everything below
std::deque<TraceRecord> recordHistory;
UniqueHandle logFile;
int owners = 0;

bool IsKept(TraceLevel level) {
    return traceEnabled && level > TraceLevel::Trace;
}

}  // namespace

TraceLog::TraceLog() {
    const std::lock_guard guard(logLock);
    ++owners;
}

TraceLog::~TraceLog() {
    const std::lock_guard guard(logLock);
    if (--owners == 0)
        logFile.reset();
}

void TraceLog::Enable(const XmlString& path) {
    const std::lock_guard guard(logLock);
    logFile.reset();
    if (!path.IsEmpty()) {
        logFile.reset(CreateFileW(path.GetWideString(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
    }
    traceEnabled = true;
}

bool TraceLog::IsEnabled() {
    return traceEnabled;
}

std::vector<TraceRecord> TraceLog::GetRecordHistory() {
    const std::lock_guard guard(logLock);
    return {recordHistory.begin(), recordHistory.end()};
}

void TraceLog::WriteTraceRecord(TraceLevel level, const XmlString& text) {
    if (!IsKept(level))
        return;
    const std::lock_guard guard(logLock);
    if (recordHistory.size() == kLongestHistory)
        recordHistory.pop_front();
    recordHistory.push_back({level, text});
    if (logFile) {
        const std::string line = FormatTraceRecord(recordHistory.back()).CreateNarrowStringCopy();
        DWORD written = 0;
        WriteFile(logFile.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
}

void TraceLog::LogDocument(const XmlDocument* document) {
    if (document && IsKept(TraceLevel::Trace))
        WriteTraceRecord(TraceLevel::Trace, document->ExportToString(false));
}

XmlString TraceLog::FormatTraceRecord(const TraceRecord& record) {
    return TraceLevelToString(record.level) + L": " + record.text + L"\r\n";
}

XmlString TraceLog::TraceLevelToString(TraceLevel level) {
    static constexpr const wchar_t* kNames[] = {L"Trace", L"Debug", L"Normal", L"Warning", L"High"};
    const auto index = static_cast<size_t>(level);
    return index < std::size(kNames) ? kNames[index] : L"Unknown";
}

}  // namespace Corvane::PrintTicketLib
