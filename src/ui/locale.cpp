#include "ui/locale.h"

#include "ui/dialog.h"
#include "ui/dialog_template.h"

#include <string_view>

namespace {

constexpr int kStringsPerBlock = 16;

// A block holds sixteen strings, each a length followed by that many characters.
std::wstring_view FindString(ULocaleSource& source, int id) {
    if (id < 0)
        return {};
    const wchar_t* name = MAKEINTRESOURCEW(id / kStringsPerBlock + 1);
    const auto* data = static_cast<const wchar_t*>(source.GetResourceData(RT_STRING, name));
    if (!data)
        return {};
    std::wstring_view block(data, source.GetResourceSize(RT_STRING, name) / sizeof(wchar_t));
    for (int skip = id % kStringsPerBlock; skip > 0 && !block.empty(); --skip)
        block.remove_prefix(std::min<size_t>(block.front() + 1, block.size()));
    return block.empty() ? block : block.substr(1, block.front());
}

}  // namespace

template <class Ask>
auto ULocale::FirstAnswer(Ask ask) {
    UseLocaleSources();
    for (const auto& source : sources) {
        if (const auto answer = ask(*source))
            return answer;
    }
    return std::invoke_result_t<Ask, ULocaleSource&>{};
}

const OString& ULocale::UserSetting(LCTYPE type) const {
    const auto [entry, isNew] = userSettings.try_emplace(type);
    if (isNew) {
        constexpr int kCapacity = 4;
        wchar_t text[kCapacity + 1] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, kCapacity);
        entry->second = text;
    }
    return entry->second;
}

int ULocale::GetUnits() const {
    return UserSetting(LOCALE_IMEASURE) == L"1" ? kUnitsInches : kUnitsMillimetres;
}

bool ULocale::GetLeadingZero() const {
    return UserSetting(LOCALE_ILZERO) == L"1";
}

OString ULocale::GetDecimal() const {
    return UserSetting(LOCALE_SDECIMAL);
}

OString ULocale::GetThousandSeparator() const {
    return UserSetting(LOCALE_STHOUSAND);
}

void ULocale::AddLocaleSource(ULocaleSource* source) {
    sources.push_back(std::shared_ptr<ULocaleSource>(source));
}

void ULocale::ClearLocaleSources() {
    dialogCache.clear();
    sources.clear();
}

OString ULocale::GetString(int id) {
    std::wstring_view text;
    FirstAnswer([&](ULocaleSource& source) { return !(text = FindString(source, id)).empty(); });
    return OString(text);
}

OString ULocale::GetResourceDllPath(int id) {
    const ULocaleSource* found =
        FirstAnswer([&](ULocaleSource& source) { return FindString(source, id).empty() ? nullptr : &source; });
    return found ? found->GetName() : OString();
}

const DLGTEMPLATE* ULocale::GetDialog(const OString& name, DWORD* size) {
    auto cached = dialogCache.find(name);
    if (cached == dialogCache.end()) {
        const auto* data = static_cast<const BYTE*>(GetResourceData(RT_DIALOG, name));
        if (!data)
            return nullptr;
        cached = dialogCache.emplace(name, FixDialogTemplate({data, GetResourceSize(RT_DIALOG, name)})).first;
    }
    if (size)
        *size = static_cast<DWORD>(cached->second.size());
    return reinterpret_cast<const DLGTEMPLATE*>(cached->second.data());
}

HMENU ULocale::GetMenu(const OString& name) {
    const void* menuTemplate = GetMenuTemplate(name);
    return menuTemplate ? LoadMenuIndirectW(menuTemplate) : nullptr;
}

HICON ULocale::GetIcon(int id, int width, int height) {
    return static_cast<HICON>(_GetResourceUsingLoadImage(IMAGE_ICON, id, width, height, 0));
}

DWORD ULocale::GetResourceSize(const wchar_t* type, const wchar_t* name) {
    return FirstAnswer([&](ULocaleSource& source) { return source.GetResourceSize(type, name); });
}

const void* ULocale::GetResourceData(const wchar_t* type, const wchar_t* name) {
    return FirstAnswer([&](ULocaleSource& source) { return source.GetResourceData(type, name); });
}

HANDLE ULocale::_GetResource(const wchar_t* type, const wchar_t* name) {
    return FirstAnswer([&](ULocaleSource& source) { return source.GetResource(type, name); });
}

HANDLE ULocale::_GetResourceUsingLoadImage(UINT type, int id, int width, int height, UINT flags) {
    return FirstAnswer(
        [&](ULocaleSource& source) { return source.GetResourceUsingLoadImage(type, id, width, height, flags); });
}

int UnitsOf(const UDialog* dialog) {
    const ULocale* locale = dialog ? dialog->GetLocale() : nullptr;
    return locale ? locale->GetUnits() : kUnitsInches;
}

const wchar_t* UnitAbbreviation(int units) {
    if (units == kUnitsMillimetres)
        return L"mm";
    return units == kUnitsCentimetres ? L"cm" : L"in";
}
