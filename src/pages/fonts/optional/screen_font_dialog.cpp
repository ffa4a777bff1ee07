#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_dialogs.h"
#include "pages/fonts/font_numbers.h"
#include "pages/fonts/optional/optional_font_ids.h"

namespace {

constexpr char kSelectKey[] = "ScreenFontSelect";

class ppChooseScreenFont : public prtpage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    void Apply() override { *UserData<ScreenFontSelect>(kSelectKey) = font; }
    const char* HelpTopic() override { return "/base/Select_Optional_Display_Font.html"; }

    void FillTypefaces();
    void TakeTypeface();

    ScreenFontSelect font;
    FontEnumerator screenFonts;
    UComboBox typeface;
    UComboBox_Data<unsigned long> style;
    UComboBox width;
};

void ppChooseScreenFont::Init() {
    prtpage::Init();
    font = *UserData<ScreenFontSelect>(kSelectKey);
    typeface.Bind(this, IDC_SCREEN_FONT_TYPEFACE);
    style.Bind(this, IDC_SCREEN_FONT_STYLE);
    width.Bind(this, IDC_SCREEN_FONT_WIDTH);

    WM_Show({IDCANCEL}, !font.hideCancel);
    OfferWidths(width);
    FillTypefaces();
}

void ppChooseScreenFont::FillTypefaces() {
    screenFonts.SetKindFilter(font.kindFilter);
    screenFonts.SetDirectionFilter(font.directionFilter);
    screenFonts.SetCharSets(font.charSets);
    screenFonts.SetExcludedCharSets(font.excludedCharSets, false);
    typeface.AddStrings(screenFonts.GetTypefaceNames());
    if (typeface.GetCount() == 0)
        return;
    typeface.SetCurSel(std::max(typeface.FindString(font.face), 0));
    TakeTypeface();
}

void ppChooseScreenFont::TakeTypeface() {
    font.face = typeface.GetCurSelString();
    font.style = OfferStyles(*this, style, screenFonts.GetTypefaceFonts(font.face), font.style);
}

void ppChooseScreenFont::Refresh(bool full) {
    ShowText(width, FontUtility::ScaleFactorToPercentage(font.widthPercent / 100), full);
    InvalidateRect(GetItem(IDC_SCREEN_FONT_SAMPLE), nullptr, FALSE);
}

bool ppChooseScreenFont::Command(WORD id, WORD code, long) {
    if (id == IDC_SCREEN_FONT_TYPEFACE && code == CBN_SELCHANGE)
        TakeTypeface();
    else if (id == IDC_SCREEN_FONT_STYLE && code == CBN_SELCHANGE)
        font.style = FontStyle::Unpack(style.GetCurSelData());
    else if (id == IDC_SCREEN_FONT_WIDTH && EnteredText(width, code))
        font.widthPercent = FontNumbers::ParsePercent(*EnteredText(width, code));
    else
        return code == CBN_KILLFOCUS ? kRefresh : kNoRefresh;
    return kRefresh;
}

bool ppChooseScreenFont::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != IDC_SCREEN_FONT_SAMPLE)
        return false;
    const FontEnumeration* found = screenFonts.FindFont(font.face, font.style);
    const LOGFONTW sample = MakeLogFont(font.face, font.style, found ? found->logFont.lfCharSet : ANSI_CHARSET);
    return DrawFontSample(item, sample, font.sampleDecipoints, font.widthPercent);
}

}  // namespace

bool ChooseScreenFont(prtpage& parent, ScreenFontSelect& font) {
    return EditInDialog<ppChooseScreenFont>(parent, "*:FONTS/^CUSTOMFONTS/SCREENFONT", kSelectKey, &font);
}
