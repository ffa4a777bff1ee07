#include "comm/storage/file_system_ftp.h"

#include <wininet.h>
#include <wincrypt.h>

#include <optional>

#include "core/base/exception.h"
#include "core/base/file_utility.h"
#include "core/registry/oregistry.h"

namespace {

constexpr uint32_t kOperations =
    FSOP_GET | FSOP_PUT | FSOP_DELETE_FILE | FSOP_RENAME | FSOP_MAKE_DIRECTORY | FSOP_REMOVE_DIRECTORY;
constexpr DWORD kChunkSize = 64 << 10;
// A server may list a folder without end. What the file manager shows of one stops here.
constexpr int kMostListed = 65536;

struct ServerAddress {
    OString user = "anonymous";
    OString password;
    OString host;
    INTERNET_PORT port = INTERNET_DEFAULT_FTP_PORT;
};

// What stands before the first `separator`, and what follows it. Without one, the second is empty.
std::pair<OString, OString> CutAt(const OString& text, const char* separators) {
    const int at = text.FindOneOf(separators);
    return at < 0 ? std::pair(text, OString()) : std::pair(text.Left(at), text.Mid(at + 1));
}

std::pair<OString, OString> SplitPath(const OString& path) {
    auto parts = CutAt(path, "/\\");
    parts.second.Replace("\\", "/");
    return parts;
}

ServerAddress ParseAddress(const OString& text) {
    ServerAddress address;
    address.host = text;
    if (text.Contains("@")) {
        const auto [credentials, host] = CutAt(text, "@");
        std::tie(address.user, address.password) = CutAt(credentials, ":");
        address.host = host;
    }
    if (address.host.Contains(":")) {
        const auto [host, port] = CutAt(address.host, ":");
        address.host = host;
        address.port = static_cast<INTERNET_PORT>(port.ToLong());
    }
    return address;
}

// A server part as it may be shown and stored: the password left out of it, and apart.
struct WithoutPassword {
    OString server;
    std::optional<OString> password;
};

WithoutPassword SplitOffPassword(const OString& server) {
    const int at = server.Find(L'@');
    const int colon = at < 0 ? -1 : server.Left(at).Find(L':');
    if (colon < 0)
        return {server, std::nullopt};
    return {server.Left(colon) + server.Mid(at), server.Mid(colon + 1, at - colon - 1)};
}

// Passwords stay with the user who gave them, encrypted for that user, under the address that they were given with.
constexpr const char* kPasswordsKey = "USER:FTP/Passwords/";

DATA_BLOB PasswordEntropy() {
    static const std::string purpose = "Corvane FTP password";
    return {static_cast<DWORD>(purpose.size()), reinterpret_cast<BYTE*>(const_cast<char*>(purpose.data()))};
}

void RememberPassword(const OString& server, const OString& password) {
    std::string plain = password.ToUTF8();
    DATA_BLOB input{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(plain.data())}, output{};
    DATA_BLOB entropy = PasswordEntropy();
    if (!CryptProtectData(&input, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return;
    const UniqueLocal<BYTE> owner(output.pbData);
    ORegistry().SetBinary(kPasswordsKey + server, output.pbData, output.cbData);
}

std::optional<OString> RememberedPassword(const OString& server) {
    ByteVector bytes = ORegistry().GetBinary(kPasswordsKey + server).value_or(ByteVector());
    DATA_BLOB input{static_cast<DWORD>(bytes.size()), bytes.data()}, output{}, entropy = PasswordEntropy();
    if (bytes.empty() ||
        !CryptUnprotectData(&input, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    const UniqueLocal<BYTE> owner(output.pbData);
    return OString(std::string_view(reinterpret_cast<const char*>(output.pbData), output.cbData));
}

const wchar_t* NullIfEmpty(const OString& text) {
    return text.IsEmpty() ? nullptr : text.c_str();
}

HINTERNET Connect(HINTERNET internet, const ServerAddress& address) {
    return InternetConnectW(internet, address.host, address.port, NullIfEmpty(address.user),
                            NullIfEmpty(address.password), INTERNET_SERVICE_FTP, 0, 0);
}

// Some implementations of WinINet leave no error at all for an empty folder.
bool IsEndOfListing(DWORD error) {
    return error == ERROR_NO_MORE_FILES || error == ERROR_SUCCESS;
}

// 0 when the server doesn't say.
uint64_t StatedSize(HINTERNET file) {
    DWORD high = 0;
    const DWORD low = FtpGetFileSize(file, &high);
    return low == INVALID_FILE_SIZE ? 0 : ULARGE_INTEGER{{low, high}}.QuadPart;
}

enum class Transfer { kWhole, kFailed, kTooLarge };

// Keeps no more than `most` bytes of the file at any time.
Transfer ReadToEnd(HINTERNET file, OBuffer<char>& contents, uint64_t most) {
    contents.Empty();
    std::vector<char> chunk(kChunkSize);
    for (DWORD read = 0; InternetReadFile(file, chunk.data(), kChunkSize, &read);) {
        if (read == 0)
            return Transfer::kWhole;
        if (contents.GetSize() + read > most) {
            contents.Empty();
            return Transfer::kTooLarge;
        }
        contents.Append(chunk.data(), read);
    }
    return Transfer::kFailed;
}

bool WriteAll(HINTERNET file, std::string_view rest) {
    for (DWORD written = 0; !rest.empty(); rest.remove_prefix(written)) {
        const DWORD size = static_cast<DWORD>(std::min<size_t>(rest.size(), kChunkSize));
        if (!InternetWriteFile(file, rest.data(), size, &written) || written == 0 || written > size)
            return false;
    }
    return true;
}

}  // namespace

void FileSystem_FTP::Closer::operator()(void* handle) const {
    InternetCloseHandle(handle);
}

FileSystem_FTP::FileSystem_FTP()
    : internet(InternetOpenW(L"Corvane Printer Driver", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)) {}

bool FileSystem_FTP::_Connect(const OString& path, OString& serverPath) {
    // A line end would close the FTP command and start another.
    if (path.FindOneOf("\r\n") >= 0)
        return false;
    OString named;
    std::tie(named, serverPath) = SplitPath(path);
    if (connection && named == server)
        return true;

    connection.reset();
    server = named;
    ServerAddress address = ParseAddress(server);
    const auto [shown, given] = SplitOffPassword(server);
    if (!given && server.Contains("@"))
        address.password = RememberedPassword(shown).value_or(OString());
    connection.reset(Connect(internet.get(), address));
    if (!connection && GetLastError() == ERROR_FTP_NO_PASSIVE_MODE)
        connection.reset(Connect(internet.get(), address));
    if (!connection)
        _DisplayExtendedError();
    else if (given)
        RememberPassword(shown, *given);
    return static_cast<bool>(connection);
}

void FileSystem_FTP::_DisplayExtendedError() {
    constexpr DWORD kMaxResponse = 4096;
    if (GetLastError() != ERROR_INTERNET_EXTENDED_ERROR)
        return;
    OString response;
    DWORD error = 0, length = kMaxResponse;
    if (InternetGetLastResponseInfoW(&error, response.GetBuffer(kMaxResponse), &length) && !response.IsEmpty())
        MessageBoxW(nullptr, response, L"FTP", MB_ICONERROR);
}

FSRESULT FileSystem_FTP::_Failed(FSRESULT result) {
    _DisplayExtendedError();
    // Servers hang up on idle clients. The next try must then connect anew.
    if (!_ServerAnswers())
        connection.reset();
    return result;
}

FSRESULT FileSystem_FTP::_BrokenOff() {
    connection.reset();
    return FS_FAILURE;
}

bool FileSystem_FTP::_ServerAnswers() const {
    wchar_t folder[INTERNET_MAX_PATH_LENGTH];
    DWORD length = std::size(folder);
    return FtpGetCurrentDirectoryW(connection.get(), folder, &length);
}

FSRESULT FileSystem_FTP::GetDiskInformation(DiskInformation& disks) {
    DiskProperties disk;
    // A password written into the setting moves to the user's own, and leaves the setting and the disk's name.
    const auto [server, password] = SplitOffPassword(ORegistry().GetString(kDefaultServerPath, "localhost"));
    if (password) {
        RememberPassword(server, *password);
        ORegistry().SetString(kDefaultServerPath, server);
    }
    disk.name = server;
    disks.AddDisk(disk);
    return FS_SUCCESS;
}

FSRESULT FileSystem_FTP::_List(const OString& serverPath, DirectoryInformation& folder) {
    const OString pattern = serverPath + "/*.*";
    WIN32_FIND_DATAW found{};
    InternetHandle search(FtpFindFirstFileW(connection.get(), pattern, &found, INTERNET_FLAG_RELOAD, 0));
    if (!search && !IsEndOfListing(GetLastError()))
        return _Failed(FS_NOT_FOUND);
    bool full = false;
    if (search) {
        do {
            folder.AddEntry(found);
            full = folder.entries.GetSize() >= kMostListed;
        } while (!full && InternetFindNextFileW(search.get(), &found));
    }
    const bool ended = full || IsEndOfListing(GetLastError());
    search.reset();
    // A server that dies ends its listing just as a live one does.
    return ended && _ServerAnswers() ? FS_SUCCESS : _BrokenOff();
}

FSRESULT FileSystem_FTP::GetDirectoryInformation(const OString& path, DirectoryInformation& folder) {
    OString serverPath;
    if (!_Connect(path, serverPath))
        return FS_NOT_FOUND;
    folder.operations = kOperations;
    return _List(serverPath, folder);
}

FSRESULT FileSystem_FTP::MakeDirectory(const OString& path) {
    OString serverPath;
    if (!_Connect(path, serverPath))
        return FS_NOT_FOUND;
    const bool made = FtpCreateDirectoryW(connection.get(), serverPath) || GetLastError() == ERROR_ALREADY_EXISTS;
    return made ? FS_SUCCESS : _Failed(FS_FAILURE);
}

FSRESULT FileSystem_FTP::RemoveDirectory(const OString& path) {
    OString serverPath;
    if (!_Connect(path, serverPath))
        return FS_NOT_FOUND;
    return FtpRemoveDirectoryW(connection.get(), serverPath) ? FS_SUCCESS : _Failed(FS_FAILURE);
}

// 0 when the folder's listing doesn't have the file.
uint64_t FileSystem_FTP::_ListedSize(const OString& serverPath) {
    const OString pattern = FileUtility::PathPart(serverPath) + "/*.*", name = FileUtility::FilePart(serverPath);
    WIN32_FIND_DATAW found{};
    const InternetHandle search(FtpFindFirstFileW(connection.get(), pattern, &found, INTERNET_FLAG_RELOAD, 0));
    for (bool more = static_cast<bool>(search); more; more = InternetFindNextFileW(search.get(), &found)) {
        if (name == found.cFileName)
            return ULARGE_INTEGER{{found.nFileSizeLow, found.nFileSizeHigh}}.QuadPart;
    }
    return 0;
}

FSRESULT FileSystem_FTP::GetFile(const OString& path, OBuffer<char>& contents) {
    const FSRESULT result = FileSystem_FTP::GetFileUpTo(path, contents, kSizeNotReported - 1);
    return result == FS_STOP_TRANSFER ? FS_FAILURE : result;
}

FSRESULT FileSystem_FTP::GetFileUpTo(const OString& path, OBuffer<char>& contents, uint64_t most) {
    OString serverPath;
    if (!_Connect(path, serverPath))
        return FS_NOT_FOUND;
    constexpr DWORD kFlags = FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD;
    InternetHandle file(FtpOpenFileW(connection.get(), serverPath, GENERIC_READ, kFlags, 0));
    if (!file)
        return _Failed(FS_NOT_FOUND);
    const uint64_t statedSize = StatedSize(file.get());
    // A server may state less than it sends, or nothing, so the bytes that arrive are counted too.
    Transfer transfer = Transfer::kTooLarge;
    if (statedSize <= most) {
        transfer = ExceptionBoundary("FileSystem_FTP::GetFile", Transfer::kFailed,
                                     [&] { return ReadToEnd(file.get(), contents, most); });
    }
    if (transfer == Transfer::kTooLarge) {
        contents.Empty();
        // The transfer is broken off, and the connection with it.
        file.reset();
        _BrokenOff();
        return FS_STOP_TRANSFER;
    }
    const bool read = transfer == Transfer::kWhole;
    if (!read)
        _DisplayExtendedError();
    file.reset();

    // A server that dies ends the transfer just as a live one does, so only the size tells.
    const bool whole = read && (statedSize != 0 ? contents.GetSize() >= statedSize
                                                : contents.GetSize() >= _ListedSize(serverPath) && _ServerAnswers());
    return whole ? FS_SUCCESS : _BrokenOff();
}

FSRESULT FileSystem_FTP::PutFile(const OString& path, const OBuffer<char>& contents) {
    OString serverPath;
    if (!_Connect(path, serverPath))
        return FS_NOT_FOUND;
    InternetHandle file(FtpOpenFileW(connection.get(), serverPath, GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0));
    if (!file)
        return _Failed(FS_FAILURE);
    const bool written = WriteAll(file.get(), contents.Text());
    if (!written)
        _DisplayExtendedError();
    // Written bytes may have got no further than this computer's buffers.
    const bool closed = InternetCloseHandle(file.release());
    return written && closed && _ServerAnswers() ? FS_SUCCESS : _BrokenOff();
}

FSRESULT FileSystem_FTP::MoveFile(const OString& source, const OString& destination) {
    if (SplitPath(source).first != SplitPath(destination).first)
        return FS_NOT_SUPPORTED;
    OString from, to;
    if (!_Connect(source, from) || !_Connect(destination, to))
        return FS_NOT_FOUND;
    return FtpRenameFileW(connection.get(), from, to) ? FS_SUCCESS : _Failed(FS_NOT_SUPPORTED);
}

FSRESULT FileSystem_FTP::RemoveFile(const OString& path) {
    OString serverPath;
    if (!_Connect(path, serverPath))
        return FS_NOT_FOUND;
    return FtpDeleteFileW(connection.get(), serverPath) ? FS_SUCCESS : _Failed(FS_FAILURE);
}
