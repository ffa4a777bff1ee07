#include "comm/pages/files/file_retrieval.h"

#include "comm/pages/files/file_display.h"
#include "comm/pages/files/file_manager_ids.h"
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "frame/prtpage.h"

namespace {

// A server can list folders within folders for ever, and a folder that lists itself fans out: one retrieval stops at
// these.
constexpr int kMaxDepth = 64;
constexpr int kMostEntries = 10000;
constexpr uint64_t kMostBytes = uint64_t{1} << 30;
constexpr int kMostNamesShown = 10;

// The printer's own refusals pass a file over without a word. Any other failure may be worth another try.
bool IsWorthAsking(FSRESULT result) {
    return result != FS_SUCCESS && (result < FS_NOT_SUPPORTED || result > FS_STOP_TRANSFER);
}

}  // namespace

void FileRetrieval::Run(const OString& source, const OString& target, const OPointerArray<FileProperties*>& entries) {
    CopyEntries(source, target, entries, 0);
    Report(IDS_FILES_UNSAFE_NAMES, refused);
    Report(IDS_FILES_CANNOT_WRITE, unwritable);
    if (!stoppedAt.IsEmpty()) {
        const OStringArray values = {stoppedAt, OString::FromNumber(kMostEntries),
                                     OString::FromNumber(static_cast<long>(kMostBytes >> 20))};
        page.Message(page.FormatString(IDS_FILES_RETRIEVAL_LIMIT, values), IDS_FILES_RETRIEVE_CAPTION, MB_ICONWARNING);
    }
}

void FileRetrieval::Report(int stringId, OStringArray names) {
    if (names.IsEmpty())
        return;
    if (names.GetSize() > kMostNamesShown) {
        names.SetSize(kMostNamesShown);
        names.Add("...");
    }
    page.Message(page.FormatString(stringId, {names.Join("\n")}), IDS_FILES_RETRIEVE_CAPTION, MB_ICONWARNING);
}

bool FileRetrieval::CopyEntries(const OString& source, const OString& target,
                                const OPointerArray<FileProperties*>& entries, int depth) {
    return std::ranges::all_of(entries, [&](const FileProperties* entry) {
        const OString path = source + "\\" + entry->name;
        if (++entriesSeen > kMostEntries)
            return StopAt(path);
        if (!IsSafeLocalName(entry->name) || depth > kMaxDepth)
            refused.Add(entry->name);
        else if (entry->flags & FSF_FILE)
            return CopyOneFile(path, target, entry->name);
        else if (entry->flags & FSF_DIRECTORY)
            return CopyFolder(path, keepFolders ? FileUtility::JoinPath(target, entry->name) : target, depth + 1);
        return true;
    });
}

bool FileRetrieval::CopyOneFile(const OString& source, const OString& target, const OString& name) {
    OBuffer<char> contents;
    FSRESULT result;
    bool tooLarge = false;
    // A file larger than what remains of the bound is never held whole by the library's own storages.
    while (IsWorthAsking(result = GetFileUpTo(storage, source, contents, kMostBytes - bytesCopied, &tooLarge))) {
        if (!ReportStorageError(page, result))
            return false;
    }
    // Whatever a storage returned, the total never passes the bound, so what remains of it never wraps.
    if (tooLarge || (result == FS_SUCCESS && contents.GetSize() > kMostBytes - bytesCopied))
        return StopAt(source);
    if (result == FS_SUCCESS) {
        bytesCopied += contents.GetSize();
        const OString path = FreePath(target, name);
        if (!OFile::WriteAll(path, contents.Bytes()))
            unwritable.Add(path);
    }
    return result != FS_STOP_TRANSFER;
}

bool FileRetrieval::StopAt(const OString& path) {
    stoppedAt = path;
    return false;
}

// A file's own name may replace what was there before this retrieval. A name that we made up replaces nothing.
OString FileRetrieval::FreePath(const OString& folder, OString name) {
    OString path = FileUtility::JoinPath(folder, name.TrimRight(". "));
    for (bool madeUp = false; written.contains(path) || (madeUp && OFile::Exists(path)); madeUp = true)
        path = FileUtility::JoinPath(folder, name.NextUnique(false));
    written.insert(path);
    return path;
}

bool FileRetrieval::CopyFolder(const OString& source, const OString& target, int depth) {
    DirectoryInformation folder;
    if (!TryStorage(page, [&] {
            folder.Clear();
            return storage.GetDirectoryInformation(source, folder);
        }))
        return false;
    if (!OFile::CreateDirectoryHelper(target, 1)) {
        unwritable.Add(target);
        return true;
    }
    return !(folder.operations & FSOP_GET) || CopyEntries(source, target, folder.entries, depth);
}
