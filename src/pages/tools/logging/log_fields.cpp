/*
 * Edits the fields of one log as rows of a list and saves them to its definition. Init turns each
 * field into a tab-separated row and keeps a snapshot in stored; after that, commands and dragging
 * change only the rows. GetFields reads the rows back for VerifyOkay, Apply and the checksum.
 * VerifyOkay has to run before Apply, because it records the log file that Apply deletes once the
 * new fields are saved.
 */
#include "pages/tools/logging/log_fields.h"

#include "core/base/crc32.h"
#include "core/base/ofile.h"
#include "frame/common_ids.h"
#include "pages/tools/logging/log_field_dialogs.h"
#include "pages/tools/logging/logging_ids.h"

namespace {

constexpr char kColumnWidths[] = "UserSettings:Edit Log Fields/Column Widths";
enum Column { kTitleColumn, kFieldColumn };
constexpr int kTitleWidth = 80, kFieldWidth = 200;
constexpr int kMostJobFields = 15, kMostPageFields = 11, kMostOtherFields = 10;
constexpr char kParametersStart[] = " (";

// The tab ends the title's cell. Title "No.", name "Pages" and parameters "x" give "No.", a tab
// and "Pages (x)"; without parameters the second cell is just "Pages".
OString RowOf(const logField& field) {
    return field.title + "\t" + field.name +
           (field.parameters.IsEmpty() ? OString() : kParametersStart + field.parameters + ")");
}

}  // namespace

void ppLoggingEdit_Fields::Init() {
    LogPage::Init();
    LoadPopupMenu(contextMenu, "*:TOOLS/LOGGING/LOG_FIELDS/CONTEXT");
    list.Bind(this, IDC_FIELDS_LIST);
    add.Bind(this, IDC_FIELDS_ADD);
    remove.Bind(this, IDC_FIELDS_REMOVE);

    list.MakeFullSelect();
    list.MakeSingleSelect();
    list.AddColumn(IDS_TITLE_NAME, kTitleWidth);
    list.AddColumn(IDS_FIELD_COLUMN, kFieldWidth);
    LoadColumnWidths(list, kColumnWidths);
    for (int index = 0; index < definition->GetLogFieldCount(); ++index)
        list.AddString(RowOf(definition->GetLogField(index)));
    // Taken from the rows and not from the definition, so that later comparisons have both sides
    // cut in the same way by GetFields.
    stored = GetFields();
}

ppLoggingEdit_Fields::Fields ppLoggingEdit_Fields::GetFields() const {
    Fields fields;
    for (int row = 0; row < list.GetCount(); ++row) {
        // The added " (" lets Find succeed for a field without parameters: "Pages" is searched as
        // "Pages (", found at 5, and Left(5) gives "Pages". "Pages (x)" gives the same name.
        const OString field = list.GetText(row, kFieldColumn) + kParametersStart;
        fields.names.Add(field.Left(field.Find(kParametersStart)));
        fields.titles.Add(list.GetText(row, kTitleColumn));
    }
    return fields;
}

bool ppLoggingEdit_Fields::CanAdd() const {
    return list.GetCount() < (definition->IsJobLog()    ? kMostJobFields
                              : definition->IsPageLog() ? kMostPageFields
                                                        : kMostOtherFields);
}

void ppLoggingEdit_Fields::Refresh(bool) {
    add.Enable(CanAdd());
    remove.Enable(CanRemove());
}

void ppLoggingEdit_Fields::UpdateMenu() {
    const int row = list.GetCurSel();
    contextMenu.EnableItem(IDM_FIELD_ADD, CanAdd());
    contextMenu.EnableItem(IDM_FIELD_RENAME, row >= 0);
    contextMenu.EnableItem(IDM_FIELD_REMOVE, CanRemove());
    for (const int command : {IDM_FIELD_TO_TOP, IDM_FIELD_UP})
        contextMenu.EnableItem(command, row > 0);
    for (const int command : {IDM_FIELD_DOWN, IDM_FIELD_TO_BOTTOM})
        contextMenu.EnableItem(command, row >= 0 && row < list.GetCount() - 1);
}

bool ppLoggingEdit_Fields::Command(WORD id, WORD code, long) {
    // Menu commands and button clicks both come with code 0. Other codes are turned into id 0,
    // which ends in the default case.
    switch (code == 0 ? id : 0) {
    case IDC_FIELDS_ADD:
    case IDM_FIELD_ADD:
        AddField();
        break;
    case IDC_FIELDS_REMOVE:
    case IDM_FIELD_REMOVE:
        // CanRemove also refuses the last remaining row, so a log keeps at least one field.
        if (CanRemove())
            list.DeleteString(list.GetCurSel());
        break;
    case IDM_FIELD_RENAME:
        RenameField();
        break;
    case IDM_FIELD_TO_TOP:
        MoveField(0);
        break;
    case IDM_FIELD_UP:
        // On the first row this passes -1, which MoveField ignores.
        MoveField(list.GetCurSel() - 1);
        break;
    case IDM_FIELD_DOWN:
        MoveField(list.GetCurSel() + 1);
        break;
    case IDM_FIELD_TO_BOTTOM:
        MoveField(list.GetCount() - 1);
        break;
    default:
        return kNoRefresh;
    }
    return kRefresh;
}

