#include "pages/fonts/settings/font_settings_pages.h"

#include "core/base/crc32.h"
#include "core/printer/printer_model.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/settings/font_settings_ids.h"

#include <set>

namespace {

constexpr wchar_t kPercentages[] = L"Settings:Fonts/Scalable:: Percentages";
constexpr wchar_t kAllowMagnifications[] = L"Settings:Fonts/Downloaded:: Allow Magnifications";
constexpr wchar_t kAlwaysUseClosest[] = L"Settings:Fonts/Downloaded:: Always Use Closest";

}  // namespace

void FontSwitchPage::AddSwitch(int id, const OString& setting, bool initial) {
    Switch& added = switches[id];
    added.path = L"Settings:Fonts/" + setting;
    added.on = registry.GetBool(added.path, initial);
    added.box.Bind(this, id);
}

bool FontSwitchPage::ShowSwitch(int id, bool available) {
    Switch& shown = switches.at(id);
    shown.box.Enable(available);
    shown.box.SetCheck(available && shown.on);
    return available && shown.on;
}

bool FontSwitchPage::Command(WORD id, WORD code, long) {
    if (code == BN_CLICKED && switches.contains(id))
        switches[id].on = switches[id].box.GetCheck();
    return code == BN_CLICKED ? kRefresh : kNoRefresh;
}

void FontSwitchPage::Apply() {
    for (const auto& [id, setting] : switches)
        registry.SetBool(setting.path, setting.on);
    GetModel()->FlushDataCache();
    prtpage::Apply();
}

unsigned long FontSwitchPage::GetCurrentCRC32() const {
    CRC32_Calculator crc;
    for (const auto& [id, setting] : switches)
        crc.CRC32(setting.on);
    return crc.GetValue();
}

OString ppFontSettings_Resident::NormalizePercentages(const OString& text) {
    constexpr long kLowest = 5, kHighest = 800;
    constexpr wchar_t kDigits[] = L"0123456789";
    std::set<long> numbers;
    for (int at = text.FindOneOf(kDigits); at >= 0;) {
        long number = 0;
        for (; text[at] >= L'0' && text[at] <= L'9'; ++at)
            number = std::min(number * 10 + (text[at] - L'0'), kHighest);
        numbers.insert(std::max(number, kLowest));
        const int separator = text.FindOneOf(L" ,;", at);
        at = separator < 0 ? -1 : text.FindOneOf(kDigits, separator);
    }
    OStringArray texts;
    for (const long number : numbers)
        texts.Add(OString::FromNumber(number));
    return texts.Join(L",");
}

void ppFontSettings_Resident::Init() {
    prtpage::Init();
    AddSwitch(IDC_RESIDENT_SCALABLE, L"Scalable:: Enabled", true);
    AddSwitch(IDC_RESIDENT_SCALABLE_FORMS, L"Scalable:: Enumerate Condensed & Expanded", true);
    AddSwitch(IDC_RESIDENT_SCALABLE_WIDTHS, L"Scalable:: Enumerate Percentages", false);
    AddSwitch(IDC_RESIDENT_BITMAP, L"Bitmap:: Enabled", true);
    AddSwitch(IDC_RESIDENT_BITMAP_SCALABLE, L"Bitmap:: Enumerate as Scalable", false);
    AddSwitch(IDC_RESIDENT_BITMAP_MAGNIFIED, L"Bitmap:: Enumerate Magnifications", true);
    AddSwitch(IDC_RESIDENT_BITMAP_FORMS, L"Bitmap:: Enumerate Condensed & Expanded", true);
    AddSwitch(IDC_RESIDENT_SEPARATELY, L"Multiple Character Sets:: List Separately", false);
    percentagesEdit.Bind(this, IDC_RESIDENT_PERCENTAGES);
    percentages = registry.GetString(kPercentages, L"50,75,150,200");
}

void ppFontSettings_Resident::Refresh(bool full) {
    const bool scalable = ShowSwitch(IDC_RESIDENT_SCALABLE);
    ShowSwitch(IDC_RESIDENT_SCALABLE_FORMS, scalable);
    const bool widths = ShowSwitch(IDC_RESIDENT_SCALABLE_WIDTHS, scalable);
    WM_Enable({IDC_RESIDENT_PERCENTAGES, IDC_RESIDENT_PERCENTAGES_LABEL}, widths);
    ShowText(percentagesEdit, widths ? percentages : OString(), full);

    const bool bitmap = ShowSwitch(IDC_RESIDENT_BITMAP);
    const bool asScalable = ShowSwitch(IDC_RESIDENT_BITMAP_SCALABLE, bitmap);
    ShowSwitch(IDC_RESIDENT_BITMAP_FORMS, ShowSwitch(IDC_RESIDENT_BITMAP_MAGNIFIED, bitmap && !asScalable));
    ShowSwitch(IDC_RESIDENT_SEPARATELY);
    DisableIfRestricted();
}

