/*
 * Carries out file operations on local drives through the Windows API and turns each outcome into
 * an FSRESULT. A simple operation is one system call whose last error is mapped at once by
 * WindowsErrorToFSResult, so nothing may run between a failed call and that mapping. Reading and
 * writing go further: they open the file unshared, move the whole content in one call, and succeed
 * only when the byte count matches and the handle closes without error.
 */
#include "comm/storage/file_system_native.h"

#include "core/base/exception.h"
#include "core/base/file_utility.h"
#include "core/base/handles.h"
#include "ui/activation_context.h"

namespace {

constexpr uint32_t kOperations = FSOP_GET | FSOP_PUT | FSOP_DELETE_FILE | FSOP_RENAME | FSOP_CUT | FSOP_PASTE_MOVE |
                                 FSOP_COPY | FSOP_PASTE_COPY | FSOP_MAKE_DIRECTORY | FSOP_REMOVE_DIRECTORY;
constexpr uint64_t kBytesPerKB = 1024;

FSRESULT LastError() {
    return FileSystem_Native::WindowsErrorToFSResult(GetLastError());
}

FSRESULT ResultOf(BOOL succeeded) {
    return succeeded ? FS_SUCCESS : LastError();
}

DiskProperties DescribeDrive(const wchar_t* root) {
    DiskProperties disk;
    disk.name = OString(root).MakeUpper().TrimRight("\\");
    wchar_t label[MAX_PATH] = {};
    DWORD volumeFlags = 0;
    // A drive without a disk in it fails here and in the size query, so it keeps the default
    // label, flags and sizes but is still listed.
    if (GetVolumeInformationW(root, label, MAX_PATH, nullptr, nullptr, &volumeFlags, nullptr, 0))
        disk.label = label;
    const UINT type = GetDriveTypeW(root);
    if ((volumeFlags & FILE_READ_ONLY_VOLUME) || type == DRIVE_CDROM)
        disk.flags |= FSF_READONLY;
    if (type == DRIVE_REMOVABLE)
        disk.flags |= FSF_FORMATTABLE;
    if (ULARGE_INTEGER total, free; GetDiskFreeSpaceExW(root, nullptr, &total, &free)) {
        // Whole kilobytes, rounded down: 1,474,560 bytes give 1440.
        disk.totalKB = ReportedSize(total.QuadPart / kBytesPerKB);
        disk.freeKB = ReportedSize(free.QuadPart / kBytesPerKB);
    }
    return disk;
}

// With a share mode of 0 the open fails while others have the file open for reading or writing,
// and they are kept out until this handle closes.
UniqueHandle OpenAlone(const OString& path, DWORD access, DWORD disposition) {
    return UniqueHandle(CreateFileW(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Closing can still fail, as on a network drive.
FSRESULT FinishTransfer(UniqueHandle& file, DWORD transferred, size_t wanted) {
    // A short transfer need not set a Windows error, and an ERROR_SUCCESS left there would map to
    // FS_SUCCESS, hence the plain failure. Releasing the handle keeps its owner from closing it a
    // second time.
    return transferred == wanted ? ResultOf(CloseHandle(file.release())) : FS_FAILURE;
}

}  // namespace

FSRESULT FileSystem_Native::WindowsErrorToFSResult(unsigned long error) {
    switch (error) {
    case ERROR_SUCCESS:
    // A directory search ends with this error once it has run through, which lets
    // GetDirectoryInformation return the last error as its result.
    case ERROR_NO_MORE_FILES:
        return FS_SUCCESS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return FS_NOT_FOUND;
    case ERROR_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
    case ERROR_WRITE_PROTECT:
        return FS_ACCESS_DENIED;
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
        return FS_INVALID_NAME;
    default:
        return FS_FAILURE;
    }
}

FSRESULT FileSystem_Native::GetDiskInformation(DiskInformation& disks) {
    const DWORD length = GetLogicalDriveStringsW(0, nullptr);
    std::vector<wchar_t> roots(length + 1);
    if (length == 0 || GetLogicalDriveStringsW(length, roots.data()) == 0)
        return LastError();
    // The roots lie end to end, as "C:\", NUL, "D:\", NUL and a last NUL, so a step of wcslen + 1
    // moves four characters here.
    for (const wchar_t* root = roots.data(); *root; root += wcslen(root) + 1)
        disks.AddDisk(DescribeDrive(root));
    return FS_SUCCESS;
}

FSRESULT FileSystem_Native::FormatDisk(const OString& disk) {
    constexpr UINT kDefaultFormat = 0xFFFF;
    const wchar_t letter = OString(disk).MakeUpper()[0];
    // Takes a letter and a colon and nothing more: "a:" becomes drive 0 and "C:" drive 2 below,
    // while "C:\" is refused.
    if (disk.Mid(1) != ":" || letter < L'A' || letter > L'Z')
        return FS_NOT_SUPPORTED;
    const ActivationContextScope context;
    const UniqueModule shell(LoadLibraryExW(L"SHELL32.DLL", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    const auto formatDrive = GetProcedure<DWORD(WINAPI*)(HWND, UINT, UINT, UINT)>(shell.get(), "SHFormatDrive");
    if (!formatDrive)
        return FS_NOT_SUPPORTED;

    // Windows may show its own boxes, such as the one that asks for a disk.
    const UINT errorMode = SetErrorMode(GetErrorMode() & ~SEM_FAILCRITICALERRORS);
    formatDrive(nullptr, letter - L'A', kDefaultFormat, 0);
    SetErrorMode(errorMode);
    return FS_SUCCESS;
}

FSRESULT FileSystem_Native::GetDirectoryInformation(const OString& path, DirectoryInformation& folder) {
    folder.operations = kOperations;
    // The added backslash matters for a bare drive: "A:*.*" would search that drive's current
    // directory, not its root.
    const OString pattern = path + "\\*.*";
    WIN32_FIND_DATAW found;
    const UniqueFind search(FindFirstFileW(pattern, &found));
    // The root of an empty disk doesn't even have ".".
    if (!search)
        return GetLastError() == ERROR_FILE_NOT_FOUND && path.EndsWith(":") ? FS_SUCCESS : LastError();
    do {
        folder.AddEntry(found);
    } while (FindNextFileW(search.get(), &found));
    // The loop ends when FindNextFileW fails. Running out of entries maps to FS_SUCCESS; after
    // another error the entries added so far stay in the folder.
    return LastError();
}

FSRESULT FileSystem_Native::MakeDirectory(const OString& path) {
    if (CreateDirectoryW(path, nullptr))
        return FS_SUCCESS;
    // Kept before IsDirectory is asked, since its own calls may replace the last error. A
    // directory that already exists counts as made.
    const FSRESULT result = LastError();
    return FileUtility::IsDirectory(path) ? FS_SUCCESS : result;
}

FSRESULT FileSystem_Native::RemoveDirectory(const OString& path) {
    return ResultOf(RemoveDirectoryW(path));
}

FSRESULT FileSystem_Native::GetFile(const OString& path, OBuffer<char>& contents) {
    return FileSystem_Native::GetFileUpTo(path, contents, UINT64_MAX);
}

// The size is taken before anything is read, and a file that grows meanwhile is read no further.
FSRESULT FileSystem_Native::GetFileUpTo(const OString& path, OBuffer<char>& contents, uint64_t most) {
    UniqueHandle file = OpenAlone(path, GENERIC_READ, OPEN_EXISTING);
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size))
        return LastError();
    // With a limit of 10, a file of 10 bytes is read and one of 11 stops here, before the buffer
    // is sized.
    if (static_cast<uint64_t>(size.QuadPart) > most) {
        contents.Empty();
        return FS_STOP_TRANSFER;
    }
    if (size.QuadPart >= kSizeNotReported)
        return FS_FAILURE;
    return ExceptionBoundary("FileSystem_Native::GetFile", FS_FAILURE, [&] {
        contents.SetSize(size.LowPart);
        DWORD read = 0;
        // An empty file needs no read: 0 bytes read match the 0 wanted.
        if (!contents.IsEmpty() && !ReadFile(file.get(), contents.GetData(), size.LowPart, &read, nullptr))
            return LastError();
        return FinishTransfer(file, read, contents.GetSize());
    });
}

FSRESULT FileSystem_Native::PutFile(const OString& path, const OBuffer<char>& contents) {
    // CREATE_ALWAYS empties an existing file at once, so an empty buffer leaves an empty file
    // without a write.
    UniqueHandle file = OpenAlone(path, GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    if (!file || (!contents.IsEmpty() &&
                  !WriteFile(file.get(), contents.GetData(), ReportedSize(contents.GetSize()), &written, nullptr)))
        return LastError();
    return FinishTransfer(file, written, contents.GetSize());
}

FSRESULT FileSystem_Native::CopyFile(const OString& source, const OString& destination) {
    return ResultOf(CopyFileW(source, destination, FALSE));
}

FSRESULT FileSystem_Native::MoveFile(const OString& source, const OString& destination) {
    // A rename can't cross volumes, so for files MOVEFILE_COPY_ALLOWED lets Windows copy and then
    // delete the source.
    return ResultOf(MoveFileExW(source, destination, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED));
}

FSRESULT FileSystem_Native::RemoveFile(const OString& path) {
    return ResultOf(DeleteFileW(path));
}
