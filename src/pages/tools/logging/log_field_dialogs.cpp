#include "pages/tools/logging/log_field_dialogs.h"

#include "frame/common_ids.h"
#include "pages/tools/logging/logging_ids.h"

namespace {

constexpr int kNameWidth = 100, kDescriptionWidth = 180;
constexpr int kLongestTitle = 255;

// The types of log that offer a field.
enum Offer { kJob = 0x1, kPage = 0x2, kEvent = 0x4, kUnknownType = 0x8, kAnyJobOrPage = kJob | kPage | kUnknownType };

constexpr struct {
    const char* name;
    const char* description;
    int offeredTo;
} kFields[] = {
    {"StartTime", "Start time", kAnyJobOrPage},
    {"EndTime", "End time", kJob | kUnknownType},
    {"SubmittedTime", "Submitted time", kAnyJobOrPage},
    {"PrinterName", "Printer name", kAnyJobOrPage},
    {"ModelName", "Printer model", kAnyJobOrPage},
    {"Port", "Port", kAnyJobOrPage},
    {"JobName", "Job name", kAnyJobOrPage},
    {"ClientName", "Client computer name", kAnyJobOrPage},
    {"UserName", "User name", kAnyJobOrPage},
    {"Size", "Size in bytes", kAnyJobOrPage},
    {"RecordFileName", "Printer code recording file", kAnyJobOrPage},
    {"PageCount", "Number of pages", kJob},
    {"Warnings", "Number of warnings per job", kJob},
    {"Errors", "Number of errors per job", kJob},
    {"Status", "Status", kJob},
    {"Type", "Event type", kEvent},
    {"Time", "Event time", kEvent},
    {"PrinterName", "Printer name", kEvent},
    {"UserName", "User name", kEvent},
    {"Port", "Port", kEvent},
    {"EventID", "Event identifier", kEvent},
    {"Description", "Event description", kEvent},
    {"Category", "Event category", kEvent},
    {"PageIndex", "Relative page index", kPage | kEvent},
};

Offer OfferFor(const Log& definition) {
    return definition.IsJobLog()                       ? kJob
           : definition.IsPageLog()                    ? kPage
           : definition.GetLogType() == Log::kEventLog ? kEvent
                                                       : kUnknownType;
}

// A title must survive as a cell of the list of fields.
void BindTitle(UEdit& title, UDialog* dialog) {
    title.Bind(dialog, IDC_FIELD_TITLE);
    title.LimitText(kLongestTitle);
    title.FilterRestricted("\t");
}

}  // namespace

void ppLoggingEdit_FieldNew::Init() {
    LogPage::Init();
    BindTitle(title, this);
    offered.Bind(this, IDC_FIELD_OFFERED);
    offered.MakeFullSelect();
    offered.MakeSingleSelect();
    offered.AddColumn(IDS_TYPE, kNameWidth);
    offered.AddColumn(IDS_DESCRIPTION, kDescriptionWidth);

    const OStringArray& inUse = *Required<OStringArray>(kActiveNamesData);
    for (const auto& [name, description, offeredTo] : kFields) {
        if ((offeredTo & OfferFor(*definition)) && !inUse.Contains(name, true))
            offered.AddString(OString(name) + "\t" + description);
    }
    offered.SetCurSel(0);
    Choose(0);
}

void ppLoggingEdit_FieldNew::Choose(int row) {
    chosenRow = row;
    title.SetText(offered.GetText(row));
}

bool ppLoggingEdit_FieldNew::Notify(WORD id, UINT code, NMHDR*) {
    if (id != IDC_FIELD_OFFERED || IsRefreshing())
        return kNoRefresh;
    const int row = offered.GetCurSel();
    if (code == LVN_ITEMCHANGED && row >= 0 && row != chosenRow) {
        Choose(row);
    } else if (code == NM_CLICK && row < 0) {
        offered.SetCurSel(chosenRow);
    } else if (code == NM_DBLCLK && row >= 0) {
        // A double click takes the field under its own name at once, without the question about titles.
        Choose(row);
        Apply();
        EndDialog(GetDialog(), IDOK);
    }
    return kNoRefresh;
}

bool ppLoggingEdit_FieldNew::VerifyOkay() {
    if (offered.GetCount() == 0)
        return Refuse(IDCANCEL, IDS_FIELD_NONE_LEFT, IDS_LOG_CAPTION);
    if (title.GetText().Trim().IsEmpty())
        return Refuse(IDC_FIELD_TITLE, IDS_FIELD_TITLE_EMPTY, IDS_LOG_CAPTION);
    return !Required<OStringArray>(kActiveTitlesData)->Contains(title.GetText()) ||
           Message(IDS_FIELD_TITLE_TAKEN, IDS_LOG_CAPTION, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

void ppLoggingEdit_FieldNew::Apply() {
    const OString name = offered.GetText(chosenRow);
    *Required<logField>(kFieldListEntryData) = {name, title.GetText(), Log::GetDefaultFieldParameters(name)};
}

void ppLoggingEdit_FieldRename::Init() {
    prtpage::Init();
    BindTitle(title, this);
    title.SetText(*Required<OString>(kFieldTitleData));
}

void ppLoggingEdit_FieldRename::Apply() {
    *Required<OString>(kFieldTitleData) = title.GetText();
}
