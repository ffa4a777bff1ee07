#include "core/fonts/alias_font.h"
#include "fonts/device_fonts.h"
#include "pages/fonts/aliases/metrics_page.h"
#include "pages/fonts/font_dialogs.h"
#include "ui/button.h"

namespace {

constexpr char kHelpTopic[] = "/base/Fonts_Alias.html";

class ppFontAlias_Advanced : public FontMetricsPage {
    void Init() override {
        FontMetricsPage::Init();
        scalable.Bind(this, IDC_METRICS_SCALABLE);
        FontEnumerator printerFonts(ui->GetPrinterName(), FontEnumerator::kDeviceOnly);
        const FontEnumerations fonts = printerFonts.GetTypefaceFonts(font->TargetName);
        isBitmap = !fonts.IsEmpty() && (fonts[0]->kind & FontEnumeration::kRaster);
    }

    void Refresh(bool full) override {
        scalable.SetCheck(font->EnumerationMethod == 1);
        WM_Enable({IDC_METRICS_SCALABLE, IDC_METRICS_SCALE_X, IDC_METRICS_SCALE_Y}, isBitmap);
        WM_Enable(IDC_METRICS_NOMINAL_WIDTH, !isBitmap || font->EnumerationMethod == 1);
        FontMetricsPage::Refresh(full);
    }

    bool Command(WORD id, WORD code, long window) override {
        if (id != IDC_METRICS_SCALABLE || code != BN_CLICKED)
            return FontMetricsPage::Command(id, code, window);
        font->EnumerationMethod = scalable.GetCheck();
        return kRefresh;
    }

    const char* HelpTopic() override { return kHelpTopic; }

    UCheckBox scalable;
    bool isBitmap = false;
};

class ppFontAlias : public prtpage {
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    const char* HelpTopic() override { return kHelpTopic; }

    static OStringArray KeepUnscaledPrinterFonts(FontEnumerator& printerFonts);

    AliasFont* font = nullptr;
    UEdit name;
    UComboBox printerFont;
};

void ppFontAlias::Init() {
    prtpage::Init();
    font = UserData<AliasFont>(kAliasFontKey);
    name.Bind(this, IDC_ALIAS_NAME);
    printerFont.Bind(this, IDC_ALIAS_PRINTER_FONT);

    FontEnumerator printerFonts(ui->GetPrinterName(), FontEnumerator::kDeviceOnly);
    const OStringArray names = KeepUnscaledPrinterFonts(printerFonts);
    printerFont.AddStrings(names);
    if (font->SourceName.IsEmpty()) {
        font->Type = AliasFont::kAlias;
        font->SourceName = GetString(IDS_ALIAS_DEFAULT_NAME);
        font->TargetName = names.IsEmpty() ? OString() : names[0];
    }
}

OStringArray ppFontAlias::KeepUnscaledPrinterFonts(FontEnumerator& printerFonts) {
    OStringArray kept;
    for (const OString& typeface : printerFonts.GetTypefaceNames()) {
        const auto properties = DeviceFontProperties::Ask(printerFonts, typeface);
        if (properties && properties->IsPrinterFont() && !properties->isStretched)
            kept.Add(typeface);
    }
    return kept;
}

void ppFontAlias::Refresh(bool full) {
    ShowText(name, font->SourceName, full);
    printerFont.SetCurSelString(font->TargetName);
    DisableIfRestricted();
}

bool ppFontAlias::Command(WORD id, WORD code, long) {
    if (id == IDC_ALIAS_NAME && code == EN_UPDATE) {
        font->SourceName = name.GetText();
    } else if (id == IDC_ALIAS_PRINTER_FONT && code == CBN_SELCHANGE) {
        font->TargetName = printerFont.GetCurSelString();
        font->ScaleX = font->ScaleY = font->NominalWidth = 1;
    } else if (id == IDC_ALIAS_METRICS && code == BN_CLICKED) {
        EditFontMetrics<ppFontAlias_Advanced>(*this, "*:FONTS/^ALIAS/METRICS", *font);
    }
    return kNoRefresh;
}

}  // namespace

bool EditFontAlias(prtpage& parent, AliasFont& font) {
    return EditInDialog<ppFontAlias>(parent, "*:FONTS/^ALIAS", kAliasFontKey, &font);
}
