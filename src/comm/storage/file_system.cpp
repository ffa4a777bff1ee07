#include "comm/storage/file_system.h"

#include <typeinfo>

#include "comm/storage/file_system_ftp.h"
#include "comm/storage/file_system_native.h"

namespace {

constexpr std::pair<EntryType, const char*> kExtensions[] = {
    {FST_LIBRARY, "DLL;DRV;"},       {FST_IMAGE, "BMP;GIF;PNG;JPG;JPEG;PCX;GRF;"}, {FST_FONT, "FON;FNT;OTF;OTC;"},
    {FST_TRUETYPE_FONT, "TTF;TTC;"}, {FST_POSTSCRIPT_FONT, "PFM;PFB;AFM;"},        {FST_TEXT, "TXT;PRN;FMT;ZPL;LAY;"},
    {FST_BAR_CODE, "BAR;"},
};

constexpr std::pair<DWORD, FileSystemFlag> kAttributes[] = {
    {FILE_ATTRIBUTE_READONLY, FSF_READONLY}, {FILE_ATTRIBUTE_HIDDEN, FSF_HIDDEN}, {FILE_ATTRIBUTE_SYSTEM, FSF_SYSTEM}};

}  // namespace

EntryType FileTypeOfName(const OString& name) {
    const int dot = name.ReverseFind(L'.');
    const OString extension = name.Mid(dot + 1);
    if (dot < 0 || extension.IsEmpty())
        return FST_NONE;
    for (const auto& [type, extensions] : kExtensions) {
        if (OStringArray::FromSplit(extensions, ";").Contains(extension, true))
            return type;
    }
    return FST_NONE;
}

void DirectoryInformation::AddEntry(FileProperties entry) {
    const int index = entries.Add(nullptr);
    entries[index] = new FileProperties(std::move(entry));
}

void DirectoryInformation::AddEntry(const WIN32_FIND_DATAW& found) {
    FileProperties entry{found.cFileName, FSF_DIRECTORY};
    if (entry.name == "." || entry.name == "..")
        return;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        entry.flags = FSF_FILE;
        entry.type = FileTypeOfName(entry.name);
        entry.size = ReportedSize(ULARGE_INTEGER{{found.nFileSizeLow, found.nFileSizeHigh}}.QuadPart);
    }
    for (const auto& [attribute, flag] : kAttributes) {
        if (found.dwFileAttributes & attribute)
            entry.flags |= flag;
    }
    AddEntry(std::move(entry));
}

FSRESULT FileSystem::CopyFile(const OString& source, const OString& destination) {
    OBuffer<char> contents;
    const FSRESULT result = GetFile(source, contents);
    return result == FS_SUCCESS ? PutFile(destination, contents) : result;
}

FSRESULT GetFileUpTo(FileSystem& storage, const OString& path, OBuffer<char>& contents, uint64_t most, bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    FSRESULT result;
    // Only the library's own classes are known to read no further; a subclass may get its files elsewhere. Neither
    // stops a transfer but for the size.
    if (typeid(storage) == typeid(FileSystem_Native)) {
        result = static_cast<FileSystem_Native&>(storage).GetFileUpTo(path, contents, most);
    } else if (typeid(storage) == typeid(FileSystem_FTP)) {
        result = static_cast<FileSystem_FTP&>(storage).GetFileUpTo(path, contents, most);
    } else {
        // A module's own stop says nothing of the size.
        result = storage.GetFile(path, contents);
        if (result != FS_SUCCESS || contents.GetSize() <= most)
            return result;
        result = FS_STOP_TRANSFER;
    }
    if (result == FS_STOP_TRANSFER) {
        contents.Empty();
        if (tooLarge)
            *tooLarge = true;
    }
    return result;
}

FSRESULT FileSystem::MoveFile(const OString& source, const OString& destination) {
    if (!source.EqualsNoCase(destination)) {
        const FSRESULT result = CopyFile(source, destination);
        return result == FS_SUCCESS ? RemoveFile(source) : result;
    }
    OBuffer<char> contents;
    FSRESULT result = GetFile(source, contents);
    if (result != FS_SUCCESS || source == destination || (result = PutFile(destination, contents)) != FS_SUCCESS)
        return result;

    // The names differ only in case. The source may go only where the storage shows them as two files.
    const int nameStart = source.ReverseFind(L'\\') + 1;
    DirectoryInformation folder;
    GetDirectoryInformation(source.Left(nameStart - 1), folder);
    const auto isListed = [&](const OString& path) {
        return std::ranges::any_of(folder.entries,
                                   [&](const auto* entry) { return entry->name == path.Mid(nameStart); });
    };
    const bool twoFiles =
        source.Mid(nameStart) != destination.Mid(nameStart) && isListed(source) && isListed(destination);
    return twoFiles ? RemoveFile(source) : FS_SUCCESS;
}
