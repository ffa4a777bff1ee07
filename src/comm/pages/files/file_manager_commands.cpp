#include "comm/pages/files/file_manager.h"

#include "comm/pages/files/file_display.h"
#include "comm/pages/files/file_manager_ids.h"
#include "comm/pages/files/file_retrieval.h"
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "frame/common_ids.h"
#include "frame/prop_sheet.h"
#include "ui/common_dialogs.h"

namespace {

bool IsFile(const FileProperties* entry) {
    return entry->flags & FSF_FILE;
}

bool IsWritableFile(const FileProperties* entry) {
    return IsFile(entry) && !(entry->flags & FSF_READONLY);
}

UChooseFile AnyFileChooser(UDialog* owner) {
    UChooseFile chooser(owner);
    chooser.SetType(IDS_FILES_CHOOSER_TYPE);
    chooser.AddFilter(IDS_ALL_FILES, "*.*");
    return chooser;
}

}  // namespace

bool ppManageFiles::Command(WORD id, WORD, long) {
    if (id == kSelectionChanged) {
        selectionPending = false;
        ShowSelection();
    } else if (id >= IDM_FILES_DELETE && id <= IDM_FILES_SELECT_ALL) {
        // A key must not do what the menu would refuse.
        if (const Entries selected = SelectedEntries(); IsAllowed(id, selected))
            Run(id, selected);
        ShowSelection();
    }
    return kNoRefresh;
}

bool ppManageFiles::IsAllowed(int command, const Entries& selected) const {
    const DiskProperties* disk = CurrentDisk();
    const bool writable = IsInside() && disk && !(disk->flags & FSF_READONLY);
    const bool some = !selected.IsEmpty();
    const auto offers = [&](FileSystemOperation operation) { return IsInside() && (folder.operations & operation); };
    switch (command) {
    case IDM_FILES_DELETE:
        return writable && std::ranges::all_of(selected, [&](const FileProperties* entry) {
                   return !(entry->flags & FSF_READONLY) &&
                          offers(IsFile(entry) ? FSOP_DELETE_FILE : FSOP_REMOVE_DIRECTORY);
               });
    case IDM_FILES_RENAME:
        return writable && selected.GetSize() == 1 && IsWritableFile(selected[0]) && offers(FSOP_RENAME);
    case IDM_FILES_COPY:
        return disk && some && std::ranges::all_of(selected, IsFile) && offers(FSOP_COPY);
    case IDM_FILES_CUT:
        return writable && some && std::ranges::all_of(selected, IsWritableFile) && offers(FSOP_CUT);
    case IDM_FILES_PASTE:
        return writable && CanPaste() && offers(clipboardCut ? FSOP_PASTE_MOVE : FSOP_PASTE_COPY);
    case IDM_FILES_RETRIEVE:
        return IsInside() ? some && offers(FSOP_GET) : disk != nullptr;
    case IDM_FILES_ADD:
        return offers(FSOP_PUT);
    case IDM_FILES_NEW_FOLDER:
        return offers(FSOP_MAKE_DIRECTORY);
    case IDM_FILES_FORMAT:
        return disk && (disk->flags & FSF_FORMATTABLE);
    case IDM_FILES_PROPERTIES:
        return IsInside() ? some && selected.GetSize() == list.GetSelCount() : disk != nullptr;
    case IDM_FILES_SELECT_ALL:
        return !folder.entries.IsEmpty();
    default:
        return true;
    }
}

// Only a single copied file can be pasted where it came from, since only it gets a new name.
bool ppManageFiles::CanPaste() const {
    return !clipboard.IsEmpty() &&
           (FileUtility::PathPart(clipboard[0]) != location || (clipboard.GetSize() == 1 && !clipboardCut));
}

