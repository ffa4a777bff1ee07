#include "core/base/file_utility.h"

#include "core/base/win32.h"

#include <shlobj.h>

namespace {

constexpr const char* kSeparators = "\\/";

int LastSeparator(const OString& path) {
    return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
}

template <class Query>
OString AskFolder(Query query) {
    OString folder;
    query(folder.GetBuffer(MAX_PATH));
    return folder.TrimRight(kSeparators);
}

}  // namespace

OString FileUtility::FilePart(const OString& path) {
    return path.Mid(LastSeparator(path) + 1);
}

OString FileUtility::PathPart(const OString& path) {
    return path.Left(LastSeparator(path));
}

OString FileUtility::JoinPath(const OString& folder, const OString& name) {
    return OString(folder).TrimRight(kSeparators) + "\\" + OString(name).TrimLeft(kSeparators);
}

bool FileUtility::IsDirectory(const OString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

OString FileUtility::WindowsDirectory() {
    return AskFolder([](wchar_t* path) { GetSystemWindowsDirectoryW(path, MAX_PATH); });
}

OString FileUtility::SystemDirectory() {
    return AskFolder([](wchar_t* path) { GetSystemDirectoryW(path, MAX_PATH); });
}

OString FileUtility::TempDirectory() {
    return AskFolder([](wchar_t* path) { GetTempPathW(MAX_PATH, path); });
}

OString FileUtility::GetCommonApplicationPath() {
    return AskFolder([](wchar_t* path) { SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_APPDATA, FALSE); });
}

OString FileUtility::CollapsePathVariables(const OString& path) {
    for (const char* variable : {"%SystemRoot%", "%ProgramData%", "%ProgramFiles%"}) {
        const OString folder = ExpandPathVariables(variable);
        if ((path + "\\").StartsWithNoCase(folder + "\\"))
            return variable + path.Mid(folder.GetLength());
    }
    return path;
}

OString FileUtility::ExpandPathVariables(const OString& path) {
    const DWORD size = ExpandEnvironmentStringsW(path, nullptr, 0);
    OString expanded;
    return ExpandEnvironmentStringsW(path, expanded.GetBuffer(size), size) ? expanded : path;
}
