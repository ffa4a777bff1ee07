#include "core/base/math_utility.h"
#include "frame/prtlocale.h"
#include "pages/fonts/data/data_font_page.h"
#include "pages/fonts/data/symbology_ids.h"
#include "pages/fonts/data/symbology_page.h"
#include "pages/fonts/font_dialogs.h"

namespace {

using MathUtility::MulDivS;

// Only the symbologies of two bar widths have a ratio between them.
bool HasRatio(int symbology) {
    constexpr int kWithRatio[] = {kCode39FullAscii, kCode39, kCodabar, kInterleaved2Of5, kMsi, kIndustrial2Of5};
    return std::ranges::find(kWithRatio, symbology) != std::end(kWithRatio);
}

// The largest value that the limit allows, or 0.
template <class T>
T LargestUpTo(const ListEntries<T>& ascending, T limit) {
    const auto above = std::ranges::upper_bound(ascending, limit, {}, &ListEntry<T>::value);
    return above == ascending.begin() ? 0 : std::prev(above)->value;
}

class ppBarFontEdit : public DataFontPage<DataFont_BarCode> {
public:
    ppBarFontEdit() : DataFontPage(IDC_BAR_CODE_NAME, IDC_BAR_CODE_CODE_PAGE, IDS_BAR_CODE_DEFAULT_NAME) {}

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long window) override;
    const char* HelpTopic() override { return "/base/BarCode_Font_Edit.html"; }

    void FillSymbologies();
    void RefreshXDimension();
    void RefreshRatio();
    void RefreshReadableText();
    void ReplaceOptions();

    UTCapabilitiesData capabilities;
    UComboBox_Data<int> symbology;
    UComboBox rotation;
    UComboBox_Data<long> xDimension;
    UComboBox_Data<int> ratio;
    UComboBox_Data<int> readableText;
    HWND options = nullptr;
    int optionsSymbology = -1;
};

void ppBarFontEdit::Init() {
    DataFontPage::Init();
    symbology.Bind(this, IDC_BAR_CODE_SYMBOLOGY);
    rotation.Bind(this, IDC_BAR_CODE_ROTATION);
    xDimension.Bind(this, IDC_BAR_CODE_X);
    ratio.Bind(this, IDC_BAR_CODE_RATIO);
    readableText.Bind(this, IDC_BAR_CODE_TEXT);

    // The embedded options edit the working copy.
    ui->SetUserData(kDataFontKey, static_cast<DataFont*>(&font));
    capabilities = GetModel()->GetUTM();
    FillSymbologies();
    for (const int textId : {IDS_ROTATION_0, IDS_ROTATION_90, IDS_ROTATION_180, IDS_ROTATION_270})
        rotation.AddString(textId);
}

void ppBarFontEdit::FillSymbologies() {
    constexpr int kDataMatrixNotAsFont = 20;
    for (const int id : DataFont_BarCode::EnumBarCodeSymbologies()) {
        const UTSymbologyData data = ZuzUrivoUtility::GetSymbologyData(capabilities, id);
        if (data.support != 0 && !(id == kDataMatrix && data.Has(kDataMatrixNotAsFont)))
            symbology.AddString(IDS_SYMBOLOGY + id, id);
    }
}

void ppBarFontEdit::Refresh(bool full) {
    font.Validate(GetModel());
    RefreshCommon(full, font.GetKind() == DataFont::kTwoDimensionalBarCode);
    symbology.SetCurSelData(font.get_symbology());
    rotation.SetCurSel(font.get_rotation());
    RefreshXDimension();
    RefreshRatio();
    RefreshReadableText();
    if (optionsSymbology != font.get_symbology())
        ReplaceOptions();
    DisableIfRestricted();
}

