#include "comm/monitor/status_response.h"

#include "core/base/handles.h"
#include "core/printer/printer_cleaning.h"

namespace CommunicationLayer {

namespace {

// A warning that says less than an error beside it is left out.
constexpr std::pair<DWORD, DWORD> kWarningsCoveredByErrors[] = {{0x00020000, 0x00010001}, {0x00020001, 0x00010002}};

bool IsCovered(DWORD warning, const OTypedArray<unsigned long>& ordered) {
    return std::ranges::any_of(kWarningsCoveredByErrors,
                               [&](const auto& row) { return row.first == warning && ordered.Contains(row.second); });
}

void PutCounter(DWORD& fields, DWORD field, DWORD& target, DWORD value) {
    if (value == StatusResponse::INVALID_VALUE)
        return;
    target = value;
    fields |= field;
}

void PutText(DWORD& fields, DWORD field, STATUS_TEXT& target, const OString& value) {
    if (value.IsEmpty())
        return;
    constexpr size_t kLongest = sizeof target.text - 1;
    const size_t length = value.Narrow().copy(target.text, kLongest);
    target.text[length] = target.text[kLongest] = '\0';
    target.length = static_cast<DWORD>(length + 1);
    fields |= field;
}

}  // namespace

void StatusResponse::AddStatus(unsigned long code) {
    if (!codes.Contains(code))
        codes.Add(code);
}

void StatusResponse::SetCleaningStatusFromCount(PrinterCleaningSettings& settings) {
    const bool due = cardsPrintedAfterCleaning >= settings.GetCleaningReminderCount();
    AddStatus(due ? kStatusCleaningDue : kStatusCleaningNotDue);
}

void StatusResponse::SetCleaningStatusFromOdometer(PrinterCleaningSettings& settings, OString printerName) {
    UniquePrinter printer;
    if (!OpenPrinterW(printerName.GetBuffer(0), printer.put(), nullptr))
        return;
    const PrinterOdometer odometer(printer.get());
    cardsPrintedAfterCleaning = odometer.GetPagesSinceLastCleaning();
    if (cardsPrintedAfterCleaning >= settings.GetCleaningReminderCount())
        AddStatus(kStatusCleaningDue);
    else
        AddStatus(odometer.HasBeenCleaned() ? kStatusCleaningNotDue : kStatusNeverCleaned);
}

StatusResponse::Level StatusResponse::_GetStatusCodeLevel(unsigned long code) {
    static constexpr struct {
        DWORD mask;
        DWORD value;
        Level level;
    } kRules[] = {
        {0xFFFFFFFF, 5, Level::Error},
        {0xFFFFFFFF, 10, Level::Warning},
        {0xFFFFFFFF, 11, Level::Warning},
        {0xFFFFFFFF, 20, Level::Error},
        {0xFFFF0000, 0x00010000, Level::Error},
        {0xFFFF0000, 0x00020000, Level::Warning},
        {0x0F000000, 0x01000000, Level::Error},
        {0x0F000000, 0x02000000, Level::Warning},
        {0xFFFF0000, 0x10000000, Level::Error},
        {0xFFFF0000, 0x20010000, Level::Error},
        {0xFFFF0000, 0x20020000, Level::Warning},
    };
    for (const auto& rule : kRules) {
        if ((code & rule.mask) == rule.value)
            return rule.level;
    }
    return Level::Information;
}

void StatusResponse::_GetStatusCodes(OTypedArray<unsigned long>& ordered) const {
    if (codes.IsEmpty())
        return;
    unsigned long information = kStatusReady;
    for (const unsigned long code : codes) {
        if (_GetStatusCodeLevel(code) == Level::Error)
            ordered.Add(code);
        else if (_GetStatusCodeLevel(code) == Level::Information)
            information = code;
    }
    if (ordered.IsEmpty())
        ordered.Add(information);
    for (const unsigned long code : codes) {
        if (_GetStatusCodeLevel(code) == Level::Warning && !IsCovered(code, ordered))
            ordered.Add(code);
    }
}

template <class Record>
void StatusResponse::_FillCommonFields(Record& record, const OTypedArray<unsigned long>& ordered) const {
    record.fields = 0;
    if (!ordered.IsEmpty()) {
        record.primaryStatus = ordered[0];
        record.fields = kFieldPrimaryStatus;
    }
    PutCounter(record.fields, kFieldIOBufferSize, record.ioBufferSize, ioBufferSize);
    PutCounter(record.fields, kFieldIOBufferFree, record.ioBufferFree, ioBufferFree);
    PutCounter(record.fields, kFieldLabelsRemaining, record.labelsRemaining, labelsRemaining);
}

void StatusResponse::_FillStatusResponse1(STATUS_RESPONSE_1* record) const {
    OTypedArray<unsigned long> ordered;
    _GetStatusCodes(ordered);
    _FillCommonFields(*record, ordered);
}

void StatusResponse::_FillStatusResponse2(STATUS_RESPONSE_2* record) const {
    OTypedArray<unsigned long> ordered;
    _GetStatusCodes(ordered);
    _FillCommonFields(*record, ordered);
    DWORD& fields = record->fields;
    for (int i = 0; i < std::ssize(record->furtherStatus) && ordered.IsValidIndex(i + 1); ++i) {
        record->furtherStatus[i] = ordered[i + 1];
        fields |= kFieldSecondStatus << i;
    }
    if (IsStatusNeededForCardsPrintedAfterCleaning())
        PutCounter(fields, kFieldCardsAfterCleaning, record->cardsPrintedAfterCleaning, cardsPrintedAfterCleaning);
    if (IsStatusNeededForCardsPrintedBeforeHalt())
        PutCounter(fields, kFieldCardsBeforeHalt, record->cardsPrintedBeforeHalt, cardsPrintedBeforeHalt);
    PutCounter(fields, kFieldBatchCount, record->batchCount, batchCount);
    PutCounter(fields, kFieldTotalCount, record->totalCount, totalCount);
    PutText(fields, kFieldCustomMessage, record->customMessage, customMessage);
    PutText(fields, kFieldSelectedJob, record->selectedJob, selectedJob);
}

}  // namespace CommunicationLayer
