/*
 * Answers what a printer model allows for its upkeep: who counts its pages, how far the cleaning
 * settings may go, and what its clock can print. The answers are worked out afresh from the
 * model's description and limits on each call. The count since the last cleaning isn't held here
 * but in an odometer found by the printer's name.
 */
#include "core/base/math_utility.h"
#include "core/printer/clock_capabilities.h"
#include "core/printer/printer_cleaning.h"
#include "core/printer/printer_model.h"

using namespace UsageCountSourceNS;

std::vector<UsageCountSource> PrinterModel::GetUsageDataSources() const {
    std::vector<UsageCountSource> sources;
    for (const long source : Numbers("UsageDataSources")) {
        // Other numbers in the description are dropped, so the cast yields only these two sources.
        // The description's order is kept, and its first entry becomes the default.
        if (source == kPrinter || source == kDriver)
            sources.push_back(static_cast<UsageCountSource>(source));
    }
    return sources;
}

UsageCountSource PrinterModel::GetDefaultUsageDataSource(bool counting) const {
    const std::vector<UsageCountSource> sources = GetUsageDataSources();
    // Without counting there is no source at all; with it, a model that names none falls back to
    // the driver.
    return !counting ? kNone : sources.empty() ? kDriver : sources.front();
}

void PrinterModel::TakeCleaningSettings(PrinterCleaningSettings& settings) const {
    settings.SetCleaningReminderCount(MathUtility::FitRangeS(
        settings.GetCleaningReminderCount(), GetCleaningReminderCountMinimum(), GetCleaningReminderCountMaximum()));
    if (!SupportsCleaningBlock())
        settings.SetCleaningBlockEnabled(false);
}

void PrinterModel::ResetCleaningCount() const {
    PrinterOdometer(GetPrinterName()).MarkCleaned();
}

std::optional<UTClockCapabilities> PrinterModel::GetClockCapabilities() const {
    const UTClockCapabilities clock{static_cast<unsigned long>(Number("ClockDateFlags")),
                                    static_cast<unsigned long>(Number("ClockTimeFlags"))};
    // A clock without date and time flags is the same as no clock.
    return clock.dateFlags || clock.timeFlags ? std::optional(clock) : std::nullopt;
}

void PrinterModel::GetClockTestFormatData(ClockTestFormatData& data) const {
    constexpr int kMarginsPerInch = 8;
    // An eighth of an inch in dots, rounded down: 300 dots per inch give 37.
    const long margin = GetXResolution() / kMarginsPerInch;
    const OString typeface = Text("ClockTestTypeface");
    data = {typeface, Number("ClockTestPoints"), margin, margin, !typeface.IsEmpty()};
}
