#include "pages/tools/logging/printer_code.h"

#include "core/base/crc32.h"
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "core/printer/driver_settings.h"
#include "pages/tools/logging/log_file_names.h"
#include "pages/tools/logging/logging_ids.h"
#include "ui/common_dialogs.h"

namespace {

constexpr WORD kTimer = 1, kTimerMs = 1000;
// As in "C:\", which keeps its backslash.
constexpr int kRootLength = 3;

OStringArray FindRecordings(const OString& folder) {
    OStringArray names;
    WIN32_FIND_DATAW found;
    const UniqueFind search(folder.IsEmpty() ? nullptr
                                             : FindFirstFileW(FileUtility::JoinPath(folder, "*.prn"), &found));
    for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &found)) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.Add(found.cFileName);
    }
    return names;
}

}  // namespace

void ppLogging_PrinterCode::Init() {
    settings = Required<DriverSettings>("DriverSettings");
    prtpage::Init();
    generate.Bind(this, IDC_RECORDING_GENERATE);
    overwrite.Bind(this, IDC_RECORDING_OVERWRITE);
    folder.Bind(this, IDC_RECORDING_FOLDER);
    folder.FilterRestricted("\"/*?<>|");
    list.Bind(this, IDC_RECORDING_LIST);

    if (settings->GetLogDir().IsEmpty())
        settings->SetLogDir(DefaultLogFolder(ui->GetPrinterName()));
    SetTimer(kTimer, kTimerMs);
}

void ppLogging_PrinterCode::Refresh(bool full) {
    if (full) {
        generate.SetCheck(settings->GetGenerateFile());
        overwrite.SetCheck(settings->GetOverwriteFile());
        folder.SetText(settings->GetLogDir());
        RefreshRecordingList();
    }

    const bool mayChange = !IsRestricted();
    const int selected = list.GetSelCount();
    generate.Enable(mayChange);
    WM_Enable({IDC_RECORDING_OVERWRITE, IDC_RECORDING_FOLDER_LABEL, IDC_RECORDING_FOLDER, IDC_RECORDING_BROWSE},
              mayChange && settings->GetGenerateFile());
    WM_Enable(IDC_RECORDING_OPEN, mayChange ? selected > 0 : selected == 1);
    WM_Enable(IDC_RECORDING_SEND, selected > 0);
    WM_Enable(IDC_RECORDING_DELETE, mayChange && selected > 0);
    WM_Enable(IDC_RECORDING_DELETE_ALL, mayChange && !recordings.IsEmpty());
}

OString ppLogging_PrinterCode::GetTypedFolder() const {
    OString typed = folder.GetText().Trim();
    return typed.GetLength() > kRootLength ? typed.TrimRight("\\") : typed;
}

void ppLogging_PrinterCode::RefreshRecordingList() {
    const OString typed = GetTypedFolder();
    // Half a path is no reason to empty the list.
    if (folder.IsFocus() && !FileUtility::IsDirectory(typed))
        return;
    if (std::exchange(listedFolder, typed) != typed)
        list.ClearSel();
    const OStringArray found = FindRecordings(typed);
    if (std::exchange(recordings, found) == found)
        return;

    OStringArray selection;
    list.GetSelStrings(selection);
    const int top = list.GetTopIndex();
    list.ResetContent();
    list.AddStrings(recordings);
    list.SetSelStrings(selection);
    list.SetTopIndex(top);
}

OStringArray ppLogging_PrinterCode::GetPaths(bool selectedOnly) const {
    OStringArray paths = recordings;
    if (selectedOnly)
        list.GetSelStrings(paths);
    for (OString& path : paths)
        path = FileUtility::JoinPath(listedFolder, path);
    return paths;
}

void ppLogging_PrinterCode::Timer(WORD) {
    RefreshRecordingList();
    WM_Refresh(false);
}

bool ppLogging_PrinterCode::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (id == IDC_RECORDING_FOLDER && code == EN_UPDATE) {
        RefreshRecordingList();
    } else if (id == IDC_RECORDING_FOLDER && code == EN_KILLFOCUS) {
        StoreFolder(GetTypedFolder());
    } else if (id == IDC_RECORDING_LIST) {
        if (code == LBN_DBLCLK)
            Click(IDC_RECORDING_OPEN);
    } else if (code != BN_CLICKED || !Click(id)) {
        return kNoRefresh;
    }
    return kRefresh;
}

bool ppLogging_PrinterCode::Click(WORD id) {
    switch (id) {
    case IDC_RECORDING_GENERATE:
    case IDC_RECORDING_OVERWRITE:
        settings->SetGenerateFile(generate.GetCheck());
        settings->SetOverwriteFile(overwrite.GetCheck());
        return true;
    case IDC_RECORDING_BROWSE:
        Browse();
        return true;
    case IDC_RECORDING_OPEN:
        std::ranges::for_each(GetPaths(true), ShowTextFile);
        return true;
    case IDC_RECORDING_SEND:
        for (const OString& path : GetPaths(true))
            ui->SendFileToPrinter(path);
        return true;
    case IDC_RECORDING_DELETE:
    case IDC_RECORDING_DELETE_ALL:
        std::ranges::for_each(GetPaths(id == IDC_RECORDING_DELETE), OFile::Delete);
        RefreshRecordingList();
        return true;
    }
    return false;
}

void ppLogging_PrinterCode::StoreFolder(OString path) {
    settings->SetLogDir(StripColonsAfterDrive(path));
    if (folder.GetText() != path)
        folder.SetText(path);
    RefreshRecordingList();
}

void ppLogging_PrinterCode::Browse() {
    UChooseDirectory chooser(this);
    chooser.SetPath(GetTypedFolder());
    if (chooser.Choose())
        StoreFolder(chooser.GetPath());
}

void ppLogging_PrinterCode::Apply() {
    // Enter applies the sheet without the edit losing the focus.
    StoreFolder(GetTypedFolder());
    settings->Save(registry);
    prtpage::Apply();
}

unsigned long ppLogging_PrinterCode::GetCurrentCRC32() const {
    return CRC32Of(settings->GetGenerateFile(), settings->GetOverwriteFile(), settings->GetLogDir());
}
