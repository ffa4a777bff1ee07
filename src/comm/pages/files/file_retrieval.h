#pragma once

#include <set>

#include "comm/storage/file_system.h"

class prtpage;

// Copies entries of a printer's storage into a folder of the computer, and never outside it.
class FileRetrieval {
public:
    // Without `keepFolders` all files land side by side, and one whose name is taken gets the next of its series.
    FileRetrieval(prtpage& page, FileSystem& storage, bool keepFolders)
        : page(page), storage(storage), keepFolders(keepFolders) {}

    // Tells the user at the end what had to be left out.
    void Run(const OString& source, const OString& target, const OPointerArray<FileProperties*>& entries);

private:
    // These give false when everything is to stop.
    bool CopyEntries(const OString& source, const OString& target, const OPointerArray<FileProperties*>& entries,
                     int depth);
    bool CopyOneFile(const OString& source, const OString& target, const OString& name);
    bool CopyFolder(const OString& source, const OString& target, int depth);
    OString FreePath(const OString& folder, OString name);
    // Gives false, so that the retrieval ends at the entry that is one too many.
    bool StopAt(const OString& path);
    void Report(int stringId, OStringArray names);

    prtpage& page;
    FileSystem& storage;
    const bool keepFolders;
    std::set<OString, LessNoCase> written;
    OStringArray refused;
    OStringArray unwritable;
    int entriesSeen = 0;
    uint64_t bytesCopied = 0;
    OString stoppedAt;
};
