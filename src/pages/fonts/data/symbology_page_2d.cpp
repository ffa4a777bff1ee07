// The options of the stacked and matrix symbologies.

#include "frame/common_ids.h"
#include "pages/fonts/data/symbology_ids.h"
#include "pages/fonts/data/symbology_page.h"

namespace {

constexpr int kAutomatic = DataFont_BarCode::kAutomatic;

// The values are stored in the font as they stand, so their numbers must not change.
enum AztecType { kAnyAztec, kCompact, kFullRange, kRune };
// These are the values of the low byte of Data Matrix parameter 3; kFnc1 also serves as the only
// entry of the QR function list.
enum MatrixFunction { kNoFunction = 0, kFnc1 = 1, kReaderProgramming = 3, kMacro05 = 5, kMacro06 = 6 };

}  // namespace

// In all three lists 0 means automatic, which StoreAztec relies on when it resets the settings
// that a new choice rules out.
void ppBarFontSymbology::RefreshAztec() {
    ShowList(IDC_AZTEC_CORRECTION, Automatic(Numbers(1, 99, L"%")));
    ShowList(IDC_AZTEC_LAYERS, Automatic(Numbers(1, 32)));
    ShowList(IDC_AZTEC_TYPE, Options({{0, IDS_AUTOMATIC, kAnyAztec},
                                      {1, IDS_AZTEC_COMPACT, kCompact},
                                      {2, IDS_AZTEC_FULL_RANGE, kFullRange},
                                      {7, IDS_AZTEC_RUNE, kRune}}));
    ShowCheck(IDC_AZTEC_MENU);
}

// A symbol is sized either by its error correction, or by its type and layers.
void ppBarFontSymbology::StoreAztec(int id, int value) {
    // A compact symbol has at most this many layers; with more, a type that is not automatic has
    // to be the full range.
    constexpr int kMostCompactLayers = 4;
    // Without this, choosing the current entry again would still reset other settings: picking
    // automatic layers while a correction of 23% is set would clear the correction.
    if (Value(id) == value)
        return;
    int layers = Value(IDC_AZTEC_LAYERS), type = Value(IDC_AZTEC_TYPE);
    // A correction of 0 takes none of the branches, so the layers and the type stay as they are.
    if (id == IDC_AZTEC_CORRECTION && value != 0) {
        layers = 0;
        type = kAnyAztec;
    } else if (id == IDC_AZTEC_LAYERS) {
        layers = value;
        // With 6 layers a compact symbol or a rune becomes full range; with 3 layers a rune
        // becomes compact and a full range symbol stays. An automatic type is left alone for any
        // number of layers.
        if (layers == 0)
            type = kAnyAztec;
        else if (layers > kMostCompactLayers && type != kAnyAztec)
            type = kFullRange;
        else if (type == kRune)
            type = kCompact;
    } else if (id == IDC_AZTEC_TYPE) {
        type = value;
        // Automatic and rune carry no layer count. The other two need one: a compact symbol that
        // had 6 layers restarts at 1, while a full range symbol keeps its 6.
        if (type == kAnyAztec || type == kRune)
            layers = 0;
        else if (layers == 0 || (type == kCompact && layers > kMostCompactLayers))
            layers = 1;
    }
    // The correction survives only if it is the setting being changed, since a choice of layers or
    // type replaces it.
    SetValue(IDC_AZTEC_CORRECTION, id == IDC_AZTEC_CORRECTION ? value : 0);
    SetValue(IDC_AZTEC_LAYERS, layers);
    SetValue(IDC_AZTEC_TYPE, type);
}

void ppBarFontSymbology::RefreshCodeOne() {
    // The list starts with the automatic entry, so its size gives the next value: A is 1, S10 is 9
    // and T48 is 14. The order of the names is therefore part of what the font stores.
    Entries versions = Automatic({});
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "S10", "S20", "S30", "T16", "T32", "T48"})
        versions.push_back({name, static_cast<int>(versions.size())});
    ShowList(IDC_CODE_ONE_VERSION, versions);
}

