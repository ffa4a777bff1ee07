/*
 * Ties the controls of a bar-code options dialog to the font's numbered parameters, and picks the
 * dialog template and the matching refresh method by symbology. DialogName names the template,
 * Init binds the controls and reads the printer's capabilities, and Command then stores each
 * change in the font and asks for a refresh where other controls may depend on it. Refreshing
 * reads the font again, so the font, not the controls, holds the state. Some refresh methods also
 * write to the font, to replace a value that the printer does not offer.
 */
#include "pages/fonts/data/symbology_page.h"

#include "core/base/math_utility.h"
#include "pages/fonts/data/data_font_page.h"
#include "pages/fonts/data/symbology_ids.h"

namespace {

constexpr long kMicronsPerInch = 25400;
// Upper limit of the supplement gap, in dots.
constexpr long kWidestGap = 9999;

// What the font keeps outside its numbered parameters.
constexpr int kNoParameter = 0;

// Parameter numbers are reused between symbologies: 1 is the Aztec correction as well as the QR
// model. A number therefore has a meaning only together with the font's symbology.
struct Binding {
    int control;
    int parameter;
};

// A control with kNoParameter needs its own case in Store and must be shown without Value or
// ShowList, which would address parameter 0.
constexpr Binding kLists[] = {
    {IDC_AZTEC_CORRECTION, 1},
    {IDC_AZTEC_LAYERS, 2},
    {IDC_AZTEC_TYPE, 3},
    {IDC_CODABAR_START, 6},
    {IDC_CODABAR_STOP, 7},
    {IDC_CODE128_SET, kNoParameter},
    {IDC_CODE16K_ROW_HEIGHT, 1},
    {IDC_CODE49_ROW_HEIGHT, 1},
    {IDC_CODE_ONE_VERSION, 1},
    {IDC_DATABAR_SEGMENTS, 3},
    {IDC_DATABAR_TYPE, 1},
    {IDC_DATA_MATRIX_ECC, 1},
    {IDC_DATA_MATRIX_FORMAT, 2},
    {IDC_DATA_MATRIX_FUNCTION, 3},
    {IDC_DATA_MATRIX_SHAPE, 7},
    {IDC_HAN_XIN_LEVEL, 2},
    {IDC_HAN_XIN_MASK, 3},
    {IDC_HAN_XIN_VERSION, 1},
    {IDC_JAPAN_POST_FORMAT, kNoParameter},
    {IDC_MAXICODE_MODE, 1},
    {IDC_MICRO_PDF_COLUMNS, 3},
    {IDC_MICRO_PDF_ROWS, 4},
    {IDC_PDF417_COLUMNS, 3},
    {IDC_PDF417_ROW_HEIGHT, 5},
    {IDC_PDF417_SECURITY, 1},
    {IDC_QR_CORRECTION, 3},
    {IDC_QR_FNC1, kNoParameter},
    {IDC_QR_INPUT, 4},
    {IDC_QR_MASK, 2},
    {IDC_QR_MODEL, 1},
    {IDC_UPC_SUPPLEMENT, kNoParameter},
};

// The box for using a Data Matrix function shares parameter 3 with the function list above, so
// storing either one has to keep the bits of the other.
constexpr Binding kBoxes[] = {
    {IDC_AZTEC_MENU, 4},
    {IDC_CODE128_UCC_EAN, kNoParameter},
    {IDC_DATA_MATRIX_MIRROR, 4},
    {IDC_DATA_MATRIX_USE_FUNCTION, 3},
    {IDC_MAXICODE_HEADER, 2},
    {IDC_MAXICODE_LINKED, 3},
    {IDC_PDF417_TRUNCATE, 2},
    {IDC_QR_USE_FNC1, 8},
    {IDC_SYMBOLOGY_CHECK_DIGIT, 2},
};

// The control must be in one of the two tables, because the result of the second search is used
// without a test for the end.
int ParameterOf(int control) {
    const auto list = std::ranges::find(kLists, control, &Binding::control);
    return list != std::end(kLists) ? list->parameter
                                    : std::ranges::find(kBoxes, control, &Binding::control)->parameter;
}

}  // namespace

