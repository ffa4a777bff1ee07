/*
 * Runs the option pages of a log's edit sheet. Controls write to the shared definition as soon as
 * the user changes them, and Apply saves that definition. The CSV and linear pages handle their
 * own controls and pass other commands to LogFilesPage. The event page works in a circle: a
 * changed box updates the filter, and Refresh sets the boxes from the filter.
 */
#include "pages/tools/logging/log_options.h"

#include "core/base/crc32.h"
#include "pages/tools/logging/logging_ids.h"

#include <bit>

namespace {

constexpr UChoice<unsigned long> kEvents[] = {
    {IDS_LOG_EVENT_DIAGNOSTICS, Log::kDiagnostics}, {IDS_LOG_EVENT_WARNINGS, Log::kWarnings},
    {IDS_LOG_EVENT_ERRORS, Log::kErrors},           {IDS_LOG_EVENT_JOB_STARTED, Log::kJobStarted},
    {IDS_LOG_EVENT_JOB_ENDED, Log::kJobEnded},      {IDS_LOG_EVENT_PAGE_STARTED, Log::kPageStarted},
    {IDS_LOG_EVENT_PAGE_ENDED, Log::kPageEnded},
};

// A list view keeps a row's check box as a state image, 1 for clear and 2 for checked. Ticking
// changes 0x1000 to 0x2000, whose difference 0x3000 lies in the mask; a mere selection change
// leaves those bits alone.
bool IsCheckChange(const NMLISTVIEW& change) {
    return (change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK);
}

}  // namespace

void ppLoggingEdit_OptionsCSV::Init() {
    // The base call sets definition, so it must come before the lines that read it.
    LogFilesPage::Init();
    headerRecord.Bind(this, IDC_LOG_HEADER_RECORD);
    headerRecord.SetCheck(definition->IncludeHeaderRecord());
}

bool ppLoggingEdit_OptionsCSV::Command(WORD id, WORD code, long control) {
    if (id != IDC_LOG_HEADER_RECORD || code != BN_CLICKED)
        return LogFilesPage::Command(id, code, control);
    definition->SetIncludeHeaderRecord(headerRecord.GetCheck());
    return kRefresh;
}

void ppLoggingEdit_OptionsCSV::Apply() {
    SaveLog(*definition);
    prtpage::Apply();
}

unsigned long ppLoggingEdit_OptionsCSV::GetCurrentCRC32() const {
    return CRC32Of(definition->GetLoggingDirectory(), definition->GetLogOrganization(),
                   definition->IncludeHeaderRecord());
}

void ppLoggingEdit_OptionsLinear::Init() {
    LogFilesPage::Init();
    padNames.Bind(this, IDC_LOG_PAD_NAMES);
    dataOffset.Bind(this, IDC_LOG_DATA_OFFSET);
    emptyFields.Bind(this, IDC_LOG_EMPTY_FIELDS);
    padNames.SetCheck(definition->PadName());
    emptyFields.SetCheck(definition->DisplayEmptyFields());
    ShowDataOffset();
}

// Without padding the box is blank and disabled, but the definition keeps its offset. An offset of
// 14 thus comes back when padding is switched on again.
void ppLoggingEdit_OptionsLinear::ShowDataOffset() {
    dataOffset.SetText(definition->PadName() ? OString::FromNumber(definition->GetDataOffset()) : OString());
    WM_Enable({IDC_LOG_DATA_OFFSET_LABEL, IDC_LOG_DATA_OFFSET}, definition->PadName());
}

bool ppLoggingEdit_OptionsLinear::Command(WORD id, WORD code, long control) {
    if (id == IDC_LOG_PAD_NAMES && code == BN_CLICKED) {
        // Must come before ShowDataOffset, which reads the new setting. Blanking the box raises
        // EN_UPDATE, and the PadName test below then keeps the blank text from being stored as the
        // offset.
        definition->SetPadName(padNames.GetCheck());
        ShowDataOffset();
    } else if (id == IDC_LOG_DATA_OFFSET && code == EN_UPDATE && definition->PadName()) {
        definition->SetDataOffset(dataOffset.GetInt());
    } else if (id == IDC_LOG_EMPTY_FIELDS && code == BN_CLICKED) {
        definition->SetDisplayEmptyFields(emptyFields.GetCheck());
    } else {
        return LogFilesPage::Command(id, code, control);
    }
    return kRefresh;
}

