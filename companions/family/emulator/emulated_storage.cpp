#include "family/emulator/emulated_storage.h"

namespace {

constexpr uint32_t kBytesPerKB = 1024;
constexpr int kLongestName = 64;
constexpr uint32_t kOperations = FSOP_GET | FSOP_PUT | FSOP_DELETE_FILE | FSOP_RENAME | FSOP_CUT | FSOP_PASTE_MOVE |
                                 FSOP_COPY | FSOP_PASTE_COPY | FSOP_MAKE_DIRECTORY | FSOP_REMOVE_DIRECTORY;

struct Disk {
    const char* name;
    const char* label;
    const char* key;
    EntryType kind;
    uint16_t flags;
    uint32_t totalKB;
};

constexpr Disk kDisks[] = {
    {"E:", "Flash", "Storage/Flash", FST_DISK_3, FSF_DISK | FSF_FORMATTABLE, 8192},
    {"R:", "RAM", "Storage/RAM", FST_DISK_2, FSF_DISK, 2048},
};

bool IsValidName(const OString& name) {
    return !OString(name).TrimRight(". ").IsEmpty() && name.GetLength() <= kLongestName &&
           name.FindOneOf("/:*?\"<>|[]") < 0;
}

}  // namespace

// A folder is a key of the printer's memory, and a file a value.
struct EmulatedStorage::Place {
    FSRESULT result = FS_SUCCESS;
    const Disk* disk = nullptr;
    OString key = {};

    bool IsRoot() const { return key == disk->key; }
};

// Succeeds when the folder that holds the path's last name exists.
EmulatedStorage::Place EmulatedStorage::Locate(const OString& path) const {
    if (!printer.IsConnected())
        return {FS_FAILURE};
    const OStringArray names = OStringArray::FromSplit(path, "\\");
    const Disk* disk =
        std::ranges::find_if(kDisks, [&](const Disk& d) { return !names.IsEmpty() && names[0].EqualsNoCase(d.name); });
    if (disk == std::end(kDisks))
        return {FS_NOT_FOUND};
    Place place{FS_SUCCESS, disk, disk->key};
    for (int i = 1; i < names.GetSize(); ++i) {
        if (!IsValidName(names[i]))
            return {FS_INVALID_NAME};
        if (!place.IsRoot() && !printer.Memory().KeyExists(place.key))
            return {FS_NOT_FOUND};
        place.key << '/' << names[i];
    }
    return place;
}

size_t EmulatedStorage::SizeOf(const OString& value) const {
    return printer.Memory().GetBinary(value).value_or(ByteVector()).size();
}

uint64_t EmulatedStorage::UsedBytes(const OString& key) const {
    uint64_t used = 0;
    OStringArray names;
    printer.Memory().EnumValues(key, names);
    for (const OString& name : names)
        used += SizeOf(key + "/" + name);
    printer.Memory().EnumKeys(key, names);
    for (const OString& name : names)
        used += UsedBytes(key + "/" + name);
    return used;
}

FSRESULT EmulatedStorage::GetDiskInformation(DiskInformation& disks) {
    if (!printer.IsConnected())
        return FS_FAILURE;
    for (const Disk& disk : kDisks) {
        const uint32_t usedKB = ReportedSize((UsedBytes(disk.key) + kBytesPerKB - 1) / kBytesPerKB);
        disks.AddDisk({disk.name, disk.label, disk.flags, disk.kind, disk.totalKB,
                       disk.totalKB - std::min(usedKB, disk.totalKB)});
    }
    return FS_SUCCESS;
}

FSRESULT EmulatedStorage::FormatDisk(const OString& disk) {
    const Place place = Locate(disk);
    if (place.result != FS_SUCCESS)
        return place.result;
    if (!place.IsRoot() || !(place.disk->flags & FSF_FORMATTABLE))
        return FS_NOT_SUPPORTED;
    const bool declined = confirmFormat && !confirmFormat(disk);
    return declined || printer.Memory().Delete(place.key, true) ? FS_SUCCESS : FS_ACCESS_DENIED;
}

FSRESULT EmulatedStorage::GetDirectoryInformation(const OString& path, DirectoryInformation& folder) {
    const Place place = Locate(path);
    if (place.result != FS_SUCCESS)
        return place.result;
    OStringArray names;
    if (!printer.Memory().EnumKeys(place.key, names) && !place.IsRoot())
        return FS_NOT_FOUND;
    folder.operations = kOperations;
    for (const OString& name : names)
        folder.AddEntry(FileProperties{name, FSF_DIRECTORY});
    printer.Memory().EnumValues(place.key, names);
    for (const OString& name : names)
        folder.AddEntry({name, FSF_FILE, FileTypeOfName(name), ReportedSize(SizeOf(place.key + "/" + name))});
    return FS_SUCCESS;
}

FSRESULT EmulatedStorage::MakeDirectory(const OString& path) {
    const Place place = Locate(path);
    if (place.result != FS_SUCCESS)
        return place.result;
    if (printer.Memory().ValueExists(place.key))
        return FS_INVALID_NAME;
    return printer.Memory().CanWriteKey(place.key) ? FS_SUCCESS : FS_ACCESS_DENIED;
}

FSRESULT EmulatedStorage::RemoveDirectory(const OString& path) {
    DirectoryInformation folder;
    if (const FSRESULT result = GetDirectoryInformation(path, folder); result != FS_SUCCESS)
        return result;
    if (!folder.entries.IsEmpty())
        return FS_FAILURE;
    return printer.Memory().Delete(Locate(path).key, true) ? FS_SUCCESS : FS_ACCESS_DENIED;
}

FSRESULT EmulatedStorage::GetFile(const OString& path, OBuffer<char>& contents) {
    const Place place = Locate(path);
    if (place.result != FS_SUCCESS)
        return place.result;
    const auto bytes = printer.Memory().GetBinary(place.key);
    contents = OBuffer<char>(bytes.value_or(ByteVector()));
    return bytes ? FS_SUCCESS : FS_NOT_FOUND;
}

FSRESULT EmulatedStorage::PutFile(const OString& path, const OBuffer<char>& contents) {
    const Place place = Locate(path);
    if (place.result != FS_SUCCESS)
        return place.result;
    if (place.IsRoot() || printer.Memory().KeyExists(place.key))
        return FS_INVALID_NAME;
    if (UsedBytes(place.disk->key) - SizeOf(place.key) + contents.GetSize() >
        uint64_t{place.disk->totalKB} * kBytesPerKB)
        return FS_DEVICE_FAILURE;
    return printer.Memory().SetBinary(place.key, contents.Bytes()) ? FS_SUCCESS : FS_ACCESS_DENIED;
}

FSRESULT EmulatedStorage::RemoveFile(const OString& path) {
    const Place place = Locate(path);
    if (place.result != FS_SUCCESS)
        return place.result;
    if (!printer.Memory().ValueExists(place.key))
        return FS_NOT_FOUND;
    return printer.Memory().Delete(place.key) ? FS_SUCCESS : FS_ACCESS_DENIED;
}
