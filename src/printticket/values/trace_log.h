#pragma once

#include "printticket/xml/xml_string.h"

#include <vector>

namespace Corvane::PrintTicketLib {

class XmlDocument;

enum class TraceLevel { Trace, Debug, Normal, Warning, High };

struct TraceRecord {
    TraceLevel level = TraceLevel::Debug;
    XmlString text;
};

// The process's diagnostic log of print-ticket requests, which is off unless someone enables it. Every component
// that may trace holds one of these objects, and the last of them closes the log file.
class CONFIGBASE_API TraceLog {
public:
    TraceLog();
    TraceLog(const TraceLog&) : TraceLog() {}
    TraceLog& operator=(const TraceLog&) { return *this; }
    ~TraceLog();

    // Records go to the history, and to the end of the file when one is named.
    static void Enable(const XmlString& path = XmlString());
    static bool IsEnabled();
    static std::vector<TraceRecord> GetRecordHistory();

    // Records of the level Trace are never kept.
    static void WriteTraceRecord(TraceLevel level, const XmlString& text);
    static void LogNormal(const char* text) { WriteTraceRecord(TraceLevel::Normal, text); }
    static void LogWarning(const char* text) { WriteTraceRecord(TraceLevel::Warning, text); }
    static void LogTrace(const char* text) { WriteTraceRecord(TraceLevel::Trace, text); }
    static void LogCapabilitiesSucceeded() { LogNormal("GetPrintCapabilities succeeded."); }
    static void LogDocument(const XmlDocument* document);

    static XmlString FormatTraceRecord(const TraceRecord& record);
    static XmlString TraceLevelToString(TraceLevel level);
};

}  // namespace Corvane::PrintTicketLib
