// The input and output files of the commands, and "-" for the standard streams.
#include "core/base/exception.h"
#include "core/base/ofile.h"
#include "core/base/win32.h"
#include "host/commands.h"

namespace {

constexpr std::wstring_view kStandardStream = L"-";

// No more than `largest` bytes and one more, so that a caller can tell a stream over its bound without holding it.
std::string ReadStandardInput(std::size_t largest) {
    std::string bytes;
    char buffer[1 << 16];
    for (DWORD read = 0; bytes.size() <= largest; bytes.append(buffer, read)) {
        const std::size_t room = largest - bytes.size();
        const DWORD wanted = room < sizeof buffer ? static_cast<DWORD>(room + 1) : sizeof buffer;
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, wanted, &read, nullptr)) {
            // A pipe whose writer is done ends so.
            if (const DWORD error = GetLastError(); error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF)
                return bytes;
            throw CommandError{L"cannot read the standard input"};
        }
        if (read == 0)
            return bytes;
    }
    return bytes;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder that a path names its file in; empty for a bare name, which lies in the current folder.
std::wstring FolderOf(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    wchar_t* name = nullptr;
    full.resize(GetFullPathNameW(path.c_str(), full.size(), full.data(), &name));
    return name && name != full.data() ? full.substr(0, name - full.data()) : std::wstring();
}

// Why a file could not be read or written: what shows at its path, else what the call that failed said.
std::wstring Reason(const std::wstring& path, DWORD error, bool writing) {
    if (IsFolder(path))
        return L"it is a folder";
    if (const std::wstring folder = FolderOf(path); !folder.empty() && !IsFolder(folder))
        return L"there is no such folder";
    if (!writing && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return L"there is no such file";
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        return L"access is denied";
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
        return L"the disk is full";
    if (!writing)
        return L"it can't be read";
    // The folder is there, and won't have the file made in it.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return L"no file can be made there";
    // No call failed, yet the file holds other bytes than were written to it.
    if (error == ERROR_SUCCESS)
        return L"it did not keep all that was written";
    return std::wstring(OException::SystemText(error, path.c_str()).TrimRight(".").View());
}

}  // namespace

std::string ReadInput(const std::wstring& path, const InputBound& bound) {
    const std::wstring shown = path == kStandardStream ? L"the standard input" : path;
    const auto tooLarge = [&] {
        return CommandError{L"cannot read " + shown + L": it is larger than the " + bound.shown + L" that " +
                            bound.what + L" may hold"};
    };
    if (path == kStandardStream) {
        std::string bytes = ReadStandardInput(bound.largest);
        if (bytes.size() > bound.largest)
            throw tooLarge();
        return bytes;
    }
    if (WIN32_FILE_ATTRIBUTE_DATA data; GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
                                        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                        (uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow) > bound.largest)
        throw tooLarge();
    const std::optional<ByteVector> bytes = IsFolder(path) ? std::nullopt : OFile::ReadAll(path);
    if (!bytes)
        throw CommandError{L"cannot read " + path + L": " + Reason(path, GetLastError(), false)};
    // A device or a file that grew since may give more than its size said.
    if (bytes->size() > bound.largest)
        throw tooLarge();
    return std::string(AsText(*bytes));
}

void WriteOutput(const std::wstring& path, std::string_view bytes) {
    if (path == kStandardStream)
        return PrintBytes(bytes);
    RequireWritable(path);
    // A device or a pipe under a file's name can take the bytes and keep none of them: only a file that holds them
    // afterwards was written.
    OFile file;
    if (!file.Open(path, OFile::kCreateWrite) || !file.Write(AsBytes(bytes)))
        throw CannotWrite(path, GetLastError());
    file.Close();
    const std::optional<ByteVector> written = OFile::ReadAll(path);
    if (!written || AsText(*written) != bytes)
        throw CannotWrite(path, ERROR_SUCCESS);
}

CommandError CannotWrite(const std::wstring& path, unsigned long error) {
    return CommandError{L"cannot write " + path + L": " + Reason(path, error, true)};
}

void RequireWritable(const std::wstring& path) {
    const std::wstring folder = FolderOf(path);
    if (path != kStandardStream && (IsFolder(path) || (!folder.empty() && !IsFolder(folder))))
        throw CannotWrite(path, ERROR_SUCCESS);
}
