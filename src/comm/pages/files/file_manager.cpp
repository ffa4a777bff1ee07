#include "comm/pages/files/file_manager.h"

#include "comm/pages/files/file_manager_ids.h"

namespace {

constexpr const char* kDiskWidths = "UserSettings:Manage Printer Files/Disk Column Widths";
constexpr const char* kFileWidths = "UserSettings:Manage Printer Files/File Column Widths";
constexpr const char* kDiskSortColumn = "UserSettings:Manage Printer Files/Disk Sort Column";
constexpr const char* kFileSortColumn = "UserSettings:Manage Printer Files/File Sort Column";
constexpr const char* kViewStyle = "UserSettings:Manage Printer Files/View Style";
constexpr const char* kRetrieveFolder = "UserSettings:Manage Printer Files/Retrieve Directory";

constexpr int kMenuButtons[] = {IDC_FILES_DISK_MENU, IDC_FILES_FILE_MENU, IDC_FILES_EDIT_MENU, IDC_FILES_VIEW_MENU};
enum ContextMenu { kForNothing, kForFiles, kForFolder, kForDisk };

constexpr ACCEL kAccelerators[] = {
    {FVIRTKEY, VK_DELETE, IDM_FILES_DELETE},
    {FVIRTKEY, VK_F2, IDM_FILES_RENAME},
    {FVIRTKEY, VK_F5, IDM_FILES_REFRESH},
    {FVIRTKEY | FCONTROL, 'C', IDM_FILES_COPY},
    {FVIRTKEY | FCONTROL, 'X', IDM_FILES_CUT},
    {FVIRTKEY | FCONTROL, 'V', IDM_FILES_PASTE},
    {FVIRTKEY | FCONTROL, 'A', IDM_FILES_SELECT_ALL},
};

constexpr int kConditionalCommands[] = {IDM_FILES_DELETE,   IDM_FILES_RENAME,     IDM_FILES_COPY,
                                        IDM_FILES_RETRIEVE, IDM_FILES_ADD,        IDM_FILES_NEW_FOLDER,
                                        IDM_FILES_FORMAT,   IDM_FILES_PROPERTIES, IDM_FILES_CUT,
                                        IDM_FILES_PASTE,    IDM_FILES_SELECT_ALL};

bool AreAllModifiersDown() {
    return std::ranges::all_of(std::array{VK_SHIFT, VK_CONTROL, VK_MENU},
                               [](int key) { return GetAsyncKeyState(key) < 0; });
}

void CreateIconList(UImageList& images, int widthMetric, int heightMetric) {
    constexpr int kInitialSize = 4;
    images.Create(GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), ILC_COLOR32 | ILC_MASK, kInitialSize,
                  1);
}

size_t SizeInBytes(const OTypedArray<int>& widths) {
    return widths.GetSize() * sizeof(int);
}

}  // namespace

void ppManageFiles::Init() {
    prtpage::Init();
    BindMenus();
    LoadSettings();
    list.Bind(this, IDC_FILES_LIST);
    list.MakeFullSelect();
    CreateIconList(smallIcons, SM_CXSMICON, SM_CYSMICON);
    CreateIconList(largeIcons, SM_CXICON, SM_CYICON);
    list.SetImageList(&largeIcons, LVSIL_NORMAL);
    list.SetImageList(&smallIcons, LVSIL_SMALL);
    list.SetView(view);
    storage = AreAllModifiersDown() ? ui->GetNativeFileSystem() : ui->GetPrinterFileSystem();
}

void ppManageFiles::BindMenus() {
    LoadPopupMenu(menu, "*:MANAGE_FILES/MENU");
    LoadPopupMenu(contextMenu, "*:MANAGE_FILES/CONTEXT");
    for (int i = 0; i < std::ssize(menuButtons); ++i) {
        menuButtons[i].Bind(this, kMenuButtons[i]);
        menuButtons[i].BindMenu(menu.GetSubMenu(i));
    }
    for (const ACCEL& key : kAccelerators)
        AddAccelerator(key.fVirt, key.key, key.cmd);
}

