#include "core/fonts/char_sets.h"
#include "core/fonts/custom_char_set.h"
#include "core/fonts/font_download.h"
#include "core/fonts/optional_font.h"
#include "fonts/screen_fonts.h"
#include "frame/common_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_dialogs.h"
#include "pages/fonts/font_numbers.h"
#include "pages/fonts/optional/optional_font_ids.h"
#include "ui/button.h"

#include <map>

namespace {

constexpr char kFontKey[] = "OptionalFontInfo";

float ParsePointSize(const OString& text) {
    constexpr double kSmallest = 3, kLargest = 72;
    return static_cast<float>(std::min(kLargest, std::max(kSmallest, text.ToDouble())));
}

class ppCustomFont : public prtpage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    bool VerifyOkay() override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/Fonts_UserDefined_Optional.html"; }

    const FontDownloadParameters& Parameters() const { return font.IsBitmap() ? bitmapParameters : scalableParameters; }
    ScreenFont GetScreenFont() const { return {font.ScreenFontName, {font.Weight, font.Italic}}; }
    void SetScreenFont(const ScreenFont& chosen);
    BYTE NeededCharSet() const;

    void LoadFont();
    void RefreshStorage(bool full);
    void RefreshSizes(bool full);
    void RefreshScripts();
    void RefreshCodePages();
    const FontEnumerator::CharSets& OfferedCharSets();
    void TakeText(WORD id);
    void ChooseCharacterSet();
    void ModifyCharacterSets();
    void ChangeScreenFont();
    bool IsComplete() const;

    OptionalFontInfo font;
    CustomCharSetManager customSets;
    FontDownloadParameters scalableParameters{.Type = kScalableFont};
    FontDownloadParameters bitmapParameters{.Type = kBitmapFont};
    std::map<int, FontEnumerator::CharSets> charSetsOfType;
    // A scalable font has a script, a bitmap font one of the listed sets.
    BYTE charSet = LocaleUtility::CodePageToCharSet(GetACP());
    CharacterSetChoice chosenSet{{}, static_cast<uint16_t>(GetACP()), static_cast<uint16_t>(GetACP())};
    std::vector<CharacterSetChoice> listedSets;

    URadioButton_Data<int> type;
    UEdit name, description, fileName, fontID, screenFont, scaleX, scaleY;
    UComboBox_Data<long> location;
    UComboBox_Data<int> characterSet;
    UComboBox pointSize;
};

void ppCustomFont::Init() {
    prtpage::Init();
    type.Bind(this, {{IDC_CUSTOM_SCALABLE, kScalableFont}, {IDC_CUSTOM_BITMAP, kBitmapFont}});
    name.Bind(this, IDC_CUSTOM_NAME);
    description.Bind(this, IDC_CUSTOM_DESCRIPTION);
    fileName.Bind(this, IDC_CUSTOM_FILE_NAME);
    fontID.Bind(this, IDC_CUSTOM_ID);
    screenFont.Bind(this, IDC_CUSTOM_SCREEN_FONT);
    scaleX.Bind(this, IDC_CUSTOM_SCALE_X);
    scaleY.Bind(this, IDC_CUSTOM_SCALE_Y);
    location.Bind(this, IDC_CUSTOM_LOCATION);
    characterSet.Bind(this, IDC_CUSTOM_CHARACTER_SET);
    pointSize.Bind(this, IDC_CUSTOM_POINT_SIZE);

    pointSize.AddStrings(OStringArray::FromSplit(L"4 5 6 7 8 9 10 10.5 11 12 14 16 18 20 24 28 36 48 72", L" "));
    WM_Enable({IDC_CUSTOM_SCALE_Y, IDC_CUSTOM_SCALE_Y_LABEL}, false);
    customSets = ui->GetCustomCharSetManager();
    LoadFont();
}