// Returns null for a symbology without a row. DialogName then falls back to the CODE39 template,
// and Refresh does only the steps common to all symbologies. The table is static because the
// result points into it.
const ppBarFontSymbology::Layout* ppBarFontSymbology::FindLayout(int symbology) {
    using Page = ppBarFontSymbology;
    // Symbologies that share a template share a row, so kEan8 and kUpcA both lead to
    // "*:FONTS/^BARCODE/UPC". A null refresh method means that the template needs nothing beyond
    // the common steps.
    static const Layout layouts[] = {
        {{kAztec}, "AZTEC", &Page::RefreshAztec},
        {{kCodabar}, "CODABAR", &Page::RefreshCodabar},
        {{kCodablock}, "CODABLOCK", nullptr},
        {{kCode128}, "CODE128", &Page::RefreshCode128},
        {{kCode16K}, "CODE16K", &Page::RefreshRowHeight},
        {{kCode49}, "CODE49", &Page::RefreshRowHeight},
        {{kCodeOne}, "CODEONE", &Page::RefreshCodeOne},
        {{kDataBar, kDataBarComposite}, "RSS", &Page::RefreshDataBar},
        {{kDataMatrix}, "DATAMATRIX", &Page::RefreshDataMatrix},
        {{kHanXin}, "HANXIN", &Page::RefreshHanXin},
        {{kJapanPost}, "JAPANPOST", &Page::RefreshJapanPost},
        {{kMaxiCode}, "MAXICODE", &Page::RefreshMaxiCode},
        {{kMicroPdf417}, "MICROPDF417", &Page::RefreshMicroPdf417},
        {{kPdf417}, "PDF417", &Page::RefreshPdf417},
        {{kQrCode, kMicroQrCode}, "QRCODE", &Page::RefreshQrCode},
        {{kUpcA, kUpcE, kEan13, kEan8}, "UPC", &Page::RefreshUpc},
    };
    const auto found = std::ranges::find_if(
        layouts, [&](const Layout& layout) { return std::ranges::count(layout.symbologies, symbology) != 0; });
    return found == std::end(layouts) ? nullptr : found;
}

OString ppBarFontSymbology::DialogName(int symbology) {
    const Layout* layout = FindLayout(symbology);
    return OString("*:FONTS/^BARCODE/") + (layout ? layout->keyword : "CODE39");
}

void ppBarFontSymbology::Init() {
    prtpage::Init();
    font = static_cast<DataFont_BarCode*>(UserData<DataFont>(kDataFontKey));
    // The capabilities belong to this one symbology, so the same bit differs in meaning between
    // refresh methods: bit 0 is the automatic type for Aztec and model 1 for QR Code.
    capabilities = ZuzUrivoUtility::GetSymbologyData(GetModel()->GetUTM(), font->get_symbology());
    // Creating the map entries here is also what lets Command recognise an id as a list or a box.
    for (const Binding& binding : kLists)
        lists[binding.control].Bind(this, binding.control);
    for (const Binding& binding : kBoxes)
        boxes[binding.control].Bind(this, binding.control);
    supplementGap.Bind(this, IDC_UPC_GAP);

    // The template's caption carries a %s for the symbology's name. The name strings must be
    // numbered from IDS_SYMBOLOGY in the order of the symbology values.
    OString title = WindowUtility::GetText(GetDialog());
    title.Replace(L"%s", GetString(IDS_SYMBOLOGY + font->get_symbology()));
    SetWindowTextW(GetDialog(), title);
    SetDlgItemTextW(GetDialog(), IDC_SYMBOLOGY_GROUP, title);
}

void ppBarFontSymbology::Refresh(bool) {
    RefreshCheckDigit();
    if (const Layout* layout = FindLayout(font->get_symbology()); layout && layout->refresh)
        (this->*layout->refresh)();
    // Comes last because the refresh methods enable controls themselves.
    DisableIfRestricted();
}