void ppManageFiles::LoadSettings() {
    registry.GetBinary(kDiskWidths, diskLayout.widths.GetData(), SizeInBytes(diskLayout.widths));
    registry.GetBinary(kFileWidths, fileLayout.widths.GetData(), SizeInBytes(fileLayout.widths));
    diskLayout.sortColumn = std::clamp<int>(registry.GetInt(kDiskSortColumn, kName), -kUsed, kUsed);
    fileLayout.sortColumn = std::clamp<int>(registry.GetInt(kFileSortColumn, kName), -kUsed, kUsed);
    view = registry.GetInt(kViewStyle, LVS_REPORT) & LVS_TYPEMASK;
    retrieveFolder = registry.GetString(kRetrieveFolder);
}

void ppManageFiles::Apply() {
    KeepColumnWidths();
    {
        // The window's own layout and the folder last used: the last window to close keeps its own, and no save is
        // asked about them.
        const ValueBaseline::Scope layout(nullptr);
        registry.SetBinary(kDiskWidths, diskLayout.widths.GetData(), SizeInBytes(diskLayout.widths));
        registry.SetBinary(kFileWidths, fileLayout.widths.GetData(), SizeInBytes(fileLayout.widths));
        registry.SetInt(kDiskSortColumn, diskLayout.sortColumn);
        registry.SetInt(kFileSortColumn, fileLayout.sortColumn);
        registry.SetInt(kViewStyle, view);
        registry.SetString(kRetrieveFolder, retrieveFolder);
    }
    prtpage::Apply();
}

void ppManageFiles::Refresh(bool full) {
    if (full)
        Rebuild();
}

bool ppManageFiles::Notify(WORD id, UINT code, NMHDR* header) {
    switch (id == IDC_FILES_LIST ? code : 0) {
    case LVN_ITEMCHANGED:
        if (!std::exchange(selectionPending, true))
            PostMessageW(GetDialog(), WM_COMMAND, kSelectionChanged, 0);
        break;
    case NM_RCLICK:
        ShowContextMenu();
        break;
    case LVN_COLUMNCLICK:
        SortBy(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
        break;
    case LVN_ITEMACTIVATE:
        Open();
    }
    return kNoRefresh;
}

void ppManageFiles::ShowSelection() {
    const Entries selected = SelectedEntries();
    OString path = selected.IsEmpty() ? location : PathOf(selected[0]->name);
    if (const DiskProperties* disk = IsInside() ? nullptr : CurrentDisk())
        path = disk->name;
    WM_SetText(IDC_FILES_PATH, path);
    UpdateMenu(menu, selected);
}

void ppManageFiles::UpdateMenu(UMenu& target, const Entries& selected) const {
    for (const int command : kConditionalCommands)
        target.EnableItem(command, IsAllowed(command, selected));
    target.CheckItem(IDM_FILES_LARGE_ICONS, view == LVS_ICON);
    target.CheckItem(IDM_FILES_LIST, view == LVS_LIST);
    target.CheckItem(IDM_FILES_DETAILS, view == LVS_REPORT);
}

void ppManageFiles::ShowContextMenu() {
    const Entries selected = SelectedEntries();
    const int flags = selected.IsEmpty() ? 0 : selected[0]->flags;
    ContextMenu which = kForNothing;
    if (list.GetSelCount() > 1 || (flags & FSF_FILE))
        which = kForFiles;
    else if (flags & FSF_DIRECTORY)
        which = kForFolder;
    else if (!IsInside() && CurrentDisk())
        which = kForDisk;

    POINT cursor{};
    GetCursorPos(&cursor);
    if (UMenu* popup = contextMenu.GetSubMenu(which)) {
        UpdateMenu(*popup, selected);
        popup->TrackPopup(TPM_RIGHTBUTTON, cursor.x, cursor.y, GetDialog());
    }
}

void ppManageFiles::Open() {
    if (list.GetCurSel() < 0)
        return;
    const int item = list.GetCurSelData();
    if (item == kUpEntry)
        location.Truncate(location.ReverseFind(L'\\'));
    else if (!IsInside())
        location = disks[item]->name;
    else if (folder.entries[item]->flags & (FSF_DIRECTORY | FSF_DISK))
        location = PathOf(folder.entries[item]->name);
    else
        return;
    Rebuild();
}
