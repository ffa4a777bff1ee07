#include "frame/module/component_versions.h"

#include "core/base/exception.h"
#include "core/base/file_utility.h"
#include "core/base/file_version_info.h"
#include "core/base/ostring_array.h"
#include "core/registry/oregistry.h"

#include <optional>

namespace {

constexpr wchar_t kRichEdit[] = L"RichEdit";
constexpr wchar_t kHtmlHelp[] = L"HTML Help";

OString FileOf(const OString& component) {
    return component.EqualsNoCase(L"WinSock") ? L"ws2_32.dll" : component;
}

std::optional<FileVersionInfo> TryReadVersion(const OString& file) {
    try {
        return FileVersionInfo(file);
    } catch (const OException&) {
        return std::nullopt;
    }
}

// A part that the installed version lacks counts as 0.
int CompareParts(const OTypedArray<int>& installed, const OString& required) {
    int index = 0;
    for (const OString& part : OStringArray::FromSplit(required, L".")) {
        const long own = installed.IsValidIndex(index) ? installed[index] : 0;
        if (own != part.ToLong())
            return own > part.ToLong() ? 1 : -1;
        ++index;
    }
    return 0;
}

// Rich edit's own numbers differ from those of its file. Version 1.0 is always there.
int CompareRichEdit(const OString& required) {
    if (required == L"1.0")
        return 1;
    return CompareFileVersion(L"riched20.dll", required == L"3.0" ? L"5.30" : required == L"2.0" ? L"5.0" : required);
}

// A path with blanks is often stored without quotes.
OString ProgramOf(OString command) {
    if (command.Trim().StartsWith(L"\""))
        return command.Mid(1, command.Find(L'"', 1) - 1);
    const OString extension = L".exe";
    const int end = OString(command).MakeLower().Find(extension);
    return end < 0 ? command : command.Left(end + extension.GetLength());
}

}  // namespace

OString GetFileVersionString(const OString& file, OTypedArray<int>* parts) {
    const OTypedArray<int> numbers = FileVersionInfo(file).GetVersionInfo();
    if (parts)
        parts->Append(numbers);
    const int shown = numbers[3] != 0 ? 4 : numbers[2] != 0 ? 3 : 2;
    OString text = OString::FromNumber(numbers[0]);
    for (int i = 1; i < shown; ++i)
        text << L'.' << numbers[i];
    return text;
}

int CompareFileVersion(const OString& file, const OString& required) {
    const auto version = TryReadVersion(file);
    if (!version)
        return -1;
    return required.IsEmpty() ? 1 : CompareParts(version->GetVersionInfo(), required);
}

bool GetFileVersionStrings(const OString& file, FileVersionStrings& out) {
    const auto version = TryReadVersion(file);
    if (!version || !version->HasTranslation())
        return false;
    out = {version->GetVersionString(L"ProductVersion"), version->GetVersionString(L"CompanyName"),
           version->GetVersionString(L"FileDescription"), version->GetVersionString(L"LegalCopyright")};
    return true;
}

void GetInternetExplorerVersion(OString& text, OTypedArray<int>* parts) {
    text = ORegistry().GetString(L"LOCAL_MACHINE:Software/Microsoft/Internet Explorer/Version");
    if (!parts)
        return;
    for (const OString& part : OStringArray::FromSplit(text, L"."))
        parts->Add(part.ToLong());
}

int CompareInternetExplorerVersion(const OString& required) {
    OString text;
    OTypedArray<int> parts;
    GetInternetExplorerVersion(text, &parts);
    return text.IsEmpty() ? -1 : CompareParts(parts, required);
}

OString GetComponentVersion(const OString& component) {
    if (component.EqualsNoCase(kRichEdit))
        return CompareRichEdit(L"3.0") >= 0 ? L"3.0" : CompareRichEdit(L"2.0") >= 0 ? L"2.0" : L"1.0";
    if (component.EqualsNoCase(kHtmlHelp)) {
        OString text;
        GetInternetExplorerVersion(text);
        return text;
    }
    return TryReadVersion(FileOf(component)) ? GetFileVersionString(FileOf(component)) : OString();
}

int CompareComponentVersion(const OString& component, const OString& required) {
    if (component.EqualsNoCase(kRichEdit))
        return CompareRichEdit(required);
    if (component.EqualsNoCase(kHtmlHelp))
        return CompareInternetExplorerVersion(required);
    return CompareFileVersion(FileOf(component), required);
}

bool IsComponentVersionAtLeast(const OString& component, const OString& required) {
    return CompareComponentVersion(component, required) >= 0;
}

bool ReadApplicationVersionRecord(ApplicationVersionRecord& record) {
    const ORegistry registry;
    const OString documentClass = registry.GetString(L"CLASSES_ROOT:.qmk");
    if (documentClass.IsEmpty())
        return false;
    const OString command =
        registry.GetString(L"CLASSES_ROOT:" + ORegistry::EscapeName(documentClass) + L"/shell/open/command");
    const auto version = TryReadVersion(FileUtility::ExpandPathVariables(ProgramOf(command)));
    if (version)
        record.parts = version->GetVersionInfo();
    return version.has_value();
}

OString GetApplicationVersion(const ApplicationVersionRecord& record) {
    return record.parts.IsEmpty() ? OString() : OString() << record.parts[0] << L'.' << record.parts[1];
}

OString GetApplicationBuild(const ApplicationVersionRecord& record) {
    return record.parts.IsEmpty() ? OString() : OString::FromNumber(record.parts[2]);
}
