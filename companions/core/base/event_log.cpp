#include "core/base/event_log.h"

#include <vector>

#include "core/base/handles.h"
#include "core/base/ostring_array.h"
#include "core/registry/oregistry.h"

namespace {

CORVANE_CLOSER(EventSourceCloser, HANDLE, DeregisterEventSource(handle));

WORD EventType(unsigned long kind) {
    if (kind & OEventLog::kError)
        return EVENTLOG_ERROR_TYPE;
    return kind & OEventLog::kWarning ? EVENTLOG_WARNING_TYPE : EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

bool OEventLogBase::PopulateEventSourceRegKeys() {
    constexpr DWORD kTypes = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
    const OString sources = "LOCAL_MACHINE:System/CurrentControlSet/Services/EventLog/Application/";
    ORegistry registry;
    bool registered = true;
    for (const char* source : {"Corvane Print UI V3", "Corvane Network Policy V3", "Corvane Driver Core V3"})
        registered &= registry.SetDWORD(sources + source + "/TypesSupported", kTypes);
    return registered;
}

OEventLog::OEventLog(OString source, bool enabled, unsigned long mask)
    : source(std::move(source)), mask(enabled ? mask | ORegistry().GetDWORD("Global:Event Log Mask", 0) : 0) {}

std::shared_ptr<OEventLog> OEventLog::NewOEventLog(const OString& source, bool enabled, unsigned long mask) {
    return std::make_shared<OEventLog>(source, enabled, mask);
}

void OEventLog::LogEvent(unsigned long kind, const OString& text) {
    if (IsLogEnabled(kind))
        Write(kind, text);
}

void OEventLog::Write(unsigned long kind, const OString& text) {
    const UniqueResource<HANDLE, EventSourceCloser> log(RegisterEventSourceW(nullptr, source));
    if (!log)
        return;
    OStringArray strings{text};
    for (const auto& [tag, value] : tags)
        strings.Add(value());
    std::vector<const wchar_t*> pointers;
    for (const OString& string : strings)
        pointers.push_back(string.c_str());
    ReportEventW(log.get(), EventType(kind), 0, 0, nullptr, static_cast<WORD>(pointers.size()), 0, pointers.data(),
                 nullptr);
}