bool ppLoggingEdit_Fields::Notify(WORD id, UINT code, NMHDR*) {
    // Filling or enabling controls during a refresh can raise notifications; answering them would
    // ask for yet another refresh.
    if (id != IDC_FIELDS_LIST || IsRefreshing())
        return kNoRefresh;
    if (code == NM_RCLICK) {
        UpdateMenu();
        ShowContextMenu(contextMenu);
    } else if (code == NM_DBLCLK) {
        RenameField();
    } else if (code != LVN_ITEMCHANGED && code != UDragDropListView::kRowDropped) {
        return kNoRefresh;
    }
    return kRefresh;
}

void ppLoggingEdit_Fields::AddField() {
    // The dialog gets pointers to these objects, so they are declared before the loans and outlive
    // them.
    const Fields current = GetFields();
    logField field;
    const UserDataLoan result(*ui, kFieldListEntryData, &field);
    const UserDataLoan titles(*ui, kActiveTitlesData, &current.titles), names(*ui, kActiveNamesData, &current.names);
    if (DialogModal("*:TOOLS/^LOGGING/FIELD_NEW") != IDOK)
        return;

    // The user has agreed to replace a field of the same title.
    const int replaced = current.titles.Find(field.title, true);
    if (replaced >= 0)
        list.DeleteString(replaced);
    // A replacement goes back to the row just deleted, so the order of the fields stays as it was;
    // a new field goes to the end.
    list.SetCurSel(list.InsertString(replaced >= 0 ? replaced : list.GetCount(), RowOf(field)));
}

void ppLoggingEdit_Fields::RenameField() {
    const int row = list.GetCurSel();
    if (row < 0)
        return;
    OString title = list.GetText(row, kTitleColumn);
    const UserDataLoan loan(*ui, kFieldTitleData, &title);
    if (DialogModal("*:TOOLS/^LOGGING/FIELD_RENAME") == IDOK && !title.IsEmpty())
        list.ReplaceString(row, title, kTitleColumn);
}

void ppLoggingEdit_Fields::MoveField(int to) {
    const int from = list.GetCurSel();
    // The target is checked against the count before the deletion, so the last index appends:
    // moving A in A, B, C to 2 leaves B, C, then inserts at 2 and gives B, C, A.
    if (from < 0 || to < 0 || to >= list.GetCount())
        return;
    OStringArray cells;
    list.GetItemStrings(from, cells);
    list.DeleteString(from);
    list.SetCurSel(list.InsertString(to, cells.Join("\t")));
}

bool ppLoggingEdit_Fields::VerifyOkay() {
    const OString file = definition->GetLogFilePath();
    // Fields that were changed back need no new file, so an earlier consent to delete it is
    // dropped.
    if (GetFields() == stored) {
        fileToDelete.Empty();
        return true;
    }
    // Consent already given for this path isn't asked for again.
    if (file == fileToDelete || !OFile::Exists(file))
        return true;
    if (Message(IDS_FIELDS_DELETE_FILE, IDS_LOG_CAPTION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    fileToDelete = file;
    return true;
}

void ppLoggingEdit_Fields::Apply() {
    // Emptied first, so that one consent serves one Apply, even if the save fails.
    const OString file = std::exchange(fileToDelete, {});
    if (const Fields fields = GetFields(); fields != stored) {
        definition->AddFieldsFromUI(fields.names, fields.titles);
        // The old file goes only after the new fields are saved. On failure stored stays as it
        // was, and the rows still count as changed.
        if (SaveLog(*definition)) {
            stored = fields;
            // A deletion that fails because the file is already gone is not reported.
            if (!file.IsEmpty() && !OFile::Delete(file) && OFile::Exists(file))
                Message(FormatString(IDS_FIELDS_FILE_NOT_DELETED, {file}), IDS_LOG_CAPTION, MB_ICONERROR);
        }
    }
    SaveColumnWidths(list, kColumnWidths);
    prtpage::Apply();
}

unsigned long ppLoggingEdit_Fields::GetCurrentCRC32() const {
    const Fields fields = GetFields();
    return CRC32Of(fields.names, fields.titles);
}
