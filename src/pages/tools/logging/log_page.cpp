/*
 * Gives the logging pages their common ground. LoggingPage builds registry keys, saves and deletes
 * logs with messages on failure, and keeps column widths. LogPage fetches the lent definition, and
 * LogFilesPage keeps its folder and organization controls in step with it: Command writes what the
 * user enters to the definition, and Refresh shows the definition in the controls.
 */
#include "pages/tools/logging/log_page.h"

#include "pages/tools/logging/log_file_names.h"
#include "pages/tools/logging/logging_ids.h"
#include "ui/common_dialogs.h"
#include "ui/list_view.h"
#include "ui/menu.h"

#include <windowsx.h>

bool LoggingPage::IsClient() const {
    // If nothing was lent under this name, the page counts as not being on a client.
    const bool* const isClient = UserData<bool>(kIsClientData);
    return isClient && *isClient;
}

OString LoggingPage::LogKey(const OString& name) {
    return OString(kLogsKey) + "/" + ORegistry::EscapeName(name);
}

bool LoggingPage::WritesFiles(const Log& definition) {
    return definition.GetLogFormat() == Log::kCsv || IsLinearFormat(definition);
}

bool LoggingPage::IsLinearFormat(const Log& definition) {
    return definition.GetLogFormat() == Log::kLinear || definition.GetLogFormat() == Log::kLegacyLinear;
}

bool LoggingPage::CheckLogName(const OString& name, int editId) {
    return IsValidLogName(name) || Refuse(editId, IDS_LOG_NAME_INVALID, IDS_LOG_CAPTION);
}

bool LoggingPage::SaveLog(const Log& definition) {
    if (definition.SaveToRegistry(registry))
        return true;
    Message(FormatString(IDS_LOG_NOT_SAVED, {definition.GetLogName()}), IDS_LOG_CAPTION, MB_ICONERROR);
    return false;
}

void LoggingPage::DeleteLog(const OString& name) {
    // "[PRINTER]" in a key's name would reach another key.
    if (!IsValidLogName(name) || !registry.Delete(LogKey(name), true))
        Message(FormatString(IDS_LOG_NOT_DELETED, {name}), IDS_LOG_CAPTION, MB_ICONERROR);
}

bool LoggingPage::MayUseLogName(const Log& definition, const OString& name) {
    return !definition.LogExists(name) || Message(IDS_LOG_NAME_TAKEN, name, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

void LoggingPage::ShowContextMenu(UMenu& menu) {
    // These are screen coordinates, as TrackPopup needs. The GET_X and GET_Y macros keep the sign,
    // which matters on a monitor left of or above the main one.
    const DWORD position = GetMessagePos();
    if (UMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopup(TPM_RIGHTBUTTON, GET_X_LPARAM(position), GET_Y_LPARAM(position), GetDialog());
}

void LoggingPage::LoadColumnWidths(UListView& list, const char* path) {
    OTypedArray<int> widths;
    // The current widths give the array its size, one int for each column, before the registry
    // data is read into it.
    list.GetColumnWidths(widths);
    registry.GetBinary(path, widths.GetData(), widths.GetSize() * sizeof(int));
    for (int& width : widths)
        width = LOWORD(width);
    list.SetColumnWidths(widths);
}

void LoggingPage::SaveColumnWidths(const UListView& list, const char* path) {
    OTypedArray<int> widths;
    list.GetColumnWidths(widths);
    // The window's own layout: the last window to close keeps its own, and no save is asked about it.
    const ValueBaseline::Scope layout(nullptr);
    registry.SetBinary(path, widths.GetData(), widths.GetSize() * sizeof(int));
}

void LogPage::Init() {
    // Throws if no definition was lent. Derived pages call this Init first, since they use the
    // pointer right after it.
    definition = Required<Log>(kLogEntryData);
    prtpage::Init();
}

void LogFilesPage::Init() {
    LogPage::Init();
    folder.Bind(this, IDC_LOG_FOLDER);
    browse.Bind(this, IDC_LOG_BROWSE);
    organization.Bind(this, IDC_LOG_ORGANIZATION);
}

void LogFilesPage::Refresh(bool full) {
    // Only a page log can have one file per job. This comes before the list is filled, because for
    // other logs the list ends at kFilePerDay and would have no entry to select.
    if (!definition->IsPageLog() && definition->GetLogOrganization() == Log::kFilePerJob)
        definition->SetLogOrganization(Log::kSingleFile);
    // While the user types, the text is left alone, even where the definition holds a cleaned
    // version of it.
    if (full || !folder.IsFocus())
        folder.SetText(definition->GetLoggingDirectory());
    // The files are written on the server, whose folders can't be browsed from here.
    browse.Enable(!IsClient());
    if (full || organization.RefreshContent())
        FillOrganizations();
}

void LogFilesPage::FillOrganizations() {
    organization.ResetContent();
    // Relies on the string ids having the same order as the organizations, since each value is
    // added to the first id.
    for (int each = Log::kSingleFile; each <= (definition->IsPageLog() ? Log::kFilePerJob : Log::kFilePerDay); ++each)
        organization.AddString(GetString(IDS_LOG_SINGLE_FILE + each) + " (" + definition->GetLogFileName(each) + ")",
                               each);
    organization.SetCurSelData(definition->GetLogOrganization());
}

bool LogFilesPage::Command(WORD id, WORD code, long) {
    // Refresh sets the folder's text, which raises EN_UPDATE; that must not count as typing.
    if (IsRefreshing())
        return kNoRefresh;
    if (id == IDC_LOG_FOLDER && code == EN_UPDATE) {
        // Only the copy is cleaned: "C:\a:b" stays in the box while "C:\ab" is stored. Leaving the
        // box falls through to kRefresh below, which then shows the stored folder.
        OString typed = folder.GetText();
        definition->SetLoggingDirectory(StripColonsAfterDrive(typed));
    } else if (id == IDC_LOG_BROWSE && code == BN_CLICKED) {
        Browse();
    } else if (id == IDC_LOG_ORGANIZATION && code == CBN_SELCHANGE) {
        definition->SetLogOrganization(organization.GetCurSelData());
    } else if (id != IDC_LOG_FOLDER || code != EN_KILLFOCUS) {
        return kNoRefresh;
    }
    return kRefresh;
}

void LogFilesPage::Browse() {
    UChooseDirectory chooser(this);
    chooser.SetPath(definition->GetLoggingDirectory());
    if (!chooser.Choose())
        return;
    definition->SetLoggingDirectory(chooser.GetPath());
    folder.SetText(chooser.GetPath());
}
