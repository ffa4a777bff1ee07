#pragma once

#include "core/fonts/alias_font.h"
#include "core/fonts/font_utility.h"
#include "pages/fonts/aliases/alias_ids.h"
#include "pages/fonts/font_dialog_parts.h"

constexpr char kAliasFontKey[] = "AliasFont";
constexpr char kAliasMetricsKey[] = "AliasFont:Advanced";

// Edits the scales of an alias or a substitution, as far as the template has fields for them.
class FontMetricsPage : public prtpage {
protected:
    void Init() override {
        prtpage::Init();
        font = UserData<AliasFont>(kAliasMetricsKey);
        for (Scale& scale : scales)
            scale.edit.Bind(this, scale.id);
    }

    void Refresh(bool full) override {
        for (Scale& scale : scales)
            ShowText(scale.edit, ScaleToText(font->*scale.factor), full);
        DisableIfRestricted();
    }

    bool Command(WORD id, WORD code, long) override {
        const auto scale = std::ranges::find(scales, id, &Scale::id);
        if (scale == std::end(scales))
            return kNoRefresh;
        if (code == EN_UPDATE && !IsRefreshing())
            font->*scale->factor = TextToScale(scale->edit.GetText());
        return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    }

    // How a factor is shown in its edit, and read back.
    virtual OString ScaleToText(double factor) const { return FontUtility::ScaleFactorToPercentage(factor); }
    virtual float TextToScale(const OString& text) const { return FontUtility::PercentageToScaleFactor(text); }

    AliasFont* font = nullptr;

private:
    struct Scale {
        int id;
        float AliasFont::*factor;
        UEdit edit = {};
    };
    Scale scales[3] = {{IDC_METRICS_SCALE_X, &AliasFont::ScaleX},
                       {IDC_METRICS_SCALE_Y, &AliasFont::ScaleY},
                       {IDC_METRICS_NOMINAL_WIDTH, &AliasFont::NominalWidth}};
};

// The page works on a copy, which counts only after OK.
template <class Page>
void EditFontMetrics(prtpage& parent, const char* dialog, AliasFont& font) {
    AliasFont copy = font;
    if (EditInDialog<Page>(parent, dialog, kAliasMetricsKey, &copy))
        font = copy;
}
