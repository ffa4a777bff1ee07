#pragma once

#include <functional>
#include <map>
#include <memory>

#include "core/base/ostring.h"

// Facts that go with every entry of a log. They are asked for when an entry is written.
class CORE_API OEventLogTagList {
public:
    static constexpr int kPrinterNameTag = 40;

    void SetTag(int tag, std::function<OString()> value) { tags[tag] = std::move(value); }

protected:
    std::map<int, std::function<OString()>> tags;
};

class CORE_API OEventLogBase : public OEventLogTagList {
public:
    static constexpr unsigned long kError = 0x80000000;
    static constexpr unsigned long kWarning = 0x40000000;
    static constexpr unsigned long kInformation = 0x20000000;
    static constexpr unsigned long kTrace = 0x10000000;
    static constexpr unsigned long kDefaultMask = kError | kWarning | kInformation;

    // Registers the driver's event sources with the Windows event log. It takes an administrator.
    static bool PopulateEventSourceRegKeys();
};

// Writes to the Windows application log. The DWORD "Global:Event Log Mask" enables further kinds of entry.
class CORE_API OEventLog : public OEventLogBase {
public:
    OEventLog(OString source, bool enabled, unsigned long mask);
    virtual ~OEventLog() = default;
    static std::shared_ptr<OEventLog> NewOEventLog(const OString& source, bool enabled = true,
                                                   unsigned long mask = kDefaultMask);

    bool IsLogEnabled(unsigned long kind) const { return (mask & kind) != 0; }

    // Each does nothing when its kind is not enabled.
    void LogEvent(unsigned long kind, const OString& text);
    void LogErrorEvent(const OString& text) { LogEvent(kError, text); }
    void LogWarningEvent(const OString& text) { LogEvent(kWarning, text); }

protected:
    virtual void Write(unsigned long kind, const OString& text);

private:
    OString source;
    unsigned long mask;
};
