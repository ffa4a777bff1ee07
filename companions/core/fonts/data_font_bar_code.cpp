#include "core/fonts/data_font_bar_code.h"

#include "core/base/math_utility.h"
#include "core/printer/setting_values.h"

#include <tuple>

namespace {

constexpr long kMilsPerInch = 1000;
constexpr long kWidestMils = 250;
constexpr int kAutomatic = DataFont_BarCode::kAutomatic;

enum class Shape { kTwoWidths, kModules, kPostal, kTwoDimensional };

struct SymbologyRow {
    Symbology id;
    Shape shape;
    long fixedMils = 0;
};

constexpr SymbologyRow kSymbologies[] = {
    {kCode39, Shape::kTwoWidths},
    {kCode39FullAscii, Shape::kTwoWidths},
    {kCode93, Shape::kModules},
    {kCode128, Shape::kModules},
    {kCode11, Shape::kModules},
    {kCodabar, Shape::kTwoWidths},
    {kInterleaved2Of5, Shape::kTwoWidths},
    {kIndustrial2Of5, Shape::kTwoWidths},
    {kMsi, Shape::kTwoWidths},
    {kTelepen, Shape::kModules},
    {kUpcA, Shape::kModules},
    {kUpcE, Shape::kModules},
    {kEan13, Shape::kModules},
    {kEan8, Shape::kModules},
    {kSupplement2, Shape::kModules},
    {kSupplement5, Shape::kModules},
    {kDataBar, Shape::kModules},
    {kDataBarComposite, Shape::kTwoDimensional},
    {kAztec, Shape::kTwoDimensional},
    {kCodablock, Shape::kTwoDimensional},
    {kCode16K, Shape::kTwoDimensional},
    {kCode49, Shape::kTwoDimensional},
    {kCodeOne, Shape::kTwoDimensional},
    {kDataMatrix, Shape::kTwoDimensional},
    {kHanXin, Shape::kTwoDimensional},
    {kMaxiCode, Shape::kTwoDimensional, 35},
    {kPdf417, Shape::kTwoDimensional},
    {kMicroPdf417, Shape::kTwoDimensional},
    {kQrCode, Shape::kTwoDimensional},
    {kMicroQrCode, Shape::kTwoDimensional},
    {kAustraliaPost, Shape::kPostal, 20},
    {kFacingMark, Shape::kPostal, 31},
    {kIntelligentMail, Shape::kPostal, 20},
    {kJapanPost, Shape::kPostal, 24},
    {kKoreaPost, Shape::kPostal, 12},
    {kPlanet, Shape::kPostal, 20},
    {kPostnet, Shape::kPostal, 20},
    {kRoyalMail, Shape::kPostal, 20},
};

// A parameter that isn't listed is a flag, off by default, or isn't used.
struct ParameterRow {
    Symbology symbology;
    int number;
    int initial;
    int lowest;
    int highest;
    bool allowsAutomatic = false;
};

constexpr ParameterRow kParameters[] = {
    {kCodabar, 6, 'a', 'a', 'd'},          // start character
    {kCodabar, 7, 'a', 'a', 'd'},          // stop character
    {kMsi, 2, 1, 0, 1},                    // check digit
    {kMsi, 3, 1, 0, 1},                    // check digit
    {kDataBar, 1, 0, 0, 21},               // type
    {kDataBar, 3, 20, 0, 22},              // segments per row
    {kDataBarComposite, 1, 0, 0, 21},      // type
    {kDataBarComposite, 3, 20, 0, 22},     // segments per row
    {kAztec, 1, 0, 0, 99},                 // error correction
    {kAztec, 2, 0, 0, 32},                 // layers
    {kAztec, 3, 0, 0, 3},                  // type
    {kCode16K, 1, 8, 1, 20},               // row height
    {kCode49, 1, 8, 1, 20},                // row height
    {kCodeOne, 1, 0, 0, 14},               // version
    {kDataMatrix, 1, 200, 0, 200},         // ECC
    {kDataMatrix, 2, 0, 0, 6},             // format
    {kHanXin, 1, 0, 0, 84},                // version
    {kHanXin, 2, 2, 0, 4},                 // error correction
    {kHanXin, 3, kAutomatic, 0, 3, true},  // mask
    {kMaxiCode, 1, 4, 2, 6},               // mode
    {kPdf417, 1, kAutomatic, 0, 8, true},  // security level
    {kPdf417, 3, 0, 0, 30},                // columns
    {kPdf417, 5, 3, 1, 10},                // row height
    {kMicroPdf417, 3, 0, 0, 4},            // columns
    {kMicroPdf417, 4, 0, 0, 44},           // rows
    {kMicroPdf417, 5, 2, 1, 10},           // row height
    {kQrCode, 1, 2, 1, 2},                 // model
    {kQrCode, 2, 9, 0, 9},                 // mask
    {kQrCode, 3, 'M', 'H', 'Q'},           // error correction
    {kMicroQrCode, 2, 9, 0, 9},            // mask
    {kMicroQrCode, 3, 'M', 'L', 'Q'},      // error correction
};

const SymbologyRow* FindSymbology(int id) {
    const auto row = std::ranges::find(kSymbologies, id, &SymbologyRow::id);
    return row == std::end(kSymbologies) ? nullptr : row;
}

Shape ShapeOf(int id) {
    const SymbologyRow* row = FindSymbology(id);
    return row ? row->shape : Shape::kModules;
}

}  // namespace

