/*
 * Shows the log definitions stored in the registry and runs commands on the selected one. The list
 * holds only text: RunOnSelectedLog takes the name from the selected row and loads a fresh Log,
 * which is lent to the dialogs and sheets as "LogEntry". Commands that change what the rows show
 * invalidate the list, and the refresh that follows reads the registry again. Apply has nothing
 * left to save but the column widths.
 */
#include "pages/tools/logging/log_list.h"

#include "frame/common_ids.h"
#include "frame/prop_sheet.h"
#include "pages/tools/logging/logging_ids.h"

#include <shellapi.h>

namespace {

constexpr char kColumnWidths[] = "UserSettings:Logging/Column Widths";
constexpr int kNameWidth = 80, kTypeWidth = 80, kFormatWidth = 120;

// A type that is neither page nor event is listed as a job log.
int TypeNameId(int type) {
    return type == Log::kPageLog ? IDS_LOG_TYPE_PAGE : type == Log::kEventLog ? IDS_LOG_TYPE_EVENT : IDS_LOG_TYPE_JOB;
}

// The result carries either literal text or a string id; EnumerateLogs calls Load to get the text
// in both cases. Formats without a case of their own are listed as linear.
UStringResource FormatName(int format) {
    switch (format) {
    case Log::kCsv:
        return "CSV";
    case Log::kNoFile:
        return IDS_LOG_FORMAT_NO_FILE;
    case Log::kLegacyLinear:
        return IDS_LOG_FORMAT_LEGACY;
    default:
        return IDS_LOG_FORMAT_LINEAR;
    }
}

}  // namespace

void ppLogging_Logging::Init() {
    prtpage::Init();
    contextButton.Bind(this, IDC_LOGS_CONTEXT);
    toolsButton.Bind(this, IDC_LOGS_TOOLS);
    logs.Bind(this, IDC_LOGS_LIST);
    contextButton.BindMenu(LoadPopupMenu(contextMenu, "*:TOOLS/LOGGING/CONTEXT"));
    toolsButton.BindMenu(LoadPopupMenu(toolsMenu, "*:TOOLS/LOGGING/TOOLS"));

    logs.MakeFullSelect();
    logs.MakeSingleSelect();
    logs.AddColumn(IDS_LOG_COLUMN_NAME, kNameWidth);
    logs.AddColumn(IDS_LOG_COLUMN_TYPE, kTypeWidth);
    logs.AddColumn(IDS_FORMAT, kFormatWidth);
    LoadColumnWidths(logs, kColumnWidths);
}

void ppLogging_Logging::Refresh(bool full) {
    // Refilling selects the first row, so it must not happen on each refresh: a mere change of
    // selection would be undone at once.
    if (full || logs.RefreshContent())
        EnumerateLogs();
    UpdateLogMenu();
}

void ppLogging_Logging::EnumerateLogs() {
    logs.ResetContent();
    OStringArray names;
    registry.EnumKeys(kLogsKey, names);
    for (const OString& name : names) {
        const OString key = LogKey(name);
        // The first cell holds the name as it is, not the escaped key, because the commands read
        // it back from the selected row.
        logs.AddString(name + "\t" + GetString(TypeNameId(registry.GetInt(key + "/LogType"))) + "\t" +
                       FormatName(registry.GetInt(key + "/Format")).Load(this));
    }
    if (logs.GetCount() > 0)
        logs.SetCurSel(0);
}

void ppLogging_Logging::UpdateLogMenu() {
    const OString name = GetSelectedLogName();
    for (const int command : {IDM_LOG_EDIT, IDM_LOG_RENAME, IDM_LOG_DELETE})
        contextMenu.EnableItem(command, !name.IsEmpty());
    // The empty name is tested first, so that no Log is loaded for it.
    contextMenu.EnableItem(IDM_LOG_EXPLORE, !name.IsEmpty() && IsValidLogFolder(Log(registry, name)));
}

