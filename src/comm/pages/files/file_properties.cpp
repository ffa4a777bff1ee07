#include "comm/pages/files/file_properties.h"

#include "comm/pages/files/file_display.h"
#include "comm/pages/files/file_manager_ids.h"
#include "frame/common_ids.h"

namespace {

// Nothing when one of the sizes isn't reported.
template <class Record>
std::optional<uint64_t> Sum(const OPointerArray<Record*>& records, uint32_t Record::*size) {
    uint64_t sum = 0;
    for (const Record* record : records) {
        if (record->*size == kSizeNotReported)
            return std::nullopt;
        sum += record->*size;
    }
    return sum;
}

OString TypeName(const prtpage& page, const EntryLook& look) {
    return look.typeText ? page.GetString(look.typeText) : OString();
}

}  // namespace

void ppFileProperties_Disk::Init() {
    prtpage::Init();
    disks = UserData<OPointerArray<DiskProperties*>>("DiskProperties");
    icon.Bind(this, IDC_FILE_PROPERTIES_DISK_ICON);
}

void ppFileProperties_Disk::Refresh(bool full) {
    if (!full || !disks || disks->IsEmpty())
        return;
    const DiskProperties& disk = *disks->GetAt(0);
    icon.SetIcon(GetLocale()->GetIcon(LookOf(disk).icon));
    WM_SetText(IDC_FILE_PROPERTIES_DISK_NAME, disk.label.IsEmpty() ? disk.name : disk.name + "(" + disk.label + ")");
    const OString readOnly = disk.flags & FSF_READONLY ? " " + GetString(IDS_FILES_READ_ONLY_DISK) : OString();
    WM_SetText(IDC_FILE_PROPERTIES_TYPE, TypeName(*this, LookOf(disk)) + readOnly);
    ShowSum(IDC_FILE_PROPERTIES_CAPACITY, &DiskProperties::totalKB);
    ShowSum(IDC_FILE_PROPERTIES_USED, &DiskProperties::usedKB);
    ShowSum(IDC_FILE_PROPERTIES_FREE, &DiskProperties::freeKB);
}

void ppFileProperties_Disk::ShowSum(int id, uint32_t DiskProperties::*size) {
    const auto sum = Sum(*disks, size);
    WM_SetText(id, sum ? FormatDiskSize(*sum, GetLocale()->GetThousandSeparator()) : GetString(IDS_UNKNOWN));
}

void ppFileProperties_File::Init() {
    prtpage::Init();
    icon.Bind(this, IDC_FILE_PROPERTIES_ICON);
    nameEdit.Bind(this, IDC_FILE_PROPERTIES_NAME);

    const auto* selected = UserData<OPointerArray<FileProperties*>>("FilePropertiesArray");
    const auto* path = UserData<OString>("FileLocationPath");
    const auto* directory = UserData<OString>("FileCurrentDirectory");
    storage = UserData<FileSystem>("FileSystem");
    renamed = UserData<bool>("FileRename");
    const bool allowed = renamed && std::exchange(*renamed, false);
    if (!selected || selected->IsEmpty() || !path || !directory || !storage)
        return;
    entries = *selected;
    firstPath = *path;
    folder = *directory;
    mayRename = allowed;
    name = storedName = entries[0]->name;
}

void ppFileProperties_File::Refresh(bool full) {
    if (!full)
        return;
    if (!mayRename) {
        nameEdit.SetExtendedSyle(nameEdit.GetExtendedStyle() & ~WS_EX_CLIENTEDGE);
        SetWindowPos(nameEdit.GetHwnd(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        nameEdit.SetReadOnly();
    }
    if (entries.IsEmpty())
        return;
    const bool single = entries.GetSize() == 1;
    icon.SetIcon(GetLocale()->GetIcon(single ? LookOf(*entries[0]).icon : IDI_FILES_SEVERAL));
    nameEdit.SetText(single ? name : CountText());
    WM_SetText(IDC_FILE_PROPERTIES_TYPE, TypeText());
    WM_SetText(IDC_FILE_PROPERTIES_SIZE, SizeText());
    WM_SetText(IDC_FILE_PROPERTIES_LOCATION, firstPath.Left(firstPath.ReverseFind(L'\\')));
    BM_SetCheck(IDC_FILE_PROPERTIES_READ_ONLY, AllHave(FSF_READONLY));
    BM_SetCheck(IDC_FILE_PROPERTIES_HIDDEN, AllHave(FSF_HIDDEN));
}

OString ppFileProperties_File::CountText() const {
    const int folders = static_cast<int>(std::ranges::count_if(
        entries, [](const FileProperties* entry) { return LookOf(*entry).icon == IDI_FILES_FOLDER; }));
    const int files = entries.GetSize() - folders;
    OStringArray parts;
    if (folders > 0)
        parts.Add(FormatCount(*this, folders == 1 ? IDS_FILES_ONE_FOLDER : IDS_FILES_FOLDERS, folders));
    if (files > 0)
        parts.Add(FormatCount(*this, files == 1 ? IDS_FILES_ONE_FILE : IDS_FILES_FILES, files));
    return parts.Join(", ");
}

OString ppFileProperties_File::TypeText() const {
    const EntryLook first = LookOf(*entries[0]);
    const bool alike = std::ranges::all_of(
        entries, [&](const FileProperties* entry) { return LookOf(*entry).typeText == first.typeText; });
    return alike ? TypeName(*this, first) : GetString(IDS_FILE_TYPE_SEVERAL);
}

OString ppFileProperties_File::SizeText() const {
    const auto sum = Sum(entries, &FileProperties::size);
    return sum ? FormatString(IDS_FILES_BYTES, {GroupDigits(*sum, GetLocale()->GetThousandSeparator())})
               : GetString(IDS_UNKNOWN);
}

bool ppFileProperties_File::AllHave(FileSystemFlag flag) const {
    return std::ranges::all_of(entries, [&](const FileProperties* entry) { return (entry->flags & flag) != 0; });
}

bool ppFileProperties_File::Command(WORD id, WORD code, long) {
    if (id != IDC_FILE_PROPERTIES_NAME || code != EN_UPDATE || !mayRename || IsRefreshing())
        return kNoRefresh;
    name = nameEdit.GetText();
    return kRefresh;
}

void ppFileProperties_File::Rename() {
    const OString prefix = folder.IsEmpty() ? folder : folder + "\\";
    // The manager lists the folder again, which shows the user whether the file system took the name.
    *renamed = true;
    // A refused name keeps the file's real one, so that another try renames the file that is there.
    if (storage->MoveFile(prefix + storedName, prefix + name) == FS_SUCCESS)
        storedName = name;
}

void ppFileProperties_File::Apply() {
    if (name != storedName)
        Rename();
    prtpage::Apply();
}
