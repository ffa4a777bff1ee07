#include "comm/pages/files/file_manager.h"

#include <unordered_set>

#include "comm/pages/files/file_display.h"
#include "comm/pages/files/file_manager_ids.h"
#include "core/base/file_utility.h"
#include "frame/common_ids.h"

namespace {

// By column, from the size on.
constexpr uint32_t DiskProperties::*kDiskSizes[] = {&DiskProperties::totalKB, &DiskProperties::freeKB,
                                                    &DiskProperties::usedKB};
// By column, from the name on.
constexpr int kDiskTitles[] = {IDS_TITLE_NAME, IDS_FILES_CAPACITY, IDS_FILES_FREE, IDS_FILES_USED};
constexpr int kFileTitles[] = {IDS_TITLE_NAME, IDS_SIZE};

// What a row is sorted by.
struct SortKey {
    int kind;        // the low flags: file, folder or disk
    long long size;  // -1 when it isn't reported
    const OString& name;
};

constexpr int kKindFlags = 0xF;

long long SizeKey(uint32_t size) {
    return size == kSizeNotReported ? -1 : static_cast<long long>(size);
}

// Folders come first. Other entries of different kinds go by name alone.
int Compare(const SortKey& left, const SortKey& right) {
    const bool leftFolder = left.kind & FSF_DIRECTORY, rightFolder = right.kind & FSF_DIRECTORY;
    if (leftFolder != rightFolder)
        return leftFolder ? -1 : 1;
    if (left.kind == right.kind && left.size != right.size)
        return left.size < right.size ? -1 : 1;
    return left.name.CompareNoCase(right.name);
}

}  // namespace

void ppManageFiles::Rebuild() {
    KeepColumnWidths();
    // The rows go first, since they point into the listing.
    list.ResetContent();
    if (!ReadListing()) {
        CloseDialog(IDCANCEL);
        return;
    }
    list.Send(WM_SETREDRAW, FALSE);
    if (IsInside())
        FillFolder();
    else
        FillDisks();
    Sort();
    list.Send(WM_SETREDRAW, TRUE);
    list.Invalidate();
    ShowSelection();
}