void ppBarFontSymbology::RefreshDataMatrix() {
    // The position in this array is both the capability bit and the offset from
    // IDS_DATA_MATRIX_ECC, so 200 belongs to bit 13. Inserting a level would shift all that
    // follow.
    constexpr int kEcc[] = {0, 10, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 200};
    constexpr int kMirrorBit = 14, kRectangleBit = 15, kFixedShapeBit = 18;
    Entries corrections;
    for (int bit = 0; bit < std::ssize(kEcc); ++bit) {
        if (Has(bit))
            corrections.push_back({GetString(IDS_DATA_MATRIX_ECC + bit), kEcc[bit]});
    }
    ShowList(IDC_DATA_MATRIX_ECC, corrections);
    // Splits the rest of the page: the format applies only to the other levels, the shape and the
    // function only to 200.
    const bool isEcc200 = Value(IDC_DATA_MATRIX_ECC) == 200;

    // The format strings must have consecutive ids; the first one gets the value 1, after
    // automatic at 0.
    Entries formats = Automatic({});
    for (int textId = IDS_MATRIX_FORMAT_DIGITS; textId <= IDS_MATRIX_FORMAT_BYTES; ++textId)
        formats.push_back({GetString(textId), static_cast<int>(formats.size())});
    // No entry has the value -1. The font keeps its format, which shows again when the user goes
    // back to a level other than 200.
    Offer(lists[IDC_DATA_MATRIX_FORMAT], formats, isEcc200 ? -1 : Value(IDC_DATA_MATRIX_FORMAT));
    WM_Enable({IDC_DATA_MATRIX_FORMAT, IDC_DATA_MATRIX_FORMAT_LABEL}, !isEcc200);

    // The comparison reduces the shape to 0 or 1, so that any shape other than 0 shows as the
    // rectangle.
    Offer(lists[IDC_DATA_MATRIX_SHAPE], Options({{kAlways, IDS_SHAPE_SQUARE, 0}, {kAlways, IDS_SHAPE_RECTANGLE, 1}}),
          isEcc200 && Value(IDC_DATA_MATRIX_SHAPE) != 0);
    WM_Enable({IDC_DATA_MATRIX_SHAPE, IDC_DATA_MATRIX_SHAPE_LABEL},
              isEcc200 && Has(kRectangleBit) && !Has(kFixedShapeBit));
    ShowCheck(IDC_DATA_MATRIX_MIRROR, Has(kMirrorBit));
    RefreshDataMatrixFunction(isEcc200);
}

void ppBarFontSymbology::RefreshDataMatrixFunction(bool isEcc200) {
    constexpr int kNoDataFunctionsBit = 16, kReaderProgrammingBit = 22;
    Entries functions;
    // This bit is negative: when it is set, the printer lacks these three functions. Reader
    // programming has a bit of its own and may be the only entry.
    if (!Has(kNoDataFunctionsBit))
        functions = Options({{kAlways, IDS_FUNCTION_FNC1, kFnc1},
                             {kAlways, IDS_FUNCTION_MACRO_05, kMacro05},
                             {kAlways, IDS_FUNCTION_MACRO_06, kMacro06}});
    if (Has(kReaderProgrammingBit))
        functions.push_back({GetString(IDS_FUNCTION_READER), kReaderProgramming});

    // The parameter holds two settings: 0x105 is macro 05 in use, 0x005 the same function chosen
    // but not in use.
    int function = LOBYTE(Value(IDC_DATA_MATRIX_FUNCTION));
    const bool wanted = Value(IDC_DATA_MATRIX_FUNCTION) & kDataMatrixUseFunction;
    // The function is replaced only for level 200, so that a visit to another level does not lose
    // the choice. If only reader programming is offered, 0x105 becomes 0x103 and the flag is kept.
    if (isEcc200 && std::ranges::count(functions, function, &ListEntry<int>::value) == 0) {
        function = functions.empty() ? kNoFunction : functions.front().value;
        SetValue(IDC_DATA_MATRIX_FUNCTION, function | (wanted ? kDataMatrixUseFunction : 0));
    }
    // With no function offered the value is 0 here, which turns off both the box and the list.
    const bool possible = isEcc200 && function != kNoFunction;
    boxes[IDC_DATA_MATRIX_USE_FUNCTION].Enable(possible);
    boxes[IDC_DATA_MATRIX_USE_FUNCTION].SetCheck(possible && wanted);
    Offer(lists[IDC_DATA_MATRIX_FUNCTION], functions, possible && wanted ? function : -1);
    lists[IDC_DATA_MATRIX_FUNCTION].Enable(possible && wanted);
}