bool ppFontSettings_Resident::Command(WORD id, WORD code, long window) {
    if (id != IDC_RESIDENT_PERCENTAGES)
        return FontSwitchPage::Command(id, code, window);
    if (code != EN_UPDATE || IsRefreshing())
        return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    percentages = NormalizePercentages(percentagesEdit.GetText());
    return kRefresh;
}

void ppFontSettings_Resident::Apply() {
    registry.SetString(kPercentages, percentages);
    FontSwitchPage::Apply();
}

unsigned long ppFontSettings_Resident::GetCurrentCRC32() const {
    return CRC32Of(FontSwitchPage::GetCurrentCRC32(), percentages);
}

void ppFontSettings_Downloaded::Init() {
    prtpage::Init();
    AddSwitch(IDC_DOWNLOADED_ENABLED, L"Downloaded:: Enabled", true);
    AddSwitch(IDC_DOWNLOADED_LISTED, L"Downloaded:: List as Printer Fonts", false);
    magnification.Bind(this, {IDC_DOWNLOADED_EXACT, IDC_DOWNLOADED_MAGNIFY, IDC_DOWNLOADED_CLOSEST});
    magnification.SetCurSel(registry.GetBool(kAlwaysUseClosest, true)      ? kClosestSize
                            : registry.GetBool(kAllowMagnifications, true) ? kMagnify
                                                                           : kExactSize);
}

void ppFontSettings_Downloaded::Refresh(bool) {
    const bool enabled = ShowSwitch(IDC_DOWNLOADED_ENABLED);
    ShowSwitch(IDC_DOWNLOADED_LISTED);
    WM_Enable({IDC_DOWNLOADED_EXACT, IDC_DOWNLOADED_MAGNIFY}, enabled && GetModel()->CanDownloadBitmapFont());
    WM_Enable(IDC_DOWNLOADED_CLOSEST, enabled);
    DisableIfRestricted();
}

void ppFontSettings_Downloaded::Apply() {
    registry.SetBool(kAllowMagnifications, magnification.GetCurSel() != kExactSize);
    registry.SetBool(kAlwaysUseClosest, magnification.GetCurSel() == kClosestSize);
    FontSwitchPage::Apply();
}

unsigned long ppFontSettings_Downloaded::GetCurrentCRC32() const {
    return CRC32Of(FontSwitchPage::GetCurrentCRC32(), magnification.GetCurSel());
}

void ppFontSettings_Utility::Init() {
    prtpage::Init();
    AddSwitch(IDC_UTILITY_ENABLED, L"Utility:: Enabled", true);
    AddSwitch(IDC_UTILITY_DATA, L"Utility:: Data Fonts", true);
    AddSwitch(IDC_UTILITY_PRINTER_COMMANDS, L"Utility:: Printer Commands", false);
    AddSwitch(IDC_UTILITY_DRIVER_COMMANDS, L"Utility:: Driver Commands", false);
    settings.Load(registry);
    fixInOffice.Bind(this, IDC_UTILITY_OFFICE);
    fixInOffice.SetCheck(settings.GetFixBarFontsInOffice());
}

void ppFontSettings_Utility::Refresh(bool) {
    const bool enabled = ShowSwitch(IDC_UTILITY_ENABLED);
    ShowSwitch(IDC_UTILITY_DATA, enabled);
    ShowSwitch(IDC_UTILITY_PRINTER_COMMANDS, enabled && GetModel()->SupportsPrinterComandFont());
    ShowSwitch(IDC_UTILITY_DRIVER_COMMANDS, enabled);
    DisableIfRestricted();
}

void ppFontSettings_Utility::Apply() {
    settings.SetFixBarFontsInOffice(fixInOffice.GetCheck());
    settings.Save(registry);
    FontSwitchPage::Apply();
}

unsigned long ppFontSettings_Utility::GetCurrentCRC32() const {
    return CRC32Of(FontSwitchPage::GetCurrentCRC32(), fixInOffice.GetCheck());
}
