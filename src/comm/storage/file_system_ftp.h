#pragma once

#include "comm/storage/file_system.h"
#include "core/base/handles.h"

// The storage behind an FTP server. A disk's name is the server's address, [user[:password]@]host[:port], and one
// connection serves for as long as the paths name the same server. What the server says to a failure is shown in a
// message box. A password that connected is kept for the user, encrypted, so that user@host finds it again.
class CONFIGBASE_API FileSystem_FTP : public FileSystem {
public:
    // The setting that holds the address of the one disk that is listed, without credentials.
    static constexpr const char* kDefaultServerPath = "Global:FTP/Default Server";

    FileSystem_FTP();

    FSRESULT GetDiskInformation(DiskInformation& disks) override;
    FSRESULT GetDirectoryInformation(const OString& path, DirectoryInformation& folder) override;
    FSRESULT MakeDirectory(const OString& path) override;
    FSRESULT RemoveDirectory(const OString& path) override;
    FSRESULT GetFile(const OString& path, OBuffer<char>& contents) override;
    FSRESULT PutFile(const OString& path, const OBuffer<char>& contents) override;
    FSRESULT MoveFile(const OString& source, const OString& destination) override;
    FSRESULT RemoveFile(const OString& path) override;
    // As GetFile, but a file of more than `most` bytes leaves the buffer empty and gives FS_STOP_TRANSFER. Not
    // virtual: the base class's table stays as modules know it. Callers use ::GetFileUpTo.
    FSRESULT GetFileUpTo(const OString& path, OBuffer<char>& contents, uint64_t most);

private:
    struct CONFIGBASE_API Closer {
        void operator()(void* handle) const;
    };
    using InternetHandle = UniqueResource<void*, Closer>;

    bool _Connect(const OString& path, OString& serverPath);
    static void _DisplayExtendedError();
    // Shows what the server said, and passes `result` on.
    FSRESULT _Failed(FSRESULT result);
    // For a connection in an unknown state, which the next call must not use.
    FSRESULT _BrokenOff();
    FSRESULT _List(const OString& serverPath, DirectoryInformation& folder);
    uint64_t _ListedSize(const OString& serverPath);
    bool _ServerAnswers() const;

    InternetHandle internet;
    InternetHandle connection;
    OString server;
};
