#pragma once

#include <functional>

#include "comm/storage/file_system.h"
#include "family/emulator/emulated_printer.h"

// The two disks of an emulated printer, "R:" and "E:". Names are matched without regard to case, and nothing answers
// while the printer is disconnected.
class FAMILY_API EmulatedStorage : public FileSystem {
public:
    // `confirmFormat` is asked before a disk is erased.
    EmulatedStorage(const OString& printerName, std::function<bool(const OString& disk)> confirmFormat = {})
        : printer(printerName), confirmFormat(std::move(confirmFormat)) {}

    FSRESULT GetDiskInformation(DiskInformation& disks) override;
    FSRESULT FormatDisk(const OString& disk) override;
    FSRESULT GetDirectoryInformation(const OString& path, DirectoryInformation& folder) override;
    FSRESULT MakeDirectory(const OString& path) override;
    FSRESULT RemoveDirectory(const OString& path) override;
    FSRESULT GetFile(const OString& path, OBuffer<char>& contents) override;
    FSRESULT PutFile(const OString& path, const OBuffer<char>& contents) override;
    FSRESULT RemoveFile(const OString& path) override;

private:
    struct Place;

    Place Locate(const OString& path) const;
    uint64_t UsedBytes(const OString& key) const;
    size_t SizeOf(const OString& value) const;

    EmulatedPrinter printer;
    std::function<bool(const OString&)> confirmFormat;
};