void ppCustomFont::LoadFont() {
    const bool scalable = GetModel()->SupportsCustomFonts_Scalable(), bitmap = GetModel()->SupportsCustomFonts_Bitmap();
    if (scalable)
        ui->OptionalFont_GetParameters(scalableParameters);
    if (bitmap)
        ui->OptionalFont_GetParameters(bitmapParameters);
    WM_Enable(IDC_CUSTOM_SCALABLE, scalable);
    WM_Enable(IDC_CUSTOM_BITMAP, bitmap);

    font = *UserData<OptionalFontInfo>(kFontKey);
    font.Type = (font.IsBitmap() ? bitmap : !scalable) ? kBitmapFont : kScalableFont;
    type.SetCurSelData(font.Type);
    if (!font.HasFontName()) {
        font.Location = Parameters().DefaultLocation;
        SetScreenFont(DefaultScreenFont({}).value_or(ScreenFont{L"Arial", {}}));
    } else if (font.IsBitmap()) {
        chosenSet = {font.CharacterSetName, font.Codepage, font.SourceCodepage};
    } else {
        charSet = CharSetOfCodePage(font.Codepage);
    }
}

void ppCustomFont::Refresh(bool full) {
    ShowText(name, font.FontName, full);
    ShowText(description, font.Description, full);
    ShowText(screenFont, FontName(*this, font.ScreenFontName, GetScreenFont().style), true);
    RefreshStorage(full);
    RefreshSizes(full);

    SetDlgItemTextW(GetDialog(), IDC_CUSTOM_CHARACTER_SET_LABEL,
                    GetString(font.IsBitmap() ? IDS_FONT_CHARACTER_SET_LABEL : IDS_FONT_SCRIPT_LABEL));
    font.IsBitmap() ? RefreshCodePages() : RefreshScripts();
    WM_Enable(IDC_CUSTOM_MODIFY, font.IsBitmap() && !LocaleUtility::IsMultiByteCodePage(chosenSet.sourceCodePage));
    DisableIfRestricted();
}

void ppCustomFont::RefreshStorage(bool full) {
    const FontDownloadParameters& parameters = Parameters();
    OfferLocations(location, parameters, font.Location);
    WM_Enable(IDC_CUSTOM_LOCATION_LABEL, parameters.HasLocations());
    WM_Enable({IDC_CUSTOM_ID, IDC_CUSTOM_ID_LABEL}, parameters.UseFileID);
    WM_Enable({IDC_CUSTOM_FILE_NAME, IDC_CUSTOM_FILE_NAME_LABEL}, parameters.UseFileName);
    ShowText(fontID, parameters.UseFileID ? font.FontID : OString(), full);
    ShowText(fileName, parameters.UseFileName ? font.FileName : OString(), full);
}

void ppCustomFont::RefreshSizes(bool full) {
    if (font.IsBitmap())
        font.HorizontalScale = 1;
    WM_Enable({IDC_CUSTOM_POINT_SIZE, IDC_CUSTOM_POINT_SIZE_LABEL}, font.IsBitmap());
    WM_Enable({IDC_CUSTOM_SCALE_X, IDC_CUSTOM_SCALE_X_LABEL}, !font.IsBitmap());
    ShowText(pointSize, font.IsBitmap() ? FontNumbers::FormatDecimal(font.BasePointSizeFloat) : OString(), full);
    ShowText(scaleX, FontUtility::ScaleFactorToPercentage(font.HorizontalScale), full);
    ShowText(scaleY, FontUtility::ScaleFactorToPercentage(font.VerticalScale), full);
}

const FontEnumerator::CharSets& ppCustomFont::OfferedCharSets() {
    if (!charSetsOfType.contains(font.Type))
        charSetsOfType[font.Type] = ScreenCharSets(font.Type);
    return charSetsOfType[font.Type];
}

void ppCustomFont::RefreshScripts() {
    ListEntries<int> scripts;
    for (const BYTE offered : OfferedCharSets()) {
        if (const OString text = GetString_CharSet(offered); !text.IsEmpty())
            scripts.push_back({text, offered});
    }
    Offer(characterSet, scripts, charSet);
}