std::vector<int> SymbologyInfo::HanXinCode_GetSupportedSymbolVersions(const UTSymbologyData& data) {
    std::vector<int> versions;
    for (int version = data.lowestVersion; version <= data.highestVersion; ++version)
        versions.push_back(version);
    return versions;
}

std::vector<int> DataFont_BarCode::EnumBarCodeSymbologies() {
    std::vector<int> ids;
    for (const SymbologyRow& row : kSymbologies)
        ids.push_back(row.id);
    return ids;
}

bool DataFont_BarCode::IsFixedXDimension(int symbology) {
    const SymbologyRow* row = FindSymbology(symbology);
    return row && row->fixedMils != 0;
}

bool DataFont_BarCode::SupportedRatio(int narrow, int wide, uint32_t symbologyFlags) {
    constexpr uint32_t kWholeRatiosOnly = 0x100;
    return narrow > 0 && wide >= 2 * narrow && wide <= 3 * narrow &&
           ((symbologyFlags & kWholeRatiosOnly) == 0 || wide % narrow == 0);
}

DataFont::Kind DataFont_BarCode::GetKind() const {
    return ShapeOf(symbology) == Shape::kTwoDimensional ? kTwoDimensionalBarCode : kLinearBarCode;
}

void DataFont_BarCode::change_symbology(int id) {
    if (std::exchange(symbology, id) != id)
        ResetOptions();
}

long DataFont_BarCode::get_mils() const {
    return IsFixedXDimension(symbology) ? FindSymbology(symbology)->fixedMils : mils;
}

long DataFont_BarCode::get_x() const {
    return std::max(MathUtility::MulDivS(get_mils(), resolution, kMilsPerInch), 1L);
}

std::vector<int> DataFont_BarCode::GetHROptions(const PrinterModel* model) const {
    std::vector<int> options = {kNoText};
    if (ShapeOf(symbology) == Shape::kPostal || ShapeOf(symbology) == Shape::kTwoDimensional)
        return options;
    if (model->Flag("BarCode.TextBelow"))
        options.push_back(kTextBelow);
    if (model->Flag("BarCode.TextAbove"))
        options.push_back(kTextAbove);
    return options;
}

void DataFont_BarCode::Validate(const PrinterModel* model) {
    const UTCapabilitiesData capabilities = model->GetUTM();
    const auto printable = [&](int id) {
        return FindSymbology(id) && ZuzUrivoUtility::GetSymbologyData(capabilities, id).support != 0;
    };
    if (!printable(symbology)) {
        const auto first = std::ranges::find_if(kSymbologies, printable, &SymbologyRow::id);
        change_symbology(first == std::end(kSymbologies) ? kCode39 : first->id);
    }

    resolution = model->GetXResolution();
    mils = MathUtility::FitRangeS(mils, MathUtility::MulDivS(1, kMilsPerInch, resolution), kWidestMils);
    rotation &= 3;
    if (const std::vector<int> options = GetHROptions(model); std::ranges::count(options, humanReadable) == 0)
        humanReadable = kNoText;

    for (const ParameterRow& row : kParameters) {
        const int value = GetParameter(row.number);
        const bool valid =
            (value >= row.lowest && value <= row.highest) || (row.allowsAutomatic && value == kAutomatic);
        if (row.symbology == symbology && !valid)
            SetParameter(row.number, row.initial);
    }
}