bool ppBarFontSymbology::Command(WORD id, WORD code, long) {
    if (id == IDC_UPC_GAP) {
        // Updates during a refresh come from the page filling the field, and storing them would
        // convert the gap to microns and back for nothing.
        if (code == EN_UPDATE && !IsRefreshing()) {
            // The field works in microns and the font in dots: 2540 microns at 300 dpi make 30
            // dots.
            const long dots = MathUtility::MulDivS(supplementGap.GetMicrons(), GetDPI(), kMicronsPerInch);
            font->SetSupplementGapDots(MathUtility::FitRangeS(dots, 0, kWidestGap));
        }
        // The refresh waits until the user leaves the field, so that the text is not rewritten
        // while it is being typed.
        return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
    }
    if (lists.contains(id) && code == CBN_SELCHANGE)
        Store(id, lists[id].GetCurSelData());
    else if (boxes.contains(id) && code == BN_CLICKED)
        Store(id, boxes[id].GetCheck());
    else
        return kNoRefresh;
    return kRefresh;
}

void ppBarFontSymbology::Store(int id, int value) {
    switch (id) {
    case IDC_SYMBOLOGY_CHECK_DIGIT:
        // The check digit is kept in two parameters, 3 here and 2 through the table. The box is
        // shown from 2 alone.
        font->SetParameter(3, value);
        return SetValue(id, value);
    case IDC_CODE128_SET:
        return font->Code128_SetCodeSet(value);
    case IDC_CODE128_UCC_EAN:
        return font->Code128_SetUCCEANMode(value);
    case IDC_JAPAN_POST_FORMAT:
        return font->SetPostalOption(value);
    case IDC_UPC_SUPPLEMENT:
        return font->SetSupplement(value);
    case IDC_QR_FNC1:
        // This list has a single entry, so there is nothing to store; whether it is used is in the
        // parameter of IDC_QR_USE_FNC1.
        return;
    case IDC_DATA_MATRIX_USE_FUNCTION:
        // Only the flag changes and the function in the low byte stays: clearing the box turns
        // 0x105 into 0x005, and ticking it again brings the same function back.
        return SetValue(id, (value ? kDataMatrixUseFunction : 0) | LOBYTE(Value(id)));
    case IDC_DATA_MATRIX_FUNCTION:
        return SetValue(id, (Value(id) & kDataMatrixUseFunction) | value);
    case IDC_AZTEC_CORRECTION:
    case IDC_AZTEC_LAYERS:
    case IDC_AZTEC_TYPE:
        return StoreAztec(id, value);
    default:
        return SetValue(id, value);
    }
}

ppBarFontSymbology::Entries ppBarFontSymbology::Options(std::initializer_list<Option> options) const {
    Entries entries;
    for (const Option& option : options) {
        if (Has(option.bit))
            entries.push_back({option.text.Load(this), option.value});
    }
    return entries;
}

// The last number is included only if the steps land on it, and the step must be positive.
ppBarFontSymbology::Entries ppBarFontSymbology::Numbers(int first, int last, const OString& suffix, int step) {
    Entries entries;
    for (int number = first; number <= last; number += step)
        entries.push_back({OString::FromNumber(number) + suffix, number});
    return entries;
}

// Puts the automatic entry in front. The value can be given because 0 is a real choice in some
// lists, such as the PDF417 security levels.
ppBarFontSymbology::Entries ppBarFontSymbology::Automatic(Entries others, bool offered, int value) const {
    if (offered)
        others.insert(others.begin(), {GetString(IDS_AUTOMATIC), value});
    return others;
}

int ppBarFontSymbology::Value(int id) const {
    return font->GetParameter(ParameterOf(id));
}

void ppBarFontSymbology::SetValue(int id, int value) {
    font->SetParameter(ParameterOf(id), value);
}

void ppBarFontSymbology::ShowList(int id, const Entries& entries) {
    Offer(lists[id], entries, Value(id));
}

// This changes the font, not just the display. With no entries at all the parameter becomes 0.
void ppBarFontSymbology::ShowListOrFirst(int id, const Entries& entries) {
    if (std::ranges::count(entries, Value(id), &ListEntry<int>::value) == 0)
        SetValue(id, entries.empty() ? 0 : entries.front().value);
    ShowList(id, entries);
}

// A disabled box still shows the stored value.
void ppBarFontSymbology::ShowCheck(int id, bool enabled) {
    boxes[id].SetCheck(Value(id) != 0);
    boxes[id].Enable(enabled);
}
