#include "core/fonts/data_font_mag_stripe.h"
#include "pages/fonts/data/data_font_page.h"
#include "pages/fonts/font_dialogs.h"

namespace {

class ppMagStripeFontEdit : public DataFontPage<DataFont_MagStripe> {
public:
    ppMagStripeFontEdit() : DataFontPage(IDC_MAG_FONT_NAME, IDC_MAG_FONT_CODE_PAGE, IDS_MAG_FONT_DEFAULT_NAME) {}

private:
    using Font = DataFont_MagStripe;

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    const char* HelpTopic() override { return "/base/MagneticStripe_Font_Edit.html"; }

    UComboBox_Data<int> track;
    UComboBox_Data<int> format;
    UComboBox_Data<int> input;
};

void ppMagStripeFontEdit::Init() {
    DataFontPage::Init();
    track.Bind(this, IDC_MAG_FONT_TRACK);
    format.Bind(this, IDC_MAG_FONT_FORMAT);
    input.Bind(this, IDC_MAG_FONT_INPUT);

    multiline.Disable();
    for (int number = 1; number <= Font::kTracks; ++number)
        track.AddString(OString::FromNumber(number), number);
    format.AddString(IDS_MAG_FONT_ISO, Font::kIso);
    if (GetModel()->MagStripeSupportsJIS2())
        format.AddString(IDS_MAG_FONT_JIS2, Font::kJis2);
    input.Fill({{IDS_INPUT_TEXT, Font::kText}, {IDS_INPUT_HEXADECIMAL, Font::kHexadecimal}});
}

void ppMagStripeFontEdit::Refresh(bool full) {
    constexpr unsigned kWestern = 1252, kJapanese = 932;
    font.ValidateMagStripeData(GetModel());
    const bool formatFixesCodePage = font.GetTrackFormat() == Font::kIso || font.GetTrackFormat() == Font::kJis2;
    if (formatFixesCodePage) {
        font.SetEncoding(font.GetTrackFormat() == Font::kIso ? kWestern : kJapanese);
        font.SetFontCharSet(font.CharSetOfEncoding());
    }
    WM_Enable({IDC_MAG_FONT_CODE_PAGE, IDC_MAG_FONT_CODE_PAGE_LABEL}, !formatFixesCodePage);

    RefreshCommon(full);
    track.SetCurSelData(font.GetTrackNumber());
    format.SetCurSelData(font.GetTrackFormat());
    input.SetCurSelData(font.GetInputEncoding());
    DisableIfRestricted();
}

bool ppMagStripeFontEdit::Command(WORD id, WORD code, long window) {
    if (code != CBN_SELCHANGE)
        return DataFontPage::Command(id, code, window);
    switch (id) {
    case IDC_MAG_FONT_TRACK:
        font.SetTrackNumber(track.GetCurSelData());
        return kRefresh;
    case IDC_MAG_FONT_FORMAT:
        font.SetTrackFormat(format.GetCurSelData());
        return kRefresh;
    case IDC_MAG_FONT_INPUT:
        font.SetInputEncoding(input.GetCurSelData());
        return kRefresh;
    default:
        return DataFontPage::Command(id, code, window);
    }
}

}  // namespace

bool EditMagStripeFont(prtpage& parent, DataFont& font) {
    return EditInDialog<ppMagStripeFontEdit>(parent, "*:FONTS/^MAGSTRIPE", kDataFontKey, &font);
}