void ppLoggingEdit_OptionsLinear::Apply() {
    SaveLog(*definition);
    prtpage::Apply();
}

unsigned long ppLoggingEdit_OptionsLinear::GetCurrentCRC32() const {
    return CRC32Of(definition->GetLogFilePath(), definition->GetDataOffset(), definition->PadName(),
                   definition->DisplayEmptyFields());
}

void ppLoggingEdit_EventSelect::Init() {
    LogPage::Init();
    LoadPopupMenu(contextMenu, "*:TOOLS/LOGGING/EVENTS/CONTEXT");
    events.Bind(this, IDC_LOG_EVENTS);
    events.MakeCheckBoxes();
    events.AddColumn("");
    events.FitColumns({1});
    events.Fill(kEvents);
}

void ppLoggingEdit_EventSelect::Refresh(bool) {
    // Setting a box raises LVN_ITEMCHANGED; Notify ignores it during a refresh, so half-set boxes
    // are never read back into the filter.
    for (int row = 0; row < events.GetCount(); ++row)
        events.SetCheckState(row, definition->GetEventsFilter() & events.GetItemData(row));
}

// Joins the values of the checked rows into one filter; no checked row gives 0.
unsigned long ppLoggingEdit_EventSelect::GetCheckedEvents() const {
    unsigned long checked = 0;
    for (int row = 0; row < events.GetCount(); ++row)
        checked |= events.GetCheckState(row) ? events.GetItemData(row) : 0;
    return checked;
}

// A level of detail that is switched on brings the more important ones with it.
void ppLoggingEdit_EventSelect::ReadChecks(int changedRow) {
    // The notification comes after the change, so the boxes already include the new state of
    // changedRow.
    unsigned long filter = GetCheckedEvents();
    // This is 0 when the box was cleared, and then no other event is touched. Ticking only the
    // warnings gives a filter of warnings and errors, and the refresh ticks the second box.
    const unsigned long switchedOn = filter & events.GetItemData(changedRow);
    if (switchedOn == Log::kDiagnostics)
        filter = Log::kAllEvents;
    else if (switchedOn == Log::kWarnings)
        filter |= Log::kErrors;
    definition->SetEventsFilter(filter);
}

bool ppLoggingEdit_EventSelect::Notify(WORD id, UINT code, NMHDR* header) {
    if (id != IDC_LOG_EVENTS || IsRefreshing())
        return kNoRefresh;
    // The header is only read as NMLISTVIEW once the code is known to be LVN_ITEMCHANGED; other
    // notifications bring other structures.
    if (const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        code == LVN_ITEMCHANGED && IsCheckChange(*change)) {
        ReadChecks(change->iItem);
        return kRefresh;
    }
    if (code == NM_RCLICK) {
        const unsigned long checked = GetCheckedEvents();
        // Counts one bit for each checked row: three checked out of seven gives 3 < 7, so there is
        // still something to check.
        contextMenu.EnableItem(IDM_LOG_CHECK_ALL, std::popcount(checked) < events.GetCount());
        contextMenu.EnableItem(IDM_LOG_UNCHECK_ALL, checked != 0);
        ShowContextMenu(contextMenu);
    }
    return kNoRefresh;
}

bool ppLoggingEdit_EventSelect::Command(WORD id, WORD, long) {
    if (id != IDM_LOG_CHECK_ALL && id != IDM_LOG_UNCHECK_ALL)
        return kNoRefresh;
    // Only the filter changes here; the requested refresh sets the boxes.
    definition->SetEventsFilter(id == IDM_LOG_CHECK_ALL ? Log::kAllEvents : 0ul);
    return kRefresh;
}

void ppLoggingEdit_EventSelect::Apply() {
    SaveLog(*definition);
    prtpage::Apply();
}

unsigned long ppLoggingEdit_EventSelect::GetCurrentCRC32() const {
    return CRC32Of(definition->GetEventsFilter());
}
