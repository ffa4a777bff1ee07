/*
 * Reads the emulated printer's status reply for the monitor and passes job data through unchanged.
 * GetStatusCommand supplies the question, IsQueryComplete tells when the answer has ended, and
 * InterpretResponse splits it with one pattern and spreads the groups over the status. The model
 * decides which of the counts are passed on. OnEndPage keeps the driver's own page count, one of
 * the two sources for the cleaning status.
 */
#include "family/plugins/sample_plug_ins.h"

#include "core/printer/printer_cleaning.h"
#include "core/printer/printer_model.h"
#include "family/emulator/emulated_printer.h"

namespace {

// In a reply whose fields are 0,2,40,7,JOB1 there are no faults, the batch count is 2, the total
// 40, the count since cleaning 7 and the job JOB1. The job may be empty. StatusGroup numbers the
// parentheses from left to right, so the two must change together.
constexpr const char* kStatusPattern = "\x02(\\d+),(\\d+),(\\d+),(\\d+),([^\x03]*)\x03";
enum StatusGroup { kFaultsGroup = 1, kBatchGroup, kTotalGroup, kSinceCleaningGroup, kJobGroup };

constexpr struct {
    EmulatedPrinter::Fault fault;
    SampleStatusCode code;
    const char* text;
} kFaults[] = {
    {EmulatedPrinter::kOutOfPaper, kStatusOutOfPaper, "Out of paper"},
    {EmulatedPrinter::kOutOfRibbon, kStatusOutOfRibbon, "Out of ribbon"},
    {EmulatedPrinter::kHeadOpen, kStatusHeadOpen, "Printhead open"},
    {EmulatedPrinter::kRibbonLow, kStatusRibbonLow, "Ribbon low"},
};

void AddFaults(CommunicationLayer::StatusResponse& status, unsigned long faults) {
    OStringArray texts;
    // Faults are separate bits, so several rows can apply at once; the table's order is the order
    // in the message, such as "Out of paper, Ribbon low".
    for (const auto& row : kFaults) {
        if (faults & row.fault) {
            status.AddStatus(row.code);
            texts.Add(row.text);
        }
    }
    // Last, so that it is the one piece of information that counts when nothing is wrong.
    status.AddStatus(kStatusReady);
    status.SetCustomPrinterStatusMessage(texts.IsEmpty() ? OString("Ready") : texts.Join(", "));
}

}  // namespace

void SampleStatusPlugIn::GetStatusCommand(QueryCommand& query) {
    query.SetString(EmulatedPrinter::kStatusCommand);
}

int SampleStatusPlugIn::IsQueryComplete(const QueryCommand&, const QueryResponse& response) {
    // A line feed ends the wait as well, so an answer without the frame gets as far as
    // InterpretResponse, which returns 0 for it.
    return response.IsLast(EmulatedPrinter::kStatusEnd) || response.IsLast('\n');
}

unsigned long SampleStatusPlugIn::InterpretResponse(const QueryCommand&, const QueryResponse& response,
                                                    StatusResponse& status) {
    OStringArray groups;
    if (!GetModel() || !response.MatchRegex(kStatusPattern, groups, 0))
        return 0;
    // Comes before AddFaults, so that the ready status stays last whatever the cleaning check
    // adds.
    if (status.IsStatusNeededForCardsPrintedAfterCleaning())
        AddCleaningStatus(status, groups[kSinceCleaningGroup].ToLong());
    AddFaults(status, groups[kFaultsGroup].ToLong());
    if (GetModel()->HasStatusBatchCount())
        status.SetBatchCount(groups[kBatchGroup].ToLong());
    if (GetModel()->HasStatusTotalCount())
        status.SetTotalCount(groups[kTotalGroup].ToLong());
    if (GetModel()->SupportsSelectedJob())
        status.SetCurrentSelectedJob(groups[kJobGroup]);
    // Takes the whole response as used, including whatever surrounds the matched part.
    return response.GetLength();
}

void SampleStatusPlugIn::AddCleaningStatus(StatusResponse& status, unsigned long printersCount) const {
    PrinterCleaningSettings settings;
    settings.Load(GetModel()->GetRegistry());
    if (settings.GetUsageDataSource() == UsageCountSourceNS::kDriver) {
        status.SetCleaningStatusFromOdometer(settings, GetPrinterName());
    } else if (settings.GetUsageDataSource() == UsageCountSourceNS::kPrinter) {
        // The count goes in first, because the next call is given just the settings and has to
        // find the count in the status.
        status.SetCardsPrintedAfterCleaning(printersCount);
        status.SetCleaningStatusFromCount(settings);
    }
}

void SampleStatusPlugIn::OnEndPage() {
    PrinterOdometer(GetPrinterName()).AddPage();
}

bool SampleDataPlugIn::Send(const unsigned char* data, unsigned long length, unsigned long* sent) {
    return Write(data, length, sent);
}

bool SampleDataPlugIn::Receive(unsigned char* buffer, unsigned long size, unsigned long* received) {
    return Read(buffer, size, received);
}

bool SampleDataPlugIn::ProtocolRequired() const {
    return GetModel() && GetModel()->Flag("RequiresProtocol");
}
