#include "core/base/file_version_info.h"

#include "core/base/exception.h"
#include "core/base/win32.h"

namespace {
constexpr wchar_t kTranslations[] = L"\\VarFileInfo\\Translation";
}

FileVersionInfo::FileVersionInfo(const OString& path) : block(GetFileVersionInfoSizeW(path, nullptr)) {
    if (block.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data()))
        throw OException::FromLastError("No version information in " + path);
}

ByteSpan FileVersionInfo::Query(const OString& path, size_t unitSize) const {
    void* value = nullptr;
    UINT length = 0;
    return VerQueryValueW(block.data(), path, &value, &length) ? AsBytes(value, length * unitSize) : ByteSpan();
}

OTypedArray<int> FileVersionInfo::GetVersionInfo() const {
    const auto info = ByteReader(Query("\\", 1)).Read<VS_FIXEDFILEINFO>();
    return {HIWORD(info.dwProductVersionMS), LOWORD(info.dwProductVersionMS), HIWORD(info.dwProductVersionLS),
            LOWORD(info.dwProductVersionLS)};
}

OString FileVersionInfo::GetVersionString(const OString& name) const {
    ByteReader translation(Query(kTranslations, 1));
    const unsigned language = translation.U16();
    const unsigned codePage = translation.U16();
    const ByteSpan value =
        Query(OString::Format(L"\\StringFileInfo\\%04X%04X\\", language, codePage) + name, sizeof(wchar_t));
    return ByteReader(value).WideText(value.size() / sizeof(wchar_t)).c_str();
}

bool FileVersionInfo::HasTranslation() const {
    return Query(kTranslations, 1).size() >= sizeof(DWORD);
}

int FileVersionInfo::CompareVersions(const OString& left, const OString& right) {
    OStringArray leftParts = OStringArray::FromSplit(left, "."), rightParts = OStringArray::FromSplit(right, ".");
    const int count = std::max(leftParts.GetSize(), rightParts.GetSize());
    leftParts.SetSize(count);
    rightParts.SetSize(count);
    for (int i = 0; i < count; ++i) {
        if (const long a = leftParts[i].ToLong(), b = rightParts[i].ToLong(); a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}
