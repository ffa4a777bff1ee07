#pragma once

#include <array>
#include <map>
#include <set>

#include "comm/storage/file_system.h"
#include "frame/prtpage.h"
#include "ui/image_list.h"
#include "ui/list_view.h"
#include "ui/pop_button.h"

// Browses the printer's storage, and moves files between it and the computer.
class ppManageFiles : public prtpage {
public:
    DECLARE_PAGE(ppManageFiles)

private:
    // Also the stored sort column, which is negative when descending.
    enum Column : int { kName = 1, kSize, kFree, kUsed };

    // What the disk list and the folder list each remember.
    struct Layout {
        OTypedArray<int> widths;
        int sortColumn = kName;
        // A column stays once some item has had a value for it.
        std::set<Column> available{kName};
    };

    // Keeps Enter for opening the selected item. The dialog would take it for its Close button.
    class List : public UListView_Data<int> {
        UINT OnGetDialogCode(UINT code, const MSG* message) override {
            const bool enter = message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN;
            return enter && GetCurSel() >= 0 ? code | DLGC_WANTMESSAGE : code;
        }
    };

    using Entries = OPointerArray<FileProperties*>;

    // The dialog (file_manager.cpp)
    void Init() override;
    void Refresh(bool full) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/ManageFiles.html"; }
    void BindMenus();
    void LoadSettings();
    void ShowSelection();
    void UpdateMenu(UMenu& target, const Entries& selected) const;
    void ShowContextMenu();
    void Open();

    // The listing (file_manager_list.cpp)
    void Rebuild();
    bool ReadListing();
    void FillDisks();
    void FillFolder();
    void KeepColumnWidths();
    void AddColumns();
    int AddRow(OString name, const OString& furtherCells, int data, int icon);
    void Sort();
    void SortBy(int shownColumn);
    int CompareRows(int left, int right) const;
    bool IsInside() const { return !location.IsEmpty(); }
    Layout& CurrentLayout() { return IsInside() ? fileLayout : diskLayout; }
    OString PathOf(const OString& name) const { return location + "\\" + name; }
    Entries SelectedEntries() const;
    // The location's disk; at the top level, the selected one. May be null.
    DiskProperties* CurrentDisk() const;

    // The commands (file_manager_commands.cpp)
    bool Command(WORD id, WORD code, long control) override;
    bool IsAllowed(int command, const Entries& selected) const;
    bool CanPaste() const;
    void Run(int command, const Entries& selected);
    void RebuildAfter(const std::function<FSRESULT()>& call);
    void Delete(const Entries& selected);
    void Rename(const FileProperties& file);
    void TakeToClipboard(const Entries& selected, bool cut);
    void Paste();
    void AddFiles();
    void MakeFolder();
    void Format(const DiskProperties& disk);
    void Retrieve(const Entries& selected);
    void RetrieveInto(const OString& source, const Entries& entries, bool keepFolders);
    void SaveOneFile(const FileProperties& file);
    void ShowProperties(const Entries& selected);
    void ShowSheet(const char* title, const char* dialogName);
    void SetView(int style);
    void SelectAll();

    std::array<UPopButton, 4> menuButtons;
    UMenu menu;
    UMenu contextMenu;
    UImageList smallIcons;
    UImageList largeIcons;
    std::map<int, int> imageOfIcon;
    List list;
    // Selecting many rows notifies once for each, so the dialog asks itself to catch up once, afterwards.
    bool selectionPending = false;

    FileSystem* storage = nullptr;
    // Empty while the disks are listed.
    OString location;
    DiskInformation disks;
    DirectoryInformation folder;
    OStringArray clipboard;
    bool clipboardCut = false;

    Layout diskLayout{{190, 80, 80, 80}};
    Layout fileLayout{{270, 80}};
    Layout* shownLayout = nullptr;
    std::vector<Column> shownColumns;
    int view = LVS_REPORT;
    OString retrieveFolder;

    static constexpr int kUpEntry = -2;
    static constexpr WORD kSelectionChanged = 40050;
};