void ppCustomFont::RefreshCodePages() {
    listedSets.clear();
    for (const BYTE offered : OfferedCharSets()) {
        for (const auto& [text, codePage] : CodePageEntries(*this, offered))
            listedSets.push_back({text, static_cast<uint16_t>(codePage), static_cast<uint16_t>(codePage)});
    }
    for (const CustomCharSetInfo* set : customSets.All())
        listedSets.push_back({set->Name, 0, set->SourceCodePage});

    auto chosen = chosenSet.codePage == 0
                      ? std::ranges::find(listedSets, chosenSet.name, &CharacterSetChoice::name)
                      : std::ranges::find(listedSets, chosenSet.codePage, &CharacterSetChoice::codePage);
    if (chosen == listedSets.end())
        chosen = std::ranges::find(listedSets, GetACP(), &CharacterSetChoice::codePage);
    const int index = chosen == listedSets.end() ? 0 : static_cast<int>(chosen - listedSets.begin());
    chosenSet = listedSets.empty() ? CharacterSetChoice() : listedSets[index];

    ListEntries<int> entries;
    for (const CharacterSetChoice& set : listedSets)
        entries.push_back({set.name, static_cast<int>(entries.size())});
    Offer(characterSet, entries, index);
}

void ppCustomFont::SetScreenFont(const ScreenFont& chosen) {
    font.ScreenFontName = chosen.face;
    font.Weight = chosen.style.weight;
    font.Italic = chosen.style.italic;
}

BYTE ppCustomFont::NeededCharSet() const {
    return font.IsBitmap() ? CharSetOfCodePage(chosenSet.sourceCodePage, ANSI_CHARSET) : charSet;
}

bool ppCustomFont::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == EN_UPDATE)
        TakeText(id);
    else if (id == IDC_CUSTOM_POINT_SIZE && EnteredText(pointSize, code))
        font.BasePointSizeFloat = ParsePointSize(*EnteredText(pointSize, code));
    else if (id == IDC_CUSTOM_LOCATION && code == CBN_SELCHANGE)
        font.Location = location.GetCurSelData();
    else if (id == IDC_CUSTOM_CHARACTER_SET && code == CBN_SELCHANGE)
        ChooseCharacterSet();
    else if ((id == IDC_CUSTOM_SCALABLE || id == IDC_CUSTOM_BITMAP) && code == BN_CLICKED)
        font.Type = type.GetCurSelData();
    else if (id == IDC_CUSTOM_MODIFY && code == BN_CLICKED)
        ModifyCharacterSets();
    else if (id == IDC_CUSTOM_CHOOSE && code == BN_CLICKED)
        ChangeScreenFont();
    else
        return code == EN_KILLFOCUS || code == CBN_KILLFOCUS ? kRefresh : kNoRefresh;
    return code == EN_UPDATE ? kNoRefresh : kRefresh;
}

void ppCustomFont::TakeText(WORD id) {
    if (id == IDC_CUSTOM_NAME)
        font.FontName = name.GetText();
    else if (id == IDC_CUSTOM_DESCRIPTION)
        font.Description = description.GetText();
    else if (id == IDC_CUSTOM_FILE_NAME)
        font.FileName = fileName.GetText();
    else if (id == IDC_CUSTOM_ID)
        font.FontID = fontID.GetText();
    else if (id == IDC_CUSTOM_SCALE_X)
        font.HorizontalScale = FontUtility::PercentageToScaleFactor(scaleX.GetText());
}

void ppCustomFont::ChooseCharacterSet() {
    if (characterSet.GetCurSel() < 0)
        return;
    if (font.IsBitmap())
        chosenSet = listedSets[characterSet.GetCurSelData()];
    else
        charSet = static_cast<BYTE>(characterSet.GetCurSelData());
    SetScreenFont(ScreenFontFor(NeededCharSet(), GetScreenFont()));
}