// False when not even the disks can be listed.
bool ppManageFiles::ReadListing() {
    location.TrimRight("\\");
    for (;;) {
        WM_SetText(IDC_FILES_PATH, location);
        folder.Clear();
        if (!IsInside())
            disks.Clear();
        if ((IsInside() ? storage->GetDirectoryInformation(location, folder) : storage->GetDiskInformation(disks)) ==
            FS_SUCCESS)
            return true;
        if (Message(IDS_FILES_CANNOT_LIST, IDS_FILES_CAPTION, MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY)
            continue;
        if (!IsInside())
            return false;
        location.Empty();
    }
}

void ppManageFiles::KeepColumnWidths() {
    if (!shownLayout || view != LVS_REPORT)
        return;
    OTypedArray<int> widths;
    list.GetColumnWidths(widths);
    for (int i = 0; i < widths.GetSize() && i < std::ssize(shownColumns); ++i)
        shownLayout->widths[shownColumns[i] - kName] = widths[i];
}

void ppManageFiles::AddColumns() {
    shownLayout = &CurrentLayout();
    shownColumns.assign(shownLayout->available.begin(), shownLayout->available.end());
    list.DeleteAllColumns();
    for (const Column column : shownColumns) {
        const int title = IsInside() ? kFileTitles[column - kName] : kDiskTitles[column - kName];
        list.AddColumn(title, shownLayout->widths[column - kName], column == kName ? LVCFMT_LEFT : LVCFMT_RIGHT);
    }
}

int ppManageFiles::AddRow(OString name, const OString& furtherCells, int data, int icon) {
    if (!imageOfIcon.contains(icon)) {
        const UniqueIcon smallIcon(
            GetLocale()->GetIcon(icon, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
        smallIcons.Add(smallIcon.get());
        imageOfIcon[icon] = largeIcons.Add(GetLocale()->GetIcon(icon));
    }
    name.Replace("\t", " ");
    const int row = list.AddString(name + furtherCells, data);
    list.SetImage(row, imageOfIcon[icon]);
    return row;
}

void ppManageFiles::FillDisks() {
    for (DiskProperties* disk : disks) {
        for (const Column column : {kSize, kFree, kUsed}) {
            if (disk->*kDiskSizes[column - kSize] != kSizeNotReported)
                diskLayout.available.insert(column);
        }
        CompleteSizes(*disk);
    }
    if (diskLayout.available.contains(kSize))
        diskLayout.available.erase(kUsed);
    list.MakeSingleSelect();
    AddColumns();

    for (int i = 0; i < disks.GetSize(); ++i) {
        const DiskProperties& disk = *disks[i];
        OString cells;
        for (const Column column : std::span(shownColumns).subspan(1)) {
            const uint32_t size = disk.*kDiskSizes[column - kSize];
            cells << '\t'
                  << (size == kSizeNotReported ? OString() : FormatDiskSize(size, GetLocale()->GetThousandSeparator()));
        }
        AddRow(disk.label.IsEmpty() ? disk.name : disk.name + " (" + disk.label + ")", cells, i, LookOf(disk).icon);
    }
}

void ppManageFiles::FillFolder() {
    if (std::ranges::any_of(folder.entries,
                            [](const FileProperties* entry) { return entry->size != kSizeNotReported; }))
        fileLayout.available.insert(kSize);
    list.MakeMultiSelect();
    AddColumns();

    std::unordered_set<OString> unseenOnClipboard;
    if (!clipboard.IsEmpty() && FileUtility::PathPart(clipboard[0]) == location)
        unseenOnClipboard.insert(clipboard.begin(), clipboard.end());
    const OString separator = GetLocale()->GetThousandSeparator();
    AddRow("[..]", {}, kUpEntry, IDI_FILES_UP);
    for (int i = 0; i < folder.entries.GetSize(); ++i) {
        const FileProperties& entry = *folder.entries[i];
        const OString size = entry.size == kSizeNotReported ? OString() : "\t" + FormatFileSize(entry.size, separator);
        const int row = AddRow(entry.name, size, i, LookOf(entry).icon);
        if (unseenOnClipboard.erase(PathOf(entry.name)) && clipboardCut)
            list.SetItemState(row, LVIS_CUT, LVIS_CUT);
    }
    if (!unseenOnClipboard.empty()) {
        clipboard.RemoveAll();
        list.SetItemState(-1, 0, LVIS_CUT);
    }
}

int ppManageFiles::CompareRows(int left, int right) const {
    if (left == kUpEntry || right == kUpEntry)
        return (right == kUpEntry) - (left == kUpEntry);
    const int column = std::abs(shownLayout->sortColumn);
    const auto keyOf = [&](int item) -> SortKey {
        if (!IsInside())
            return {0, column >= kSize ? SizeKey(disks[item]->*kDiskSizes[column - kSize]) : 0, disks[item]->name};
        const FileProperties& entry = *folder.entries[item];
        return {entry.flags & kKindFlags, column == kSize ? SizeKey(entry.size) : 0, entry.name};
    };
    const int byValue = Compare(keyOf(left), keyOf(right));
    const int order = byValue != 0 ? byValue : left - right;
    return shownLayout->sortColumn < 0 ? -order : order;
}

void ppManageFiles::Sort() {
    const auto compare = [](LPARAM left, LPARAM right, LPARAM page) {
        return reinterpret_cast<const ppManageFiles*>(page)->CompareRows(static_cast<int>(left),
                                                                         static_cast<int>(right));
    };
    list.SortByData(compare, reinterpret_cast<LPARAM>(this));
    const int sortColumn = shownLayout->sortColumn;
    const auto arrow = sortColumn < 0 ? UListView::kArrowDown : UListView::kArrowUp;
    for (int i = 0; i < std::ssize(shownColumns); ++i)
        list.SetColumnImage(i, shownColumns[i] == std::abs(sortColumn) ? arrow : UListView::kNoArrow);
}

void ppManageFiles::SortBy(int shownColumn) {
    if (shownColumn < 0 || shownColumn >= std::ssize(shownColumns))
        return;
    int& sortColumn = shownLayout->sortColumn;
    sortColumn = std::abs(sortColumn) == shownColumns[shownColumn] ? -sortColumn : shownColumns[shownColumn];
    Sort();
}

ppManageFiles::Entries ppManageFiles::SelectedEntries() const {
    OTypedArray<int> items;
    if (IsInside() && list.GetSelCount() > 0)
        list.GetSelItemsData(items);
    Entries selected;
    for (const int item : items) {
        if (folder.entries.IsValidIndex(item))
            selected.Add(folder.entries[item]);
    }
    return selected;
}

DiskProperties* ppManageFiles::CurrentDisk() const {
    if (!IsInside())
        return list.GetCurSel() >= 0 ? disks[list.GetCurSelData()] : nullptr;
    const auto found = std::ranges::find_if(disks, [&](const DiskProperties* disk) {
        return PathOf("").StartsWithNoCase(OString(disk->name).TrimRight("\\") + "\\");
    });
    return found == disks.end() ? nullptr : *found;
}
