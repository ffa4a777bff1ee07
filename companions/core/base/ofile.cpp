#include "core/base/ofile.h"

#include <algorithm>

#include "core/base/event_log.h"
#include "core/base/file_utility.h"

namespace {

constexpr unsigned kUtf16CodePage = 1200;
constexpr size_t kMaxTransfer = size_t{16} << 20;

DWORD TransferSize(size_t wanted) {
    return static_cast<DWORD>(std::min(wanted, kMaxTransfer));
}

}  // namespace

bool OCore::OStream::Write(const void* data, size_t size) {
    const bool written = WriteBytes(AsBytes(data, size));
    failed |= !written;
    return written;
}

OCore::OStream& OCore::OStream::operator<<(const OString& text) {
    if (codePage == kUtf16CodePage)
        Write(text.c_str(), text.GetLength() * sizeof(wchar_t));
    else
        Write(AsBytes(text.ToCodePage(codePage)));
    return *this;
}

bool OFile::Open(const OString& path, unsigned mode) {
    Close();
    ClearFailure();
    const DWORD access = mode & kWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const DWORD sharing = mode & (kWrite | kDenyWrite) ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    handle.reset(CreateFileW(path, access, sharing, nullptr, mode & kCreate ? CREATE_ALWAYS : OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    return IsOpen();
}

uint64_t OFile::GetLength() const {
    LARGE_INTEGER size{};
    return IsOpen() && GetFileSizeEx(handle.get(), &size) ? size.QuadPart : 0;
}

uint64_t OFile::GetPosition() const {
    LARGE_INTEGER position{};
    return IsOpen() && SetFilePointerEx(handle.get(), {}, &position, FILE_CURRENT) ? position.QuadPart : 0;
}

bool OFile::Seek(int64_t offset, Origin origin) {
    return IsOpen() && SetFilePointerEx(handle.get(), LARGE_INTEGER{.QuadPart = offset}, nullptr, origin);
}

size_t OFile::Read(void* buffer, size_t size) {
    size_t done = 0;
    for (DWORD read = 0; IsOpen() && done < size; done += read) {
        if (!ReadFile(handle.get(), static_cast<char*>(buffer) + done, TransferSize(size - done), &read, nullptr) ||
            read == 0)
            break;
    }
    return done;
}

bool OFile::WriteBytes(ByteSpan bytes) {
    for (DWORD written = 0; IsOpen() && !bytes.empty(); bytes = bytes.subspan(written)) {
        if (!WriteFile(handle.get(), bytes.data(), TransferSize(bytes.size()), &written, nullptr) || written == 0)
            return false;
    }
    return IsOpen();
}

std::optional<ByteVector> OFile::ReadAll() {
    const uint64_t length = GetLength();
    if (length > MAXDWORD || !Seek(0))
        return std::nullopt;
    ByteVector bytes(length);
    if (Read(bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

std::optional<ByteVector> OFile::ReadAll(const OString& path) {
    return OFile(path, kRead).ReadAll();
}

bool OFile::WriteAll(const OString& path, ByteSpan bytes) {
    return OFile(path, kCreateWrite).Write(bytes);
}

bool OFile::Exists(const OString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool OFile::Delete(const OString& path) {
    return DeleteFileW(path);
}

bool OFile::Copy(const OString& source, const OString& target) {
    return CopyFileW(source, target, TRUE);
}

bool OFile::ForceCopy(const OString& source, const OString& target, OEventLog* log) {
    SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    if (CopyFileW(source, target, FALSE))
        return true;
    const OString staged = target + ".new";
    if (CopyFileW(source, staged, FALSE) &&
        MoveFileExW(staged, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT))
        return true;
    Delete(staged);
    if (log)
        log->LogErrorEvent("OFile::ForceCopy: Could not replace " + target);
    return false;
}

bool OFile::CreateDirectoryHelper(const OString& path, int levels) {
    if (FileUtility::IsDirectory(path))
        return true;
    if (levels <= 0 || path.IsEmpty())
        return false;
    CreateDirectoryHelper(FileUtility::PathPart(path), levels - 1);
    return CreateDirectoryW(path, nullptr) || FileUtility::IsDirectory(path);
}

OString OFile::TempName(const OString& prefix) {
    wchar_t path[MAX_PATH];
    return GetTempFileNameW(FileUtility::TempDirectory(), prefix, 0, path) ? path : L"";
}