void ppManageFiles::Run(int command, const Entries& selected) {
    switch (command) {
    case IDM_FILES_DELETE:
        return Delete(selected);
    case IDM_FILES_RENAME:
        return Rename(*selected[0]);
    case IDM_FILES_COPY:
    case IDM_FILES_CUT:
        return TakeToClipboard(selected, command == IDM_FILES_CUT);
    case IDM_FILES_PASTE:
        return Paste();
    case IDM_FILES_RETRIEVE:
        return Retrieve(selected);
    case IDM_FILES_ADD:
        return AddFiles();
    case IDM_FILES_NEW_FOLDER:
        return MakeFolder();
    case IDM_FILES_FORMAT:
        return Format(*CurrentDisk());
    case IDM_FILES_LARGE_ICONS:
        return SetView(LVS_ICON);
    case IDM_FILES_LIST:
        return SetView(LVS_LIST);
    case IDM_FILES_DETAILS:
        return SetView(LVS_REPORT);
    case IDM_FILES_REFRESH:
        return Rebuild();
    case IDM_FILES_PROPERTIES:
        return ShowProperties(selected);
    case IDM_FILES_SELECT_ALL:
        return SelectAll();
    }
}

void ppManageFiles::RebuildAfter(const std::function<FSRESULT()>& call) {
    if (TryStorage(*this, call))
        Rebuild();
}

