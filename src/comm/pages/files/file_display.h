#pragma once

// How the file manager and its properties pages present disks and files.

#include <functional>

#include "comm/storage/file_system.h"

class prtpage;

struct EntryLook {
    int typeText;  // a string id, or 0
    int icon;
};
EntryLook LookOf(const FileProperties& entry);
EntryLook LookOf(const DiskProperties& disk);

CONFIGBASE_API OString GroupDigits(uint64_t number, const OString& separator);
CONFIGBASE_API OString FormatDiskSize(uint64_t kilobytes, const OString& separator);
CONFIGBASE_API OString FormatFileSize(uint64_t bytes, const OString& separator);
// Works out a size that is missing from the other two.
CONFIGBASE_API void CompleteSizes(DiskProperties& disk);
// The text of a string that has "%d" in it.
OString FormatCount(const prtpage& page, int stringId, int count);

// Whether a name from a printer or server can be nothing but one plain file or folder on this computer.
CONFIGBASE_API bool IsSafeLocalName(const OString& name);

// Tells the user of a failure, and gives true when they want another try.
bool ReportStorageError(prtpage& page, FSRESULT result);
// Makes the call until it succeeds or the user gives up.
bool TryStorage(prtpage& page, const std::function<FSRESULT()>& call);