OString DataFont_BarCode::Fault() const {
    if (OString why = DataFont::Fault(); !why.IsEmpty())
        return why;
    if (!FindSymbology(symbology))
        return OString("its Symbology ") << symbology << " is none that the driver knows";
    // The dots that the narrow element and the gap are counted in, within the resolutions that a printer may have.
    const SettingValue& resolutions = SettingValueOf("Settings:", "Specifications", "X Resolution");
    if (OString why = WhyNotWithin("Resolution", resolution, resolutions.minimum, resolutions.maximum); !why.IsEmpty())
        return why;
    // The wide element is two to three times the narrow one, or as the printer chooses.
    if (ratio != 0 && (ratio < kNarrowestRatio || ratio > kWidestRatio))
        return OString("its Ratio ") << ratio << " is neither 0, for the printer's choice, nor within "
                                     << kNarrowestRatio << " to " << kWidestRatio << " hundredths";
    if (supplement != 0 && supplement != kTwoDigits && supplement != kFiveDigits && supplement != kAutomatic)
        return OString("its Supplement ") << supplement << " is none of 0, " << kTwoDigits << ", " << kFiveDigits
                                          << " and " << kAutomatic << " (automatic)";
    // At most an inch.
    if (OString why = WhyNotWithin("SupplementGap", supplementGap, 0, resolution); !why.IsEmpty())
        return why;
    // Japan Post: an address or bars; Code 128: manual, automatic, case mode, or one of its three sets.
    constexpr int kLastPostalOption = 1, kLastCodeSet = 5;
    if (OString why = WhyNotWithin("PostalOption", postalOption, 0, kLastPostalOption); !why.IsEmpty())
        return why;
    if (OString why = WhyNotWithin("CodeSet", codeSet, 0, kLastCodeSet); !why.IsEmpty())
        return why;
    constexpr int kLastQuarterTurn = 3;
    for (const auto& [key, value, lowest, highest] :
         {std::tuple{"Rotation", long{rotation}, 0L, long{kLastQuarterTurn}},
          {"HumanReadable", long{humanReadable}, long{kNoText}, long{kTextAbove}},
          {"Mils", mils, 0L, kWidestMils}}) {
        if (OString why = WhyNotWithin(key, value, lowest, highest); !why.IsEmpty())
            return why;
    }
    for (const ParameterRow& row : kParameters) {
        const int value = GetParameter(row.number);
        if (row.symbology != symbology || (row.allowsAutomatic && value == kAutomatic))
            continue;
        if (OString why = WhyNotWithin("Parameter" + OString::FromNumber(row.number), value, row.lowest, row.highest);
            !why.IsEmpty())
            return why;
    }
    return {};
}

void DataFont_BarCode::ResetOptions() {
    humanReadable = kTextBelow;
    parameters = {};
    for (const ParameterRow& row : kParameters) {
        if (row.symbology == symbology)
            SetParameter(row.number, row.initial);
    }
}

void DataFont_BarCode::Exchange(KdsFields& fields) {
    DataFont::Exchange(fields);
    fields.Field(L"Symbology", symbology);
    fields.Field(L"Rotation", rotation);
    fields.Field(L"Mils", mils);
    fields.Field(L"Resolution", resolution);
    fields.Field(L"Ratio", ratio);
    fields.Field(L"HumanReadable", humanReadable);
    fields.Field(L"Parameter", parameters);
    fields.Field(L"Supplement", supplement);
    fields.Field(L"SupplementGap", supplementGap);
    fields.Field(L"PostalOption", postalOption);
    fields.Field(L"CodeSet", codeSet);
    fields.Field(L"UccEan", uccEanMode);
}
