#pragma once

#include "core/base/win32.h"
#include "core/registry/printer_registry.h"

namespace UsageCountSourceNS {
// Who counts the pages between two cleanings.
enum UsageCountSource { kNone = 0, kPrinter = 1, kDriver = 2 };
}  // namespace UsageCountSourceNS

class CORE_API PrinterCleaningSettings {
public:
    void Load(const PrinterRegistry& registry);
    // With `onlyMissing`, values that are already stored stay as they are.
    void Save(const PrinterRegistry& registry, bool onlyMissing = false) const;

    bool GetCleaningRemindersEnabled() const { return remindersEnabled; }
    void SetCleaningRemindersEnabled(bool enabled) { remindersEnabled = enabled; }
    bool IsCleaningBlockEnabled() const { return blockEnabled; }
    void SetCleaningBlockEnabled(bool enabled) { blockEnabled = enabled; }
    // Minutes between two reminders.
    long GetCleaningReminderFrequency() const { return reminderFrequency; }
    void SetCleaningReminderFrequency(long minutes) { reminderFrequency = minutes; }
    // The number of pages at which cleaning is due.
    unsigned long GetCleaningReminderCount() const { return reminderCount; }
    void SetCleaningReminderCount(unsigned long pages) { reminderCount = pages; }
    UsageCountSourceNS::UsageCountSource GetUsageDataSource() const { return source; }
    void SetUsageDataSource(UsageCountSourceNS::UsageCountSource value) { source = value; }

private:
    bool remindersEnabled = false;
    bool blockEnabled = false;
    long reminderFrequency = 60;
    unsigned long reminderCount = 1000;
    UsageCountSourceNS::UsageCountSource source = UsageCountSourceNS::kNone;
};

// The driver's own count of the pages that a printer has printed since it was cleaned. Changes are stored at once.
class CORE_API PrinterOdometer {
public:
    explicit PrinterOdometer(const OString& printerName) : registry(printerName) {}
    explicit PrinterOdometer(HANDLE printer);

    unsigned long GetPagesSinceLastCleaning() const;
    bool HasBeenCleaned() const;
    void AddPage() const;
    void MarkCleaned() const;

private:
    PrinterRegistry registry;
};
