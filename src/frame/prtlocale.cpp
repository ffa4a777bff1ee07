#include "frame/prtlocale.h"

#include "core/base/driver_utility.h"
#include "core/base/locale_utility.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "core/printer/printer_model.h"
#include "frame/bitmap_control.h"
#include "frame/locale_ids.h"
#include "ui/activation_context.h"

#include <algorithm>
#include <cstring>

const char* const prtlocale::t_lang[] = {"enu", "fra", "deu", "ita", "esp", "ptb", "chs", "cht",
                                         "jpn", "fin", "dan", "sve", "nor", "nld", "ptg", "csy",
                                         "plk", "kor", "tha", "hun", "ell", "trk", "rus", nullptr};
const int prtlocale::t_id[] = {IDS_LANGUAGE_ENU, IDS_LANGUAGE_FRA, IDS_LANGUAGE_DEU, IDS_LANGUAGE_ITA, IDS_LANGUAGE_ESP,
                               IDS_LANGUAGE_PTB, IDS_LANGUAGE_CHS, IDS_LANGUAGE_CHT, IDS_LANGUAGE_JPN, IDS_LANGUAGE_FIN,
                               IDS_LANGUAGE_DAN, IDS_LANGUAGE_SVE, IDS_LANGUAGE_NOR, IDS_LANGUAGE_NLD, IDS_LANGUAGE_PTG,
                               IDS_LANGUAGE_CSY, IDS_LANGUAGE_PLK, IDS_LANGUAGE_KOR, IDS_LANGUAGE_THA, IDS_LANGUAGE_HUN,
                               IDS_LANGUAGE_ELL, IDS_LANGUAGE_TRK, IDS_LANGUAGE_RUS};
const unsigned int prtlocale::t_cp[] = {1252, 1252, 1252, 1252, 1252, 1252, 936, 950,  932,  1252, 1252, 1252,
                                        1252, 1252, 1252, 1250, 1250, 949,  874, 1250, 1253, 1254, 1251};

namespace {

constexpr char kLanguageKey[] = "UserSettings:Language";
constexpr char kUnitsKey[] = "UserSettings:Measurement System";
constexpr char kBaseModule[] = "base";
constexpr UINT kWesternCodePage = 1252;
constexpr UINT kFirstCodePageWithSigns = 1250;
constexpr UINT kLastCodePageWithSigns = 1258;

int FindLanguage(const char* code) {
    for (int row = 0; prtlocale::t_lang[row]; ++row) {
        if (_stricmp(prtlocale::t_lang[row], code) == 0)
            return row;
    }
    return -1;
}

// The driver's language nearest to the user's, as Windows abbreviates it ("DEU").
const char* UserLanguage() {
    char abbreviation[4] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, abbreviation, sizeof abbreviation);
    return LocaleUtility::GetSupportedLanguage(abbreviation);
}

}  // namespace

prtlocale::~prtlocale() {
    if (loaded)
        _UnregisterControls();
}

void prtlocale::Load() {
    if (loaded || !model)
        return;
    loaded = true;
    _RegisterControls();
    SetCode(systemLanguage, UserLanguage());
    const PrinterRegistry& registry = model->GetRegistry();
    selectedUnits = registry.GetInt(kUnitsKey, kUnitsSystem);
    SetCode(selectedLanguage, registry.GetString(kLanguageKey, kSystemLanguage));

    const OString language = LanguageExists(GetCurrentLanguage()) ? GetCurrentLanguage() : kEnglish;
    helpFile = GenerateHelpName(language, true);
    const auto addModules = [this](const OString& code) {
        AddResourceFile(GenerateResourceName(kBaseModule, code));
        AddResourceFile(GenerateResourceName(model->GetPrefix(), code));
    };
    addModules(language);
    if (language != kEnglish)
        addModules(kEnglish);
}

void prtlocale::Save() {
    if (!model)
        return;
    model->GetRegistry().SetString(kLanguageKey, GetSelectedLanguage());
    model->GetRegistry().SetInt(kUnitsKey, GetSelectedUnits());
}

bool prtlocale::SetCode(LanguageCode& field, const OString& code) {
    const std::string& narrow = code.Narrow();
    if (narrow.size() >= field.size())
        return false;
    field.fill(0);
    std::ranges::copy(narrow, field.begin());
    return true;
}

OString prtlocale::GenerateResourceName(const OString& base, const OString& code) {
    return base + "-r[" + code + "].dll";
}

OString prtlocale::GenerateHelpName(const OString& code, bool fallBack) const {
    const OString path =
        DriverUtility::GetDriverFile(model->GetPrefix() + OString(model->GetOEM()).Mid(1) + code + ".chm");
    return fallBack && code != kEnglish && !OFile::Exists(path) ? GenerateHelpName(kEnglish, false) : path;
}

void prtlocale::AddResourceFile(const OString& member) {
    if (auto source = ULocaleSource_DLL::FromArchive(model->GetResource(), member))
        AddLocaleSource(source.release());
}

bool prtlocale::LanguageExists(const char* code) const {
    if (_stricmp(code, kEnglish) == 0)
        return true;
    if (const int row = FindLanguage(code); row >= 0 && !IsValidCodePage(t_cp[row]))
        return false;
    return model && model->GetResource().Find(GenerateResourceName(kBaseModule, code));
}

const char* prtlocale::GetSelectedLanguage() const {
    DelayedLoad();
    return selectedLanguage.data();
}

const char* prtlocale::GetCurrentLanguage() const {
    return std::strcmp(GetSelectedLanguage(), kSystemLanguage) == 0 ? systemLanguage.data() : selectedLanguage.data();
}

UINT prtlocale::GetCurrentCP() const {
    const int row = FindLanguage(GetCurrentLanguage());
    return row >= 0 ? t_cp[row] : 0;
}

void prtlocale::SelectLanguage(HWND owner, const char* code) {
    Load();
    const int row = FindLanguage(code);
    const bool needsScript = row >= 0 && std::strcmp(t_lang[row], code) == 0 && t_cp[row] != kWesternCodePage &&
                             std::strcmp(systemLanguage.data(), code) != 0;
    if (!needsScript ||
        MessageBoxW(owner, GetString(IDS_LANGUAGE_NEEDS_SCRIPT), GetString(t_id[row]), MB_OKCANCEL) == IDOK)
        SetCode(selectedLanguage, code);
}

const OString& prtlocale::GetHelpFile() const {
    DelayedLoad();
    return helpFile;
}

bool prtlocale::HasSigns() const {
    const UINT codePage = GetCurrentCP();
    return codePage >= kFirstCodePageWithSigns && codePage <= kLastCodePageWithSigns;
}

int prtlocale::GetSelectedUnits() const {
    DelayedLoad();
    return selectedUnits;
}

int prtlocale::GetUnits() const {
    return GetSelectedUnits() != kUnitsSystem ? selectedUnits : ULocale::GetUnits();
}

void prtlocale::SelectUnits(int units) {
    Load();
    selectedUnits = units;
}

const BITMAPINFO* prtlocale::LockBitmap(int id) {
    return static_cast<const BITMAPINFO*>(GetResourceData(RT_BITMAP, MAKEINTRESOURCEW(id)));
}

void prtlocale::_RegisterControls() {
    const ActivationContextScope context;
    const INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&controls);
    // Stays loaded, since its windows can outlive this locale.
    [[maybe_unused]] static const HMODULE richEdit =
        LoadLibraryExW(L"riched20.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    BitmapControl::Register();
}

void prtlocale::_UnregisterControls() {
    BitmapControl::Unregister();
}