void ppBarFontEdit::RefreshXDimension() {
    const long dpi = font.GetResolution();
    ListEntries<long> widths;
    for (int dots = 1; dots <= dpi / 4; ++dots)
        widths.push_back({ui->GetLocale().xdimension_to_string(dots, dpi), MulDivS(dots, 1000, dpi)});
    Offer(xDimension, widths, LargestUpTo(widths, font.get_mils()));
    WM_Enable({IDC_BAR_CODE_X, IDC_BAR_CODE_X_LABEL}, !DataFont_BarCode::IsFixedXDimension(font.get_symbology()));
}

void ppBarFontEdit::RefreshRatio() {
    constexpr int kLowest = 200, kHighest = 300, kStep = 10;
    const bool hasRatio = HasRatio(font.get_symbology());
    const uint32_t flags = ZuzUrivoUtility::GetSymbologyData(capabilities, font.get_symbology()).flags;
    const long narrow = font.get_x();
    ListEntries<int> ratios = {{GetString(IDS_AUTOMATIC), 0}};
    for (int hundredths = kLowest; hasRatio && hundredths <= kHighest; hundredths += kStep) {
        const long wide = MulDivS(narrow, hundredths, 100);
        if (std::abs(MulDivS(wide, 100, narrow) - hundredths) < kStep &&
            DataFont_BarCode::SupportedRatio(narrow, wide, flags))
            ratios.push_back({GetString(IDS_BAR_RATIO + (hundredths - kLowest) / kStep), hundredths});
    }
    Offer(ratio, ratios, LargestUpTo(ratios, font.get_ratio()));
    WM_Enable({IDC_BAR_CODE_RATIO, IDC_BAR_CODE_RATIO_LABEL}, hasRatio);
}

void ppBarFontEdit::RefreshReadableText() {
    constexpr int kTexts[] = {IDS_NONE, IDS_BAR_CODE_TEXT_BELOW, IDS_BAR_CODE_TEXT_ABOVE};
    ListEntries<int> positions;
    for (const int position : font.GetHROptions(GetModel()))
        positions.push_back({GetString(kTexts[position]), position});
    Offer(readableText, positions, font.get_hr());
    WM_Enable({IDC_BAR_CODE_TEXT, IDC_BAR_CODE_TEXT_LABEL}, positions.size() > 1);
}

void ppBarFontEdit::ReplaceOptions() {
    constexpr int kPixelsBelowPlaceholder = 8;
    optionsSymbology = font.get_symbology();
    const UniqueWindow previous(options);
    options = DialogModeless(ppBarFontSymbology::DialogName(optionsSymbology), PageProc<ppBarFontSymbology>);
    if (!options)
        return;
    const HWND placeholder = GetItem(IDC_BAR_CODE_OPTIONS);
    const RECT place = WindowUtility::GetBoundsIn(placeholder, GetDialog());
    SetWindowPos(options, placeholder, place.left, place.top + kPixelsBelowPlaceholder, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool ppBarFontEdit::Command(WORD id, WORD code, long window) {
    if (code != CBN_SELCHANGE)
        return DataFontPage::Command(id, code, window);
    switch (id) {
    case IDC_BAR_CODE_SYMBOLOGY:
        font.change_symbology(symbology.GetCurSelData());
        return kRefresh;
    case IDC_BAR_CODE_ROTATION:
        font.set_rotation(rotation.GetCurSel());
        return kRefresh;
    case IDC_BAR_CODE_X:
        font.set_mils(xDimension.GetCurSelData());
        return kRefresh;
    case IDC_BAR_CODE_RATIO:
        font.set_ratio(ratio.GetCurSelData());
        return kRefresh;
    case IDC_BAR_CODE_TEXT:
        font.set_hr(readableText.GetCurSelData());
        return kRefresh;
    default:
        return DataFontPage::Command(id, code, window);
    }
}

}  // namespace

bool EditBarCodeFont(prtpage& parent, DataFont& font) {
    return EditInDialog<ppBarFontEdit>(parent, "*:FONTS/^BARCODE", kDataFontKey, &font);
}
