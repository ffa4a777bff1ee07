#include "ui/common_dialogs.h"

#include "core/registry/oregistry.h"
#include "ui/activation_context.h"
#include "ui/dialog.h"

#include <shlobj.h>

namespace {

constexpr size_t kNamesCapacity = 5200;
constexpr DWORD kCommonFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_NOREADONLYRETURN;
constexpr wchar_t kCustomColorsKey[] = L"USER:Preferences/UChooseColor:: Custom Colors";
constexpr wchar_t kSelectedColorKey[] = L"USER:Preferences/UChooseColor:: Selected Color";

HWND WindowOf(const UDialog* owner) {
    return owner ? owner->GetDialog() : nullptr;
}

const wchar_t* NullIfEmpty(const OString& text) {
    return text.IsEmpty() ? nullptr : text.c_str();
}

class ComScope {
public:
    ComScope() = default;
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (initialised)
            CoUninitialize();
    }

private:
    const bool initialised = SUCCEEDED(CoInitialize(nullptr));
};

}  // namespace

UChooseFile::UChooseFile(UDialog* owner) : names(kNamesCapacity + 1, L'\0'), owner(owner) {}

void UChooseFile::AddFilter(const UStringResource& description, const OString& pattern) {
    descriptions.Add(description.Load(owner));
    patterns.Add(pattern);
}

void UChooseFile::SetPath(const OString& folder) {
    if (folder.View().size() < kNamesCapacity)
        initialFolder = folder;
}

void UChooseFile::SetFileName(const OString& name) {
    if (name.View().size() >= kNamesCapacity)
        return;
    names = name.View();
    names.resize(kNamesCapacity + 1);
    nameOffset = 0;
}

bool UChooseFile::Choose(int mode) {
    if (!(mode & (kOpen | kSave)))
        return false;
    LoadDefaults();
    UpdateFilters();
    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = WindowOf(owner);
    request.lpstrFilter = filters.c_str();
    request.nFilterIndex = filterIndex;
    request.lpstrFile = names.data();
    request.nMaxFile = kNamesCapacity;
    request.lpstrInitialDir = initialFolder;
    request.lpstrTitle = NullIfEmpty(title);
    request.lpstrDefExt = L"";
    request.Flags = kCommonFlags | (mode & kOpen ? kOpenFlags : kSaveFlags);
    if (mode & kOpen && several)
        request.Flags |= OFN_ALLOWMULTISELECT;

    const ActivationContextScope context(true);
    const bool chosen = mode & kOpen ? GetOpenFileNameW(&request) : GetSaveFileNameW(&request);
    if (!chosen || names.front() == L'*')
        return false;
    nameOffset = request.nFileOffset;
    filterIndex = static_cast<int>(request.nFilterIndex);
    SaveDefaults();
    return true;
}

void UChooseFile::GetFileNames(OStringArray& paths) const {
    paths.RemoveAll();
    const bool several = nameOffset > 0 && names[nameOffset - 1] == L'\0';
    if (!several) {
        paths.Add(GetFilePath());
        return;
    }
    const OString folder = GetFilePath().View().ends_with(L'\\') ? GetFilePath() : GetFilePath() + L"\\";
    for (const wchar_t* name = names.c_str() + nameOffset; *name; name += lstrlenW(name) + 1)
        paths.Add(folder + name);
}

OString UChooseFile::DefaultsKey(const wchar_t* value) const {
    return OString(L"USER:Preferences/Last ") + type + L" " + value;
}

void UChooseFile::LoadDefaults() {
    const ORegistry registry;
    if (initialFolder.IsEmpty())
        SetPath(registry.GetString(DefaultsKey(L"Path"), L""));
    if (names.front() == L'\0')
        SetFileName(registry.GetString(DefaultsKey(L"Name"), L""));
    filterIndex = static_cast<int>(registry.GetDWORD(DefaultsKey(L"Filter"), 0));
}

void UChooseFile::SaveDefaults() const {
    const ORegistry registry;
    registry.SetString(DefaultsKey(L"Path"), GetPath());
    registry.SetString(DefaultsKey(L"Name"), GetFileName());
    registry.SetDWORD(DefaultsKey(L"Filter"), filterIndex);
}

void UChooseFile::UpdateFilters() {
    filters.clear();
    for (int i = 0; i < patterns.GetSize(); ++i) {
        const std::wstring pattern(patterns[i].View());
        filters += std::wstring(descriptions[i].View()) + L" (" + pattern + L")" + L'\0' + pattern + L'\0';
    }
    filters += L'\0';
}

bool UChooseDirectory::Choose() {
    wchar_t folder[MAX_PATH] = {};
    if (path.View().size() < MAX_PATH)
        path.View().copy(folder, MAX_PATH);
    BROWSEINFOW request{};
    request.hwndOwner = WindowOf(owner);
    request.pszDisplayName = folder;
    request.lpszTitle = NullIfEmpty(title);
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
    request.lpfn = _Callback;
    request.lParam = reinterpret_cast<LPARAM>(folder);

    const ComScope com;
    const UniqueTaskMemory<ITEMIDLIST> item(SHBrowseForFolderW(&request));
    if (!item || !SHGetPathFromIDListW(item.get(), folder))
        return false;
    path = folder;
    return true;
}

int CALLBACK UChooseDirectory::_Callback(HWND window, UINT message, LPARAM, LPARAM startPath) {
    if (message == BFFM_INITIALIZED)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, startPath);
    return 0;
}

UChooseColor::UChooseColor(UDialog* owner) : owner(owner) {
    customColors.fill(RGB(255, 255, 255));
}

bool UChooseColor::Choose() {
    const ORegistry registry;
    registry.GetBinary(kCustomColorsKey, customColors.data(), sizeof(customColors));
    selected = registry.GetDWORD(kSelectedColorKey, 0);
    CHOOSECOLORW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = WindowOf(owner);
    request.rgbResult = selected;
    request.lpCustColors = customColors.data();
    request.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;

    const ActivationContextScope context(true);
    if (!ChooseColorW(&request))
        return false;
    selected = request.rgbResult;
    registry.SetBinary(kCustomColorsKey, customColors.data(), sizeof(customColors));
    registry.SetDWORD(kSelectedColorKey, selected);
    return true;
}
