#pragma once

#include "comm/monitor/monitor_tables.h"
#include "configbase_api.h"
#include "core/base/containers.h"

class PrinterCleaningSettings;

namespace CommunicationLayer {

// What a plug-in makes of a printer's reply.
class CONFIGBASE_API StatusResponse {
public:
    // A counter that the printer doesn't report.
    static constexpr unsigned long INVALID_VALUE = 0xFFFFFFFF;

    // The mask has StatusField bits; 0 asks for the usual ones.
    explicit StatusResponse(unsigned long neededMask = 0)
        : neededMask(neededMask ? neededMask : kDefaultStatusFields) {}

    int GetCount() const { return codes.GetSize(); }
    void SetStatus(unsigned long code) { codes = {code}; }
    void AddStatus(unsigned long code);

    void SetIOBufferSize(unsigned long bytes) { ioBufferSize = bytes; }
    void SetIOBufferFree(unsigned long bytes) { ioBufferFree = bytes; }
    void SetLabelsRemaining(unsigned long count) { labelsRemaining = count; }
    void SetCardsPrintedAfterCleaning(unsigned long count) { cardsPrintedAfterCleaning = count; }
    void SetCardsPrintedBeforeHalt(unsigned long count) { cardsPrintedBeforeHalt = count; }
    unsigned long GetBatchCount() const { return batchCount; }
    void SetBatchCount(unsigned long count) { batchCount = count; }
    unsigned long GetTotalCount() const { return totalCount; }
    void SetTotalCount(unsigned long count) { totalCount = count; }
    unsigned long GetPrintCount() const { return printCount; }
    void SetPrintCount(unsigned long count) { printCount = count; }
    OString GetCustomPrinterStatusMessage() const { return customMessage; }
    void SetCustomPrinterStatusMessage(const OString& text) { customMessage = text; }
    OString GetCurrentSelectedJob() const { return selectedJob; }
    void SetCurrentSelectedJob(const OString& name) { selectedJob = name; }

    bool IsStatusNeededForCardsPrintedAfterCleaning() const { return IsStatusNeeded(kFieldCardsAfterCleaning); }
    bool IsStatusNeededForCardsPrintedBeforeHalt() const { return IsStatusNeeded(kFieldCardsBeforeHalt); }
    // Each adds the code that says whether cleaning is due: by the printer's count, or by the driver's.
    void SetCleaningStatusFromCount(PrinterCleaningSettings& settings);
    void SetCleaningStatusFromOdometer(PrinterCleaningSettings& settings, OString printerName);

    static bool IsErrorCode(unsigned long code) { return _GetStatusCodeLevel(code) == Level::Error; }

private:
    enum class Level { Information = 1, Error, Warning };

    friend struct StatusCallbacks;

    bool IsStatusNeeded(unsigned long fields) const { return (neededMask & fields) != 0; }
    static Level _GetStatusCodeLevel(unsigned long code);
    // The errors, or else one piece of information; then the warnings.
    void _GetStatusCodes(OTypedArray<unsigned long>& ordered) const;
    template <class Record>
    void _FillCommonFields(Record& record, const OTypedArray<unsigned long>& ordered) const;
    void _FillStatusResponse1(STATUS_RESPONSE_1* record) const;
    void _FillStatusResponse2(STATUS_RESPONSE_2* record) const;

    unsigned long neededMask;
    OTypedArray<unsigned long> codes;
    unsigned long ioBufferSize = INVALID_VALUE;
    unsigned long ioBufferFree = INVALID_VALUE;
    unsigned long labelsRemaining = INVALID_VALUE;
    unsigned long cardsPrintedAfterCleaning = INVALID_VALUE;
    unsigned long cardsPrintedBeforeHalt = INVALID_VALUE;
    OString customMessage;
    OString selectedJob;
    unsigned long totalCount = INVALID_VALUE;
    unsigned long batchCount = INVALID_VALUE;
    unsigned long printCount = INVALID_VALUE;
};

}  // namespace CommunicationLayer