void ppManageFiles::Delete(const Entries& selected) {
    if (selected.IsEmpty())
        return;
    const OString question = selected.GetSize() == 1 ? FormatString(IDS_CONFIRM_DELETE_NAMED, {selected[0]->name})
                                                     : FormatCount(*this, IDS_FILES_DELETE_SEVERAL, selected.GetSize());
    if (Message(question, IDS_FILES_DELETE_CAPTION, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    if (selected.GetSize() == folder.entries.GetSize() && (folder.operations & FSOP_DELETE_ALL))
        return RebuildAfter([&] { return storage->RemoveFile(PathOf("*")); });

    bool removedAny = false;
    for (const FileProperties* entry : selected) {
        const OString path = PathOf(entry->name);
        removedAny |= TryStorage(
            *this, [&] { return IsFile(entry) ? storage->RemoveFile(path) : storage->RemoveDirectory(path); });
    }
    if (removedAny)
        Rebuild();
}

void ppManageFiles::Rename(const FileProperties& file) {
    OString name = file.name;
    if (DoStringRequest(IDS_FILES_RENAME_TITLE, IDS_FILES_RENAME_PROMPT, name) && name != file.name)
        RebuildAfter([&] { return storage->MoveFile(PathOf(file.name), PathOf(name)); });
}

void ppManageFiles::MakeFolder() {
    OString name = "DIR1";
    if (DoStringRequest(IDS_FILES_NEW_FOLDER_TITLE, IDS_FILES_NEW_FOLDER_PROMPT, name))
        RebuildAfter([&] { return storage->MakeDirectory(PathOf(name)); });
}

// Asking whether the user is sure is the file system's business.
void ppManageFiles::Format(const DiskProperties& disk) {
    if (storage->FormatDisk(disk.name) == FS_SUCCESS)
        Rebuild();
}

void ppManageFiles::TakeToClipboard(const Entries& selected, bool cut) {
    clipboard.RemoveAll();
    for (const FileProperties* entry : selected)
        clipboard.Add(PathOf(entry->name));
    clipboardCut = cut;
    for (int row = 1, rows = list.GetCount(); row < rows; ++row)
        list.SetItemState(row, cut && list.GetSel(row) ? LVIS_CUT : 0, LVIS_CUT);
}

void ppManageFiles::Paste() {
    for (const OString& source : clipboard) {
        OString name = FileUtility::FilePart(source);
        if (clipboard.GetSize() == 1) {
            const auto isTaken = [&](const FileProperties* entry) { return entry->name.EqualsNoCase(name); };
            while (FileUtility::PathPart(source) == location && std::ranges::any_of(folder.entries, isTaken))
                name.NextUnique(false);
            const int title = clipboardCut ? IDS_FILES_MOVE_TITLE : IDS_FILES_COPY_TITLE;
            if (!DoStringRequest(title, IDS_FILES_PASTE_PROMPT, name) || PathOf(name) == source)
                return;
        }
        const auto transfer = clipboardCut ? &FileSystem::MoveFile : &FileSystem::CopyFile;
        if (!TryStorage(*this, [&] { return (storage->*transfer)(source, PathOf(name)); }))
            return;
    }
    clipboard.RemoveAll();
    Rebuild();
}

void ppManageFiles::AddFiles() {
    UChooseFile chooser = AnyFileChooser(this);
    chooser.SetTitle(IDS_FILES_ADD_TITLE);
    chooser.AllowSeveral();
    if (!chooser.Choose(UChooseFile::kOpen))
        return;
    OStringArray paths;
    chooser.GetFileNames(paths);
    for (const OString& path : paths) {
        const auto bytes = OFile::ReadAll(path);
        if (!bytes) {
            Message(FormatString(IDS_FILES_CANNOT_READ, {path}), IDS_FILES_CAPTION, MB_ICONERROR);
            continue;
        }
        const OBuffer<char> contents(*bytes);
        if (!TryStorage(*this, [&] { return storage->PutFile(PathOf(FileUtility::FilePart(path)), contents); }))
            return;
    }
    Rebuild();
}

void ppManageFiles::Retrieve(const Entries& selected) {
    if (selected.GetSize() == 1 && !(selected[0]->flags & (FSF_DIRECTORY | FSF_DISK)))
        return SaveOneFile(*selected[0]);
    if (IsInside())
        return RetrieveInto(location, selected, selected.GetSize() > 1);

    const OString disk = CurrentDisk()->name;
    DirectoryInformation root;
    const bool listed = TryStorage(*this, [&] {
        root.Clear();
        const FSRESULT result = storage->GetDirectoryInformation(disk, root);
        return result == FS_SUCCESS && !(root.operations & FSOP_GET) ? FS_NOT_SUPPORTED : result;
    });
    if (listed)
        RetrieveInto(disk, root.entries, false);
}

void ppManageFiles::RetrieveInto(const OString& source, const Entries& entries, bool keepFolders) {
    if (entries.IsEmpty()) {
        Message(IDS_FILES_NOTHING_TO_RETRIEVE, IDS_FILES_RETRIEVE_CAPTION, MB_ICONWARNING);
        return;
    }
    UChooseDirectory chooser(this);
    chooser.SetPath(retrieveFolder);
    if (!chooser.Choose())
        return;
    retrieveFolder = chooser.GetPath();
    FileRetrieval(*this, *storage, keepFolders).Run(source, retrieveFolder, entries);
}

void ppManageFiles::SaveOneFile(const FileProperties& file) {
    if (!IsSafeLocalName(file.name)) {
        Message(FormatString(IDS_FILES_UNSAFE_NAMES, {file.name}), IDS_FILES_RETRIEVE_CAPTION, MB_ICONWARNING);
        return;
    }
    UChooseFile chooser = AnyFileChooser(this);
    chooser.SetFileName(file.name);
    OBuffer<char> contents;
    if (chooser.Choose(UChooseFile::kSave) &&
        TryStorage(*this, [&] { return storage->GetFile(PathOf(file.name), contents); }) &&
        !OFile::WriteAll(chooser.GetFilePath(), contents.Bytes()))
        Message(FormatString(IDS_FILES_CANNOT_WRITE, {chooser.GetFilePath()}), IDS_FILES_RETRIEVE_CAPTION,
                MB_ICONERROR);
}

void ppManageFiles::ShowSheet(const char* title, const char* dialogName) {
    prtPropSheet sheet(ui, title, prtPropSheet::kNoContextHelp);
    sheet.AddPage(dialogName);
    sheet.Display(GetDialog());
}

void ppManageFiles::ShowProperties(const Entries& selected) {
    if (!IsInside()) {
        const OPointerArray<DiskProperties*> chosen{CurrentDisk()};
        const UserDataLoan loan(*ui, "DiskProperties", &chosen);
        return ShowSheet("Disk Properties", "*:TOOLS/^DISK_PROPERTIES");
    }
    const OString path = PathOf(selected[0]->name);
    bool rename = IsAllowed(IDM_FILES_RENAME, selected);
    const UserDataLoan entries(*ui, "FilePropertiesArray", &selected), first(*ui, "FileLocationPath", &path),
        directory(*ui, "FileCurrentDirectory", &location), system(*ui, "FileSystem", storage),
        flag(*ui, "FileRename", &rename);
    ShowSheet("File Properties", "*:TOOLS/^FILE_PROPERTIES");
    if (rename)
        Rebuild();
}

void ppManageFiles::SetView(int style) {
    KeepColumnWidths();
    view = style;
    list.SetView(view);
}

void ppManageFiles::SelectAll() {
    list.SetSel(-1, true);
    list.SetSel(0, false);
}
