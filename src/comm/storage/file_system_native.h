#pragma once

#include "comm/storage/file_system.h"

// The computer's own drives.
class CONFIGBASE_API FileSystem_Native : public FileSystem {
public:
    static FSRESULT WindowsErrorToFSResult(unsigned long error);

    FSRESULT GetDiskInformation(DiskInformation& disks) override;
    FSRESULT FormatDisk(const OString& disk) override;
    FSRESULT GetDirectoryInformation(const OString& path, DirectoryInformation& folder) override;
    FSRESULT MakeDirectory(const OString& path) override;
    FSRESULT RemoveDirectory(const OString& path) override;
    FSRESULT GetFile(const OString& path, OBuffer<char>& contents) override;
    FSRESULT PutFile(const OString& path, const OBuffer<char>& contents) override;
    FSRESULT CopyFile(const OString& source, const OString& destination) override;
    FSRESULT MoveFile(const OString& source, const OString& destination) override;
    FSRESULT RemoveFile(const OString& path) override;
    // As GetFile, but a file of more than `most` bytes leaves the buffer empty and gives FS_STOP_TRANSFER. Not
    // virtual: the base class's table stays as modules know it. Callers use ::GetFileUpTo.
    FSRESULT GetFileUpTo(const OString& path, OBuffer<char>& contents, uint64_t most);
};