// On a client, a drive letter means one of the server's drives.
bool ppLogging_Logging::IsValidLogFolder(const Log& definition) const {
    const OString& folder = definition.GetLoggingDirectory();
    // The cheap tests come first, and the folder is opened only if they pass. On a client
    // "\\server\logs" goes on to be opened, while "C:\logs" is refused. CreateFileW opens a
    // directory only with FILE_FLAG_BACKUP_SEMANTICS; the handle is just a test that the folder
    // exists and can be read.
    return WritesFiles(definition) && (!IsClient() || folder.StartsWith("\\\\")) &&
           UniqueHandle(CreateFileW(folder, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool ppLogging_Logging::Command(WORD id, WORD code, long) {
    if (code != 0)
        return kNoRefresh;
    if (id == IDM_LOG_NEW) {
        NewLog();
    } else if (id == IDM_LOG_ADD_LEGACY) {
        if (DialogModal("*:TOOLS/^LOGGING/ADD_LEGACY") == IDOK)
            logs.InvalidateContent();
    } else if (!RunOnSelectedLog(id)) {
        return kNoRefresh;
    }
    return kRefresh;
}

// Returns false when nothing is selected or the command is unknown, and Command then asks for no
// refresh. Each call loads its own Log, so edits that a dialog doesn't save end with it.
bool ppLogging_Logging::RunOnSelectedLog(WORD command) {
    const OString name = GetSelectedLogName();
    if (name.IsEmpty())
        return false;
    Log definition(registry, name);
    switch (command) {
    case IDM_LOG_EDIT:
        EditLog(definition);
        return true;
    case IDM_LOG_RENAME:
        RenameLog(definition);
        return true;
    case IDM_LOG_DELETE:
        DeleteLog(name);
        logs.InvalidateContent();
        return true;
    case IDM_LOG_EXPLORE:
        ShellExecuteW(GetDesktopWindow(), L"explore", definition.GetLoggingDirectory(), nullptr, nullptr,
                      SW_SHOWNORMAL);
        return true;
    }
    return false;
}

bool ppLogging_Logging::Notify(WORD id, UINT code, NMHDR*) {
    if (id != IDC_LOGS_LIST || IsRefreshing())
        return kNoRefresh;
    if (code == NM_RCLICK) {
        // Brings the menu up to date for the row under the mouse before it opens.
        UpdateLogMenu();
        ShowContextMenu(contextMenu);
    } else if (code == NM_DBLCLK) {
        // A double click beside the rows leaves nothing selected, and the call then does nothing.
        RunOnSelectedLog(IDM_LOG_EDIT);
    } else if (code != LVN_ITEMCHANGED) {
        return kNoRefresh;
    }
    return kRefresh;
}

void ppLogging_Logging::NewLog() {
    Log definition(registry);
    // Lent to the wizard as "LogApply". It stays false unless a page sets it, so a cancelled
    // wizard creates no log.
    bool finished = false;
    {
        // The enclosing block ends these loans before EditLog lends the same definition under the
        // same name.
        const UserDataLoan entry(*ui, kLogEntryData, &definition), apply(*ui, kLogApplyData, &finished);
        prtPropSheet wizard(ui, GetString(IDS_LOG_WIZARD_CAPTION), prtPropSheet::kNoContextHelp);
        for (const char* page : {"*:TOOLS/^LOGGING/WIZARD_WELCOME", "*:TOOLS/^LOGGING/WIZARD_LOG",
                                 "*:TOOLS/^LOGGING/WIZARD_FORMAT", "*:TOOLS/^LOGGING/WIZARD_FILESETUP"})
            wizard.AddPage(page);
        wizard.SetFlags(PSH_WIZARD);
        wizard.Display(GetDialog());
    }
    // The log is stored before its edit sheet opens, so cancelling that sheet still leaves the new
    // log in place.
    if (!finished || !SaveLog(definition))
        return;
    EditLog(definition);
    logs.InvalidateContent();
}

void ppLogging_Logging::EditLog(Log& definition) {
    const UserDataLoan entry(*ui, kLogEntryData, &definition);
    prtPropSheet sheet(ui, GetString(IDS_LOG_EDIT_CAPTION), prtPropSheet::kNoContextHelp);
    // The pages depend on the definition: a CSV event log gets the CSV options, the events and the
    // fields, while a job log that writes no file gets the fields alone. All of them work on the
    // one lent object.
    if (WritesFiles(definition))
        sheet.AddPage(IsLinearFormat(definition) ? "*:TOOLS/^LOGGING/LOG_OPTIONS_LINEAR"
                                                 : "*:TOOLS/^LOGGING/LOG_OPTIONS_CSV");
    if (definition.GetLogType() == Log::kEventLog)
        sheet.AddPage("*:TOOLS/^LOGGING/LOG_EVENT_SELECT");
    sheet.AddPage("*:TOOLS/^LOGGING/LOG_FIELDS");
    sheet.Display(GetDialog());
}

void ppLogging_Logging::RenameLog(Log& definition) {
    const UserDataLoan entry(*ui, kLogEntryData, &definition);
    if (DialogModal("*:TOOLS/^LOGGING/LOG_RENAME") == IDOK)
        logs.InvalidateContent();
}

void ppLogging_Logging::Apply() {
    SaveColumnWidths(logs, kColumnWidths);
    prtpage::Apply();
}
