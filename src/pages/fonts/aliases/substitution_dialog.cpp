#include "fonts/device_fonts.h"
#include "pages/fonts/aliases/metrics_page.h"
#include "pages/fonts/font_dialogs.h"

namespace {

constexpr char kHelpTopic[] = "/base/Fonts_Substitution.html";

class ppFontSubstitution_Advanced : public FontMetricsPage {
private:
    bool Command(WORD id, WORD code, long window) override {
        if (id != IDC_METRICS_MEASURE || code != BN_CLICKED)
            return FontMetricsPage::Command(id, code, window);
        CalculateAliasFontScale(ui->GetPrinterName(), *font);
        WM_Refresh(true);
        return kNoRefresh;
    }

    const char* HelpTopic() override { return kHelpTopic; }
};

class ppFontSubstitution : public prtpage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    void Apply() override;
    const char* HelpTopic() override { return kHelpTopic; }

    FontStyle GetStyle() const { return {font->Weight, font->Italic}; }
    void SetSourceFont(const OString& name);
    void SetStyle(FontStyle chosen);
    void FillStyles();
    void SelectBestPrinterFont();
    void Measure();

    AliasFont* font = nullptr;
    FontEnumerator screenFonts{{}, FontEnumerator::kScalableOnly};
    FontEnumerator printerFonts{{}, FontEnumerator::kDeviceOnly};
    UComboBox windowsFont;
    UComboBox_Data<unsigned long> style;
    UComboBox printerFont;
};

void ppFontSubstitution::Init() {
    prtpage::Init();
    font = UserData<AliasFont>(kAliasFontKey);
    windowsFont.Bind(this, IDC_SUBSTITUTION_FONT);
    style.Bind(this, IDC_SUBSTITUTION_STYLE);
    printerFont.Bind(this, IDC_SUBSTITUTION_PRINTER_FONT);

    printerFonts.SetPrinterName(ui->GetPrinterName());
    printerFont.AddStrings(printerFonts.GetTypefaceNames());
    printerFont.Enable(printerFont.GetCount() > 1);
    windowsFont.AddStrings(screenFonts.GetTypefaceNames());
    if (font->SourceName.IsEmpty())
        SetSourceFont(L"Arial");
}

void ppFontSubstitution::Refresh(bool full) {
    if (full) {
        ShowText(windowsFont, font->SourceName, true);
        FillStyles();
    }
    printerFont.SetCurSelString(font->TargetName);
    InvalidateRect(GetItem(IDC_SUBSTITUTION_SAMPLE), nullptr, FALSE);
    DisableIfRestricted();
}

bool ppFontSubstitution::Command(WORD id, WORD code, long) {
    if (id == IDC_SUBSTITUTION_FONT && EnteredIndex(windowsFont, code) >= 0) {
        SetSourceFont(windowsFont.GetText(EnteredIndex(windowsFont, code)));
    } else if (id == IDC_SUBSTITUTION_STYLE && EnteredIndex(style, code) >= 0) {
        SetStyle(FontStyle::Unpack(style.GetItemData(EnteredIndex(style, code))));
    } else if (id == IDC_SUBSTITUTION_PRINTER_FONT && code == CBN_SELCHANGE) {
        font->TargetName = printerFont.GetCurSelString();
        Measure();
    } else if (id == IDC_SUBSTITUTION_METRICS && code == BN_CLICKED) {
        EditFontMetrics<ppFontSubstitution_Advanced>(*this, "*:FONTS/^SUBSTITUTION/METRICS", *font);
    } else {
        return kNoRefresh;
    }
    return kRefresh;
}

bool ppFontSubstitution::OnDrawItem(const DRAWITEMSTRUCT& item) {
    return item.CtlID == IDC_SUBSTITUTION_SAMPLE &&
           DrawFontSample(item,
                          MakeLogFont(font->SourceName, GetStyle(), screenFonts.GetFirstCharSet(font->SourceName)));
}

void ppFontSubstitution::Apply() {
    font->Type = AliasFont::kSubstitution;
    font->DisplayName = FontName(*this, font->SourceName, GetStyle());
}

void ppFontSubstitution::SetSourceFont(const OString& name) {
    if (std::exchange(font->SourceName, name) == name)
        return;
    FillStyles();
    SelectBestPrinterFont();
    Measure();
}

void ppFontSubstitution::SetStyle(FontStyle chosen) {
    if (chosen == GetStyle())
        return;
    font->Weight = chosen.weight;
    font->Italic = chosen.italic;
    Measure();
}

void ppFontSubstitution::FillStyles() {
    const FontStyle chosen = OfferStyles(*this, style, screenFonts.GetTypefaceFonts(font->SourceName), GetStyle());
    font->Weight = chosen.weight;
    font->Italic = chosen.italic;
}

void ppFontSubstitution::SelectBestPrinterFont() {
    font->TargetName = FindBestPrinterFont(printerFonts, screenFonts.GetTypefaceFonts(font->SourceName));
}

void ppFontSubstitution::Measure() {
    CalculateAliasFontScale(ui->GetPrinterName(), *font);
}

}  // namespace

bool EditFontSubstitution(prtpage& parent, AliasFont& font) {
    return EditInDialog<ppFontSubstitution>(parent, "*:FONTS/^SUBSTITUTION", kAliasFontKey, &font);
}
