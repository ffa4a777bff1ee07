#pragma once

#include <cstdint>

#include "configbase_api.h"
#include "core/base/containers.h"
#include "core/base/win32.h"

enum FSRESULT : int32_t {
    FS_SUCCESS = 0,
    FS_FAILURE = 1,  // worth another try
    FS_NOT_SUPPORTED = 2,
    FS_ACCESS_DENIED = 3,
    FS_NOT_FOUND = 4,
    FS_INVALID_NAME = 5,
    // Only the file systems of driver modules return these two, and GetFileUpTo the second for a file too large.
    FS_DEVICE_FAILURE = 6,
    FS_STOP_TRANSFER = 7,
};

enum FileSystemFlag : uint16_t {
    FSF_FILE = 0x0001,
    FSF_DIRECTORY = 0x0002,
    FSF_DISK = 0x0004,
    FSF_READONLY = 0x0100,
    FSF_SYSTEM = 0x0200,
    FSF_HIDDEN = 0x0400,
    FSF_FORMATTABLE = 0x0800,
};

// The kind of a file or disk, which chooses its icon and its type text.
enum EntryType : uint16_t {
    FST_NONE = 0,
    FST_TEXT = 10,
    FST_IMAGE = 20,
    FST_BAR_CODE = 30,
    FST_FONT = 40,
    FST_TRUETYPE_FONT = 41,
    FST_POSTSCRIPT_FONT = 42,
    FST_LIBRARY = 50,
    FST_DISK = 500,
    FST_DISK_2 = 510,
    FST_DISK_3 = 520,
};

enum FileSystemOperation : uint32_t {
    FSOP_GET = 0x00000001,
    FSOP_PUT = 0x00000002,
    FSOP_DELETE_FILE = 0x00000004,
    FSOP_DELETE_ALL = 0x00000008,  // RemoveFile takes "*" as a name
    FSOP_RENAME = 0x00000080,
    FSOP_CUT = 0x00000100,
    FSOP_PASTE_MOVE = 0x00000200,
    FSOP_COPY = 0x00000400,
    FSOP_PASTE_COPY = 0x00000800,
    FSOP_MAKE_DIRECTORY = 0x00010000,
    FSOP_REMOVE_DIRECTORY = 0x00080000,
};

inline constexpr uint32_t kSizeNotReported = 0xFFFFFFFF;

// A size as the records hold it. One that doesn't fit becomes the largest that does.
constexpr uint32_t ReportedSize(uint64_t size) {
    return static_cast<uint32_t>(std::min<uint64_t>(size, kSizeNotReported - 1));
}

// By the name's extension.
CONFIGBASE_API EntryType FileTypeOfName(const OString& name);

struct DiskProperties {
    OString name;  // also the first part of every path on the disk
    OString label;
    uint16_t flags = FSF_DISK;
    uint16_t kind = FST_DISK;
    uint32_t totalKB = kSizeNotReported;
    uint32_t freeKB = kSizeNotReported;
    uint32_t usedKB = kSizeNotReported;
};

// Owns its records.
struct DiskInformation : OPointerArray<DiskProperties*> {
    DiskInformation() = default;
    DiskInformation(const DiskInformation&) = delete;
    DiskInformation& operator=(const DiskInformation&) = delete;
    ~DiskInformation() override { Clear(); }

    void Clear() { DeleteAll(); }
    void AddDisk(DiskProperties disk);
};

struct FileProperties {
    OString name;
    uint16_t flags = FSF_FILE;
    uint16_t type = FST_NONE;
    uint32_t size = kSizeNotReported;
};

// Owns its entries.
struct CONFIGBASE_API DirectoryInformation {
    DirectoryInformation() = default;
    DirectoryInformation(const DirectoryInformation&) = delete;
    DirectoryInformation& operator=(const DirectoryInformation&) = delete;
    ~DirectoryInformation() { Clear(); }

    void Clear() { entries.DeleteAll(); }
    void AddEntry(FileProperties entry);
    // Passes over "." and "..".
    void AddEntry(const WIN32_FIND_DATAW& found);

    uint32_t operations = 0;
    OPointerArray<FileProperties*> entries;
};

inline void DiskInformation::AddDisk(DiskProperties disk) {
    const int index = Add(nullptr);
    SetAt(index, new DiskProperties(std::move(disk)));
}

// A printer's storage. A path is a disk's name, folders and a file name, joined by "\". Listings are appended to the
// caller's record. This class supports nothing, but can copy and move files for a subclass that gets, puts and
// removes them.
class CONFIGBASE_API FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = default;
    FileSystem& operator=(const FileSystem&) = default;
    virtual ~FileSystem() = default;

    virtual FSRESULT GetDiskInformation(DiskInformation&) { return FS_NOT_SUPPORTED; }
    virtual FSRESULT FormatDisk(const OString& /*disk*/) { return FS_NOT_SUPPORTED; }
    virtual FSRESULT GetDirectoryInformation(const OString& /*path*/, DirectoryInformation&) {
        return FS_NOT_SUPPORTED;
    }
    // A folder that is already there counts as made.
    virtual FSRESULT MakeDirectory(const OString& /*path*/) { return FS_NOT_SUPPORTED; }
    virtual FSRESULT CopyDirectory(const OString& /*source*/, const OString& /*destination*/) {
        return FS_NOT_SUPPORTED;
    }
    virtual FSRESULT MoveDirectory(const OString& /*source*/, const OString& /*destination*/) {
        return FS_NOT_SUPPORTED;
    }
    virtual FSRESULT RemoveDirectory(const OString& /*path*/) { return FS_NOT_SUPPORTED; }
    virtual FSRESULT GetFile(const OString& /*path*/, OBuffer<char>&) { return FS_NOT_SUPPORTED; }
    virtual FSRESULT PutFile(const OString& /*path*/, const OBuffer<char>&) { return FS_NOT_SUPPORTED; }
    virtual FSRESULT CopyFile(const OString& source, const OString& destination);
    virtual FSRESULT MoveFile(const OString& source, const OString& destination);
    virtual FSRESULT RemoveFile(const OString& /*path*/) { return FS_NOT_SUPPORTED; }
    // Driver modules derive their own storages from this class and were built against its table of operations, so
    // it takes no more virtual ones.
};

// As storage.GetFile, but a file of more than `most` bytes leaves the buffer empty and gives FS_STOP_TRANSFER, with
// `tooLarge` set. The computer's drives and FTP refuse such a file before they read it, or stop reading once `most` is
// passed; any other storage, a module's subclass of those included, is asked for the whole file, checked after.
CONFIGBASE_API FSRESULT GetFileUpTo(FileSystem& storage, const OString& path, OBuffer<char>& contents, uint64_t most,
                                    bool* tooLarge = nullptr);