void ppBarFontSymbology::RefreshHanXin() {
    constexpr int kManualMaskBit = 0, kAutomaticMaskBit = 1, kLastMask = 3;
    Entries versions;
    for (const int version : SymbologyInfo::HanXinCode_GetSupportedSymbolVersions(capabilities))
        versions.push_back({version == 0 ? GetString(IDS_AUTOMATIC) : OString::FromNumber(version), version});
    // Without this test an empty set of versions would overwrite the stored version with 0.
    if (!versions.empty())
        ShowListOrFirst(IDC_HAN_XIN_VERSION, versions);
    lists[IDC_HAN_XIN_VERSION].Enable(versions.size() > 1);

    // The mask is corrected before the list reads it. A mask above 3 becomes automatic, or 0 if
    // the printer has no automatic mask; one up to 3 stays only if masks can be chosen by hand.
    const int mask = Value(IDC_HAN_XIN_MASK);
    if (mask > kLastMask)
        SetValue(IDC_HAN_XIN_MASK, Has(kAutomaticMaskBit) ? kAutomatic : 0);
    else if (!Has(kManualMaskBit))
        SetValue(IDC_HAN_XIN_MASK, kAutomatic);
    const Entries masks = Options({{kManualMaskBit, IDS_NO, 0},
                                   {kManualMaskBit, L"1", 1},
                                   {kManualMaskBit, L"2", 2},
                                   {kManualMaskBit, L"3", 3},
                                   {kAutomaticMaskBit, IDS_AUTOMATIC, kAutomatic}});
    ShowList(IDC_HAN_XIN_MASK, masks);
    lists[IDC_HAN_XIN_MASK].Enable(masks.size() > 1);

    // Levels run from 1 to 4, so a stored 0 becomes 1.
    SetValue(IDC_HAN_XIN_LEVEL, std::clamp(Value(IDC_HAN_XIN_LEVEL), 1, 4));
    ShowList(IDC_HAN_XIN_LEVEL, Options({{kAlways, IDS_HAN_XIN_LEVEL_1, 1},
                                         {kAlways, IDS_HAN_XIN_LEVEL_2, 2},
                                         {kAlways, IDS_HAN_XIN_LEVEL_3, 3},
                                         {kAlways, IDS_HAN_XIN_LEVEL_4, 4}}));
}

void ppBarFontSymbology::RefreshMaxiCode() {
    constexpr int kHeaderBit = 5, kLinkedBit = 6;
    // The mode is the capability bit plus 2, so bit 4 stands for mode 6. Bit 3 has no entry.
    ShowList(IDC_MAXICODE_MODE, Options({{0, IDS_MAXICODE_MODE_2, 2},
                                         {1, IDS_MAXICODE_MODE_3, 3},
                                         {2, IDS_MAXICODE_MODE_4, 4},
                                         {4, IDS_MAXICODE_MODE_6, 6}}));
    ShowCheck(IDC_MAXICODE_HEADER, Has(kHeaderBit));
    ShowCheck(IDC_MAXICODE_LINKED, Has(kLinkedBit));
}

void ppBarFontSymbology::RefreshMicroPdf417() {
    constexpr int kNeedsColumnsBit = 0;
    // The row counts on offer depend on the columns, so the columns must be settled before the
    // rows are listed.
    const std::map<int, std::vector<int>> rowsOfColumns = {{1, {11, 14, 17, 20, 24, 28}},
                                                           {2, {8, 11, 14, 17, 20, 23, 26}},
                                                           {3, {6, 8, 10, 12, 15, 20, 26, 32, 38, 44}},
                                                           {4, {4, 6, 8, 10, 12, 15, 20, 26, 32, 38, 44}}};
    ShowList(IDC_PDF417_ROW_HEIGHT, Numbers(1, 10, L" X"));
    // Such a printer takes no automatic column count, so 0 is replaced before the list without
    // that entry is shown.
    if (Has(kNeedsColumnsBit) && Value(IDC_MICRO_PDF_COLUMNS) == 0)
        SetValue(IDC_MICRO_PDF_COLUMNS, 2);
    ShowList(IDC_MICRO_PDF_COLUMNS, Automatic(Numbers(1, 4), !Has(kNeedsColumnsBit)));

    const int columns = Value(IDC_MICRO_PDF_COLUMNS);
    // Automatic rows go only with automatic columns, where they are the single entry and 0 gets
    // stored. For 2 columns a stored 11 is kept, but a 12 left over from 4 columns becomes 8, the
    // first entry.
    Entries rows = Automatic({}, columns == 0);
    if (const auto found = rowsOfColumns.find(columns); found != rowsOfColumns.end()) {
        for (const int count : found->second)
            rows.push_back({OString::FromNumber(count), count});
    }
    ShowListOrFirst(IDC_MICRO_PDF_ROWS, rows);
    WM_Enable({IDC_MICRO_PDF_ROWS, IDC_MICRO_PDF_ROWS_LABEL}, columns > 0);
}

