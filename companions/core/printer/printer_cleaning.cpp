/*
 * Keeps a printer's cleaning reminder settings and its count of pages since cleaning in that
 * printer's registry values. The settings live in memory between Load and Save, while the odometer
 * holds no count of its own and goes to the stored value on each call. Changes to the odometer are
 * made under the registry's mutex.
 */
#include "core/printer/printer_cleaning.h"

#include "core/printer/printer_info.h"

using namespace UsageCountSourceNS;

namespace {

constexpr const char* kRemindersEnabled = "Settings:Cleaning/Reminders Enabled";
constexpr const char* kBlockEnabled = "Settings:Cleaning/Block Enabled";
constexpr const char* kReminderFrequency = "Settings:Cleaning/Reminder Frequency";
constexpr const char* kReminderCount = "Settings:Cleaning/Reminder Count";
constexpr const char* kSource = "Settings:Cleaning/Usage Data Source";
constexpr const char* kPagesSinceCleaning = "LOCAL:Odometer/Pages Since Cleaning";
constexpr const char* kCleaned = "LOCAL:Odometer/Cleaned";

}  // namespace

// The fallbacks come from a fresh object, not from this one, so loading again doesn't carry over
// what was set before.
void PrinterCleaningSettings::Load(const PrinterRegistry& registry) {
    const PrinterCleaningSettings defaults;
    remindersEnabled = registry.GetBool(kRemindersEnabled, defaults.remindersEnabled);
    blockEnabled = registry.GetBool(kBlockEnabled, defaults.blockEnabled);
    reminderFrequency = registry.GetLong(kReminderFrequency, defaults.reminderFrequency);
    reminderCount = registry.GetDWORD(kReminderCount, defaults.reminderCount);
    const DWORD stored = registry.GetDWORD(kSource, defaults.source);
    // A stored number outside the enum, such as 3, becomes the default source instead of an enum
    // value with no name. The number is unsigned, so one upper bound is enough.
    source = stored <= kDriver ? static_cast<UsageCountSource>(stored) : defaults.source;
}

void PrinterCleaningSettings::Save(const PrinterRegistry& registry, bool onlyMissing) const {
    const std::pair<const char*, DWORD> values[] = {{kRemindersEnabled, remindersEnabled},
                                                    {kBlockEnabled, blockEnabled},
                                                    {kReminderFrequency, reminderFrequency},
                                                    {kReminderCount, reminderCount},
                                                    {kSource, source}};
    for (const auto& [path, value] : values) {
        if (!onlyMissing || !registry.ValueExists(path))
            registry.SetDWORD(path, value);
    }
}

// The handle serves only to find the name, by which the registry values are kept; the odometer
// doesn't hold on to it.
PrinterOdometer::PrinterOdometer(HANDLE printer) : PrinterOdometer(PrinterInfo(printer).GetPrinterName()) {}

unsigned long PrinterOdometer::GetPagesSinceLastCleaning() const {
    return registry.GetDWORD(kPagesSinceCleaning);
}

bool PrinterOdometer::HasBeenCleaned() const {
    return registry.GetBool(kCleaned);
}

void PrinterOdometer::AddPage() const {
    // Reading and writing must be one step: two callers that both read 41 would both store 42, and
    // a page would be lost.
    const OAutoLock lock(registry.GetMutex());
    registry.SetDWORD(kPagesSinceCleaning, GetPagesSinceLastCleaning() + 1);
}

void PrinterOdometer::MarkCleaned() const {
    // Under the same lock, an AddPage in progress can't write its old count plus one over the
    // zero.
    const OAutoLock lock(registry.GetMutex());
    registry.SetDWORD(kPagesSinceCleaning, 0);
    registry.SetBool(kCleaned, true);
}