void ppCustomFont::ModifyCharacterSets() {
    ModifyCharacterSetInfo info{font.ScreenFontName, GetScreenFont().style};
    for (const CharacterSetChoice& set : listedSets) {
        if (set.name == chosenSet.name)
            info.selected = static_cast<int>(info.sets.size());
        if (!LocaleUtility::IsMultiByteCodePage(set.sourceCodePage))
            info.sets.push_back(set);
    }
    if (EditCharacterSets(*this, info, customSets) && !info.sets.empty())
        chosenSet = info.sets[info.selected];
}

void ppCustomFont::ChangeScreenFont() {
    ScreenFontSelect choice{.charSets = {NeededCharSet()},
                            .face = font.ScreenFontName,
                            .style = GetScreenFont().style,
                            .widthPercent = font.NominalWidthScale * 100.0};
    if (!ChooseScreenFont(*this, choice))
        return;
    SetScreenFont({choice.face, choice.style});
    font.NominalWidthScale = static_cast<float>(choice.widthPercent / 100);
}

bool ppCustomFont::IsComplete() const {
    const FontDownloadParameters& parameters = Parameters();
    // Values that the printer doesn't use count as none.
    const bool hasName = parameters.UseFileName && !font.FileName.IsEmpty();
    const bool hasID = parameters.UseFileID && !font.FontID.IsEmpty();
    if (parameters.EitherSuffices)
        return font.HasFontName() && (hasName || hasID);
    return font.HasFontName() && (hasName || !parameters.UseFileName) && (hasID || !parameters.UseFileID);
}

bool ppCustomFont::VerifyOkay() {
    for (OString* text : {&font.FontName, &font.Description, &font.FileName, &font.FontID})
        text->Trim();
    if (!IsComplete()) {
        Message(IDS_CUSTOM_INCOMPLETE, IDS_CUSTOM_INCOMPLETE_CAPTION, MB_ICONHAND);
        return false;
    }

    const FontDownloadParameters& parameters = Parameters();
    FontDownloadValidateParameters storage{font.Type, parameters.HasLocations() ? font.Location : 0,
                                           parameters.UseFileID ? font.FontID : OString(),
                                           parameters.UseFileName ? font.FileName : OString()};
    if (!ui->OptionalFont_ValidateParameters(storage)) {
        const OString refused = GetString(IDS_FONT_STORAGE_REFUSED);
        const bool explained = !storage.Message.IsEmpty();
        Message(explained ? storage.Message : refused,
                explained && !storage.Caption.IsEmpty() ? storage.Caption : refused, MB_ICONHAND);
        return false;
    }
    // What the printer doesn't use is kept, as another type of font may use it.
    if (parameters.UseFileName && !storage.FileName.IsEmpty())
        font.FileName = storage.FileName;
    if (parameters.UseFileID)
        font.FontID = storage.FileID;
    return true;
}

void ppCustomFont::Apply() {
    font.Provider = GetString(IDS_FONT_USER_DEFINED);
    font.Custom = true;
    font.CharacterSetName = characterSet.GetCurSelString();
    font.Codepage = font.IsBitmap() ? chosenSet.codePage : LocaleUtility::CharSetToCodePage(charSet);
    font.SourceCodepage = font.IsBitmap() ? chosenSet.sourceCodePage : font.Codepage;
    font.Encoding = font.IsBitmap() ? chosenSet.GetTable(customSets) : EncodingTable();
    *UserData<OptionalFontInfo>(kFontKey) = font;
    ui->GetCustomCharSetManager() = customSets;
}

}  // namespace

bool EditCustomFont(prtpage& parent, OptionalFontInfo& font) {
    return EditInDialog<ppCustomFont>(parent, "*:FONTS/^CUSTOMFONTS", kFontKey, &font);
}