void ppBarFontSymbology::RefreshPdf417() {
    constexpr int kNoTruncationBit = 0, kAutomaticSecurityBit = 1, kAutomaticColumnsBit = 2;
    // Level 0 is a real choice here, so automatic has its own value, and a printer without it gets
    // level 2.
    if (!Has(kAutomaticSecurityBit) && Value(IDC_PDF417_SECURITY) == kAutomatic)
        SetValue(IDC_PDF417_SECURITY, 2);
    ShowList(IDC_PDF417_SECURITY, Automatic(Numbers(0, 8), Has(kAutomaticSecurityBit), kAutomatic));
    ShowList(IDC_PDF417_ROW_HEIGHT, Numbers(1, 10, L" X"));
    // If the printer cannot choose the columns, a stored 0 becomes 1, the first entry.
    ShowListOrFirst(IDC_PDF417_COLUMNS, Automatic(Numbers(1, 30), Has(kAutomaticColumnsBit)));
    ShowCheck(IDC_PDF417_TRUNCATE, !Has(kNoTruncationBit));
}

void ppBarFontSymbology::RefreshQrCode() {
    constexpr int kManualInputBit = 2, kAutomaticInputBit = 3, kManualMaskBit = 4, kAutomaticMaskBit = 5;
    const bool isMicro = font->get_symbology() == kMicroQrCode;
    ShowList(IDC_QR_MODEL, isMicro ? Entries() : Options({{0, L"1", 1}, {1, L"2", 2}}));
    WM_Enable({IDC_QR_MODEL, IDC_QR_MODEL_LABEL}, !isMicro);

    // Values 0 to 7 are the masks themselves, 8 is none and 9 is automatic. A printer with only
    // the automatic bit has a single entry, which leaves the list disabled.
    Entries masks = Has(kManualMaskBit) ? Numbers(0, 7) : Entries();
    std::ranges::copy(Options({{kManualMaskBit, IDS_NONE, 8}, {kAutomaticMaskBit, IDS_AUTOMATIC, 9}}),
                      std::back_inserter(masks));
    ShowList(IDC_QR_MASK, masks);
    WM_Enable({IDC_QR_MASK, IDC_QR_MASK_LABEL}, masks.size() != 1);

    // Except for automatic, the font stores the mode as its letter's character code.
    const Entries modes = Options({{kAutomaticInputBit, IDS_AUTOMATIC, 0},
                                   {kManualInputBit, IDS_QR_NUMERIC, 'N'},
                                   {kManualInputBit, IDS_QR_ALPHANUMERIC, 'A'},
                                   {kManualInputBit, IDS_QR_KANJI, 'K'},
                                   {kManualInputBit, IDS_QR_BINARY, 'B'},
                                   {kManualInputBit, IDS_QR_MIXED, 'M'}});
    // Picks alphanumeric before ShowListOrFirst can act, which would take numeric as the first of
    // the manual modes.
    if (!Has(kAutomaticInputBit) && std::ranges::count(modes, Value(IDC_QR_INPUT), &ListEntry<int>::value) == 0)
        SetValue(IDC_QR_INPUT, 'A');
    ShowListOrFirst(IDC_QR_INPUT, modes);
    WM_Enable({IDC_QR_INPUT, IDC_QR_INPUT_LABEL}, modes.size() != 1);

    Entries levels =
        Options({{kAlways, IDS_QR_LEVEL_L, 'L'}, {kAlways, IDS_QR_LEVEL_M, 'M'}, {kAlways, IDS_QR_LEVEL_Q, 'Q'}});
    if (!isMicro)
        levels.push_back({GetString(IDS_QR_LEVEL_H), 'H'});
    ShowList(IDC_QR_CORRECTION, levels);
    RefreshQrFunction();
}

void ppBarFontSymbology::RefreshQrFunction() {
    WM_Show({IDC_QR_USE_FNC1, IDC_QR_FNC1}, GetModel()->QRFontSupportsFunc1());
    ShowCheck(IDC_QR_USE_FNC1);
    // The value shown is a constant, since the font records only whether the function is used.
    Offer(lists[IDC_QR_FNC1], {{GetString(IDS_FUNCTION_FNC1), kFnc1}}, kFnc1);
    lists[IDC_QR_FNC1].Enable(Value(IDC_QR_USE_FNC1) != 0);
}

void ppBarFontSymbology::RefreshRowHeight() {
    // The two symbologies have separate controls, though both edit parameter 1.
    ShowList(font->get_symbology() == kCode16K ? IDC_CODE16K_ROW_HEIGHT : IDC_CODE49_ROW_HEIGHT, Numbers(1, 20, L" X"));
}
