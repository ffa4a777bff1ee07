#include "frame/pages/regional.h"

#include "core/base/crc32.h"
#include "core/base/file_utility.h"
#include "core/base/process_utility.h"
#include "frame/pages/regional_ids.h"

#include <bit>

namespace {

// A language code fits the data of a list item: three letters and a NUL.
using LanguageCode = std::array<char, sizeof(unsigned long)>;

unsigned long PackLanguage(std::string_view code) {
    LanguageCode letters{};
    code.copy(letters.data(), letters.size() - 1);
    return std::bit_cast<unsigned long>(letters);
}

void OpenWindowsRegionalSettings() {
    const OString program = FileUtility::JoinPath(FileUtility::SystemDirectory(), "rundll32.exe");
    ProcessUtility::RunCommandLine(
        ProcessUtility::BuildCommandLine({program, "shell32.dll,Control_RunDLL", "intl.cpl,,0"}));
}

}  // namespace

void ppRegional::Init() {
    prtpage::Init();
    languageList.Bind(this, IDC_REGIONAL_LANGUAGE);
    unitList.Bind(this, IDC_REGIONAL_UNITS);

    language = PackLanguage(GetLocale()->GetSelectedLanguage());
    units = GetLocale()->GetSelectedUnits();
}

void ppRegional::Refresh(bool) {
    if (languageList.RefreshContent())
        FillLanguages();
    if (languageList.RefreshSelection())
        languageList.SetCurSelData(language);

    if (unitList.RefreshContent()) {
        unitList.Fill({{IDS_REGIONAL_SAME_AS_WINDOWS, kUnitsSystem},
                       {IDS_REGIONAL_INCHES, kUnitsInches},
                       {IDS_REGIONAL_MILLIMETRES, kUnitsMillimetres},
                       {IDS_REGIONAL_CENTIMETRES, kUnitsCentimetres}});
    }
    if (unitList.RefreshSelection())
        unitList.SetCurSelData(units);
}

// English, the table's first row, comes ahead of the sorted others.
void ppRegional::FillLanguages() {
    languageList.ResetContent();
    for (int row = 1; prtlocale::t_lang[row]; ++row) {
        if (GetLocale()->LanguageExists(prtlocale::t_lang[row]))
            languageList.AddStringSorted(prtlocale::t_id[row], PackLanguage(prtlocale::t_lang[row]));
    }
    languageList.InsertString(0, IDS_REGIONAL_SAME_AS_WINDOWS, PackLanguage(prtlocale::kSystemLanguage));
    languageList.InsertString(1, prtlocale::t_id[0], PackLanguage(prtlocale::t_lang[0]));
}

bool ppRegional::Command(WORD id, WORD code, long) {
    if (id == IDC_REGIONAL_LANGUAGE && code == CBN_SELCHANGE)
        language = languageList.GetCurSelData();
    else if (id == IDC_REGIONAL_UNITS && code == CBN_SELCHANGE)
        units = unitList.GetCurSelData();
    else if (id == IDC_REGIONAL_WINDOWS_SETTINGS && code == BN_CLICKED)
        OpenWindowsRegionalSettings();
    else
        return kNoRefresh;
    return kRefresh;
}

void ppRegional::Apply() {
    prtlocale& locale = *GetLocale();
    locale.SelectLanguage(GetDialog(), std::bit_cast<LanguageCode>(language).data());
    locale.SelectUnits(units);
    locale.Save();

    // The user may have declined the language when asked about its script.
    language = PackLanguage(locale.GetSelectedLanguage());
    languageList.InvalidateSelection();
    prtpage::Apply();
}

unsigned long ppRegional::GetCurrentCRC32() const {
    return CRC32Of(language, units);
}
