/*
 * Judges the facts of a printer model's description against one table of rows, and can replace
 * those that fail. Each row gives a fact's type, its range, what to fall back on and the other
 * facts that bound it; NamesOf turns a row into the names it covers, and Judge reads, words and
 * mends their values. CheckModelFacts only reports faults, while MendModelFacts also writes the
 * replacements into the data set as it goes. Later rows read what earlier ones have mended, so the
 * order of the table is part of its meaning. DescriptionText stands apart and decodes a
 * description's bytes.
 */
#include "core/printer/model_facts.h"

#include "core/base/data_set.h"
#include "core/base/measurement.h"
#include "core/base/ostring_array.h"
#include "core/encoders/rfid_tags.h"
#include "core/fonts/font_download.h"
#include "core/fonts/symbology.h"
#include "core/media/card_ribbon.h"
#include "core/media/stock.h"
#include "core/printer/clock_capabilities.h"
#include "core/printer/dither_settings.h"
#include "core/printer/printer_cleaning.h"
#include "core/printer/printer_model.h"
#include "core/printer/setting_values.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <span>

namespace {

// Judge picks its branch by this type in Holds, Range and Fallback. A type without a case there
// would fail every value in Holds, give no words in Range, and be handled as a number in Fallback.
enum class FactType {
    kNumber,       // a whole number from minimum to maximum
    kLength,       // a length with its unit, from minimum to maximum microns
    kNumbers,      // a list of whole numbers, each from minimum to maximum
    kResolutions,  // a list of at least one "XxY", each from minimum to maximum dots per inch
    kChoice,       // one of the items of the list that `among` names, or one of the names of its "[Section]"
    kStockSizes,   // every fact of the section that the name ends in ("Stocks.*") is "width, length", as lengths,
                   // and its name is at most `longestName` characters
    kFlag,         // true or false, or 1 or 0
    // The maximum is a mask here, not an upper limit: a value below it can still carry a bit that
    // it lacks.
    kBits,         // a whole number of none but the bits of maximum
    kWord,         // one of the words that `among` lists, in any case
    kText,         // a text of at most maximum characters
    kName,         // from minimum to maximum letters or digits, which name files and keys
    kHexDigits,    // exactly maximum hexadecimal digits
};

// One row of the table. Many rows are written by position, such as name, type, minimum, maximum,
// fallback, required, atLeast, so a new field belongs at the end; one put in between would shift
// their values. A fact may have more than one row: XResolution is first judged as a number and
// later as a choice.
struct ModelFact {
    const char* name;
    FactType type;
    // These two count whatever the type says: plain numbers, microns, dots per inch, characters or
    // digits. They are inclusive at both ends.
    long minimum = 0;
    long maximum = 0;
    // What the library takes for the fact when its own is outside its range, or missing where it is required.
    const char* fallback = "";
    // Makes a missing fact a fault. Without it, and without `unstated`, a fact that the
    // description leaves out is passed over.
    bool required = false;
    // Other facts that bound this one: a number or length that is below `atLeast` or past `atMost` is out of range.
    const char* atLeast = nullptr;
    // Both bounds hold the name of a fact, not a value. They are looked up when a value is judged,
    // so they follow what the data set holds at that moment.
    const char* atMost = nullptr;
    // Read in one of three ways by Choices: as the words themselves for a kWord, as a section's
    // name when it stands in brackets, and otherwise as the name of the fact that holds the list
    // or the bits.
    const char* among = nullptr;
    // A choice that this fact makes with another, as "this x other" among the items of `among` (a resolution that two
    // facts state), or the bits that `among` sets, the lowest named 1, as the choices.
    const char* pairedWith = nullptr;
    // With `amongBits`, a fact of 5 (binary 101) offers the choices 1 and 3.
    bool amongBits = false;
    int longestName = 0;
    // What the library reads for the fact when the description states none, which is judged as a stated one is.
    const char* unstated = nullptr;
};

using enum FactType;

// Copies go into a DEVMODE's short.
constexpr long kMostCopies = SHRT_MAX;
constexpr long kMostExtendedCopies = 999'999'999;
constexpr long kFastestSpeed = 1000;  // millimetres a second
constexpr long kDarkest = 255;
constexpr long kLargestCache = 1024 * 1024;  // kilobytes
constexpr long kLastTracking = 2;
// Four bits, which Choices offers as 1 to 4.
constexpr long kAllOrientations = 0xF;
constexpr long kLastMonitoringMode = 3;
constexpr long kAllDisplayOptions = 0x3;
// This mask and the two built on it have no gap between their bits: they come to 0xFF, 0x1FF and
// 0x1FFF. A plain range from 0 to the mask therefore admits just the combinations of those bits,
// and their rows can be numbers instead of kBits.
constexpr long kAllStatusPorts = 0xFF;
// A port's flag moved up a byte: its status doesn't confirm that a job completed.
constexpr long kAllNoVerifyPorts = kAllStatusPorts | 0x1F00;
// Simultaneous status, and whether it closes a TCP/IP connection.
constexpr long kAllSimultaneousPorts = kAllStatusPorts | 0x100;
// Read as the 32 bits of a word.
constexpr long kAllBits = -1;
constexpr long kLongestInterval = 999'999;
constexpr long kThickestLine = SHRT_MAX;
constexpr long kMostPrintheads = 16;
constexpr long kLastVersion = SHRT_MAX;
// Quarter turns run from 0 to 3; a fourth would be the first again.
constexpr long kLastQuarterTurn = 3;
constexpr long kLastCutterType = 1;
constexpr long kLargestCharSet = 255;
constexpr long kLastAccessory = 255;
constexpr long kLastPort = 65535;
// A long has 32 bits on Windows, so this is 2147483647, which is also the largest number that
// WholeNumber returns.
constexpr long kLargestNumber = LONG_MAX;
constexpr long kTallestBitmapFont = SHRT_MAX;  // pixels
constexpr long kLargestClockPoints = 360;
constexpr long kLastHanXinVersion = 84;
// The rates that a serial port takes, from the slowest to the fastest that Windows names.
constexpr long kSlowestBaudRate = CBR_110;
// The CBR_ names equal their rates, 110 and 256000, so they serve as plain numeric bounds.
constexpr long kFastestBaudRate = CBR_256000;
constexpr long kFewestDataBits = 5;
constexpr long kMostDataBits = 8;
// A face name, as LOGFONT holds one.
constexpr long kLongestFaceName = LF_FACESIZE - 1;
constexpr long kLongestName = 255;
constexpr long kLongestCommand = 1024;
constexpr long kLongestList = 4096;
constexpr long kLongestCode = 16;
constexpr long kMifareKeyDigits = 12;
// A downloaded font's full name, as its record holds one.
constexpr long kLongestFontName = std::size(UTDownloadedFontInfo{}.fullName) - 1;
// Glyphs are sent upright (0) or turned (1).
constexpr long kLastRotation = 1;
constexpr long kLastBlock = SHRT_MAX;
// Holds refuses a value with a bit outside its row's mask, so a new tag type must be added here
// before a description can state it. The masks of lines, boxes, features, dates and times below
// work the same way.
constexpr long kAllTagTypes = kTagIso15693 | kTagMifare | kTagEpcClass0 | kTagEpcClass1 | kTagEpcGen2 | kTagPjm |
                              kTagIso14443 | kTagFeliCa | kTagsWithScheme;

constexpr long kAllColors = PrinterModel::kAnyColor;
// These enumerators are bit positions, not masks, so each is shifted into place before they are
// joined.
constexpr long kAllDataFontKinds =
    1 << PrinterModel::kBarCodeFont | 1 << PrinterModel::kRfidFont | 1 << PrinterModel::kMagStripeFont;
using Capabilities = UTCapabilitiesData;
constexpr long kAllLines = Capabilities::kBlackLines | Capabilities::kColorLines | Capabilities::kBlackDiagonals |
                           Capabilities::kWhiteLines | Capabilities::kWhiteDiagonals | Capabilities::kInvertingLines |
                           Capabilities::kInvertingDiagonals;
constexpr long kAllBoxes = Capabilities::kBlackBoxes | Capabilities::kColorBoxes | Capabilities::kEllipses |
                           Capabilities::kRoundedBoxes | Capabilities::kCircles | Capabilities::kWhiteBoxes |
                           Capabilities::kInvertingBoxes;
constexpr long kAllFeatures = Capabilities::kSerialization | Capabilities::kStoredGraphics |
                              Capabilities::kStoredFormats | Capabilities::kGraphicsInFormats |
                              Capabilities::kGraphicsInJobs | Capabilities::kClock | Capabilities::kVariableFields |
                              Capabilities::kReverseText;
using Clock = UTClockCapabilities;
constexpr long kAllDateFlags = Clock::kYear2 | Clock::kYear4 | Clock::kMonth | Clock::kMonthName |
                               Clock::kMonthShortName | Clock::kDay | Clock::kWeekday | Clock::kWeekdayShort;
constexpr long kAllTimeFlags = Clock::kHour24 | Clock::kHour24Padded | Clock::kHour12 | Clock::kHour12Padded |
                               Clock::kAmPm | Clock::kMinutes | Clock::kSeconds;

// The facts that the library reads as flags.
constexpr const char* kFlags[] = {
    "AlwaysRunsStatusMonitor",
    "BarCode.TextAbove",
    "BarCode.TextBelow",
    "CanCacheFormats",
    "CanCacheGraphics",
    "CanCancelBatch",
    "CanDownloadBitmapFont",
    "CanDownloadTTFont",
    "CanDownloadTTSymbolFont",
    "CanLockCache",
    "CanMirror",
    "CanNegative",
    "CanPrintSampleCache",
    "CanStartCleaning",
    "DeviceDitheringHasSetup",
    "DeviceDrawsPaths",
    "DisableOemPageSizeSharingByDefault",
    "DisableSharedPaperSizes",
    "DisableUserDefinedPaperSize",
    "DisplayUserDefinedPageStock",
    "DuplexSupport",
    "HasBarCodes",
    "HasDeviceFonts",
    "HasFixedStocks",
    "HasMagStripe",
    "HasRFID",
    "HasStatusBatchCount",
    "HasStatusTotalCount",
    "HidesCleaningBlock",
    "IsBidiParallel",
    "IsBidiUSB",
    "IsCardPrinter",
    "IsCartridgeRollMedia",
    "IsCassetteTapeMedia",
    "IsDirectMarking",
    "IsLineMedia",
    "IsPelvoConnectorDriver",
    "IsThermalCardPrinter",
    "MagStripeSupportsJIS2",
    "MagStripeCoercivityFromCardSpecifications",
    "MagStripeSupportsDataVerification",
    "MagStripeSupportsFrontBackLocations",
    "NeedsCPX3Files",
    "NeedsCPX7Files",
    "PrinterCountNeedsCleaningBlock",
    "QRFontSupportsFunc1",
    "RequiresFormName",
    "RequiresProtocol",
    "ReverseHeadLocationLabelText",
    "ShouldReplaceQuillmarkTrademark",
    "StatusAllowsFileUploadIfNoPrinterError",
    "StockDefinesResolution",
    "SupportsAdjustableStockWidth",
    "SupportsAdvancedPageSetup",
    "SupportsCleaning",
    "SupportsCustomFonts_Bitmap",
    "SupportsCustomFonts_Scalable",
    "SupportsDeviceDithering",
    "SupportsFixedPageLength",
    "SupportsInhibitorPanel",
    "SupportsLineSubstitution",
    "SupportsOptionalFonts",
    "SupportsPageSizeSharing",
    "SupportsPrinterComandFont",
    "SupportsPrintheadSetup",
    "SupportsSelectedJob",
    "SupportsStocksImportExport",
    "SupportsUnicodeEncoding",
    "SupportsUserDefinedPageSize",
    "SupportsVariablePageLength",
    "SuppressStatusQueryForLastJobInQueue",
};

// The ranges that a printer's restated specifications are held to are those of its model's own.
const SettingValue& Resolutions() {
    return SettingValueOf("Settings:", "Specifications", "X Resolution");
}
const SettingValue& Lengths() {
    return SettingValueOf("Settings:", "Specifications", "Printable Width");
}

const SettingValue& Offsets() {
    return SettingValueOf("Settings:", "", "Horizontal Offset");
}

// Builds the rows through small helpers that fill in what rows of one type share. The limits for
// resolutions, lengths and offsets come from the settings table instead of being repeated here.
std::vector<ModelFact> MakeTable() {
    const long fewestDots = Resolutions().minimum, mostDots = Resolutions().maximum;
    const long shortest = Lengths().minimum, longest = Lengths().maximum;
    const auto number = [](const char* name, long minimum, long maximum, const char* fallback, bool required = false) {
        return ModelFact{name, kNumber, minimum, maximum, fallback, required};
    };
    // A resolution in dots per inch, held to the range of the X Resolution setting, whichever axis
    // it is for.
    const auto dots = [&](const char* name, const char* fallback, bool required = false) {
        return ModelFact{name, kNumber, fewestDots, mostDots, fallback, required};
    };
    // The facts named as bounds must be lengths too, since WithinBound reads both sides with the
    // type of this row. PrintableWidth, for one, is held to PaperWidthMax.
    const auto length = [&](const char* name, const char* fallback, bool required = false,
                            const char* atLeast = nullptr, const char* atMost = nullptr) {
        return ModelFact{name, kLength, shortest, longest, fallback, required, atLeast, atMost};
    };
    // Starts at 0, not at the shortest length, because a margin may be nothing at all.
    const auto margin = [&](const char* name) { return ModelFact{name, kLength, 0, longest, "0 mm"}; };
    // Has no fallback of its own: Fallback takes the first of the choices. The same goes for the
    // words below.
    const auto choice = [](const char* name, const char* among) {
        return ModelFact{.name = name, .type = kChoice, .among = among};
    };
    const auto bits = [](const char* name, long all) { return ModelFact{name, kBits, 0, all, "0"}; };
    const auto word = [](const char* name, const char* words) {
        return ModelFact{.name = name, .type = kWord, .among = words};
    };
    // Leaves the fallback empty, so a text that is too long is mended to no text and not cut
    // short, which could break a command or a list in the middle.
    const auto text = [](const char* name, long longest) { return ModelFact{name, kText, 0, longest}; };
    const auto flag = [](const char* name) { return ModelFact{.name = name, .type = kFlag, .fallback = "false"}; };
    // A fact comes after those that bound it, so that a mend judges it against theirs.
    std::vector<ModelFact> table = {
        {"Prefix", kName, 1, kLongestCode},
        {"OEM", kName, 1, kLongestCode},
        text("ManufacturerName", kLongestName),
        text("PrinterLanguage", kLongestName),
        text("SharesSettingsWith", kLongestList),
        number("MajorVersion", 0, kLastVersion, "0"),
        number("MinorVersion", 0, kLastVersion, "0"),
        dots("XResolution", "300", true),
        dots("YResolution", "300", true),
        {"Resolutions", kResolutions, fewestDots, mostDots, "", true},
        // The default resolution is one of those offered.
        {.name = "XResolution", .type = kChoice, .among = "Resolutions", .pairedWith = "YResolution"},
        dots("MapResolution", "300"),
        number("Tracking", 0, kLastTracking, "0"),
        // Portrait, landscape, and each turned half round, of which the default is one.
        number("SupportedPageOrientations", 1, kAllOrientations, "15"),
        {.name = "DefaultPageOrientation",
         .type = kChoice,
         .among = "SupportedPageOrientations",
         .amongBits = true,
         .unstated = "1"},
        number("MaxCopies", 1, kMostCopies, "1", true),
        number("MaxExtendedCopies", 1, kMostExtendedCopies, "1"),
        {"DitherMethods", kNumbers, DitherSettings::kNone, DitherSettings::kDevice},
        choice("DefaultDitherMethod", "DitherMethods"),
        {"Speeds", kNumbers, 1, kFastestSpeed},
        choice("DefaultSpeed", "Speeds"),
        number("MaxDarkness", 1, kDarkest, "30"),
        {"DefaultDarkness", kNumber, 0, kDarkest, "0", false, nullptr, "MaxDarkness"},
        number("CacheSize", 0, kLargestCache, "0"),
        number("DefaultStatusMonitoringMode", 0, kLastMonitoringMode, "0"),
        number("DefaultStatusDisplayOptions", 0, kAllDisplayOptions, "0"),
        number("StatusPortFlags", 0, kAllStatusPorts, "0"),
        number("SimultaneousStatusPortFlags", 0, kAllSimultaneousPorts, "0"),
        number("CleaningInterval", 0, kLongestInterval, "0"),
        number("CleaningBlockCount", 0, kLongestInterval, "0"),
        number("CleaningReminderCountMinimum", 1, kLongestInterval, "1"),
        {"CleaningReminderCountMaximum", kNumber, 1, kLongestInterval, "99999", false, "CleaningReminderCountMinimum"},
        {"UsageDataSources", kNumbers, UsageCountSourceNS::kPrinter, UsageCountSourceNS::kDriver},
        number("NoVerifyCompleteFlags", 0, kAllNoVerifyPorts, "0"),
        {"TCPStatusPorts.*", kNumber, 0, kLastPort, "0"},
        number("SerialPortDefaultBaudRate", kSlowestBaudRate, kFastestBaudRate, "9600"),
        number("SerialPortDefaultByteSize", kFewestDataBits, kMostDataBits, "8"),
        word("SerialPortDefaultParity", "None, Even, Odd, Mark, Space"),
        word("SerialPortDefaultStopBits", "1, 1.5, 2"),
        word("SerialPortDefaultFlowControl", "None, Xon/Xoff, Hardware"),
        bits("ClockDateFlags", kAllDateFlags),
        bits("ClockTimeFlags", kAllTimeFlags),
        text("ClockTestTypeface", kLongestFaceName),
        number("ClockTestPoints", 0, kLargestClockPoints, "0"),
        text("SetClockCommand", kLongestCommand),
        text("BlankLabelCommands", kLongestList),
        text("TestLabelCommands", kLongestList),
        number("MaxLineThickness", 0, kThickestLine, "0"),
        number("MaxBoxThickness", 0, kThickestLine, "0"),
        bits("LineSupport", kAllLines),
        bits("BoxSupport", kAllBoxes),
        bits("Features", kAllFeatures),
        bits("ColorSupport", kAllColors),
        number("NaturalOrientation", 0, kLastQuarterTurn, "0"),
        number("DefaultOrientationAdjustment", 0, kLastQuarterTurn, "0"),
        number("OrientationAdjustment", 0, kLastQuarterTurn, "0"),
        number("SelectedCutterType", 0, kLastCutterType, "0"),
        {"Accessories", kNumbers, 1, kLastAccessory},
        number("DefaultCardRibbonType", 0, RibbonSettings::kLastType, "0"),
        text("SupportedCardRibbons", kLongestList),
        text("SupportedCardTransferFilms", kLongestList),
        text("DefaultPassthroughStartingEscapeSequence", kLongestCommand),
        text("DefaultPassthroughEndingEscapeSequence", kLongestCommand),
        text("Actions.*", kLongestCommand),
        text("ColorProfiles", kLongestList),
        length("PaperWidthMin", "10 mm", true),
        length("PaperWidthMax", "118 mm", true, "PaperWidthMin"),
        length("PaperLengthMin", "5 mm", true),
        length("PaperLengthMax", "1000 mm", true, "PaperLengthMin"),
        length("PrintableWidth", "104 mm", false, nullptr, "PaperWidthMax"),
        length("DefaultPaperWidth", "4 in", false, "PaperWidthMin", "PaperWidthMax"),
        length("DefaultPaperLength", "6 in", false, "PaperLengthMin", "PaperLengthMax"),
        margin("DefaultSideMargin"),
        {"DefaultHorizontalOffset", kLength, Offsets().minimum, Offsets().maximum, "0 mm"},
        {"DefaultVerticalOffset", kLength, Offsets().minimum, Offsets().maximum, "0 mm"},
        margin("UnprintableWidthDefault"),
        margin("UnprintableTop"),
        margin("UnprintableBottom"),
        {.name = "Stocks.*",
         .type = kStockSizes,
         .minimum = shortest,
         .maximum = longest,
         .longestName = Stock::kLongestName},
        choice("DefaultPredefinedStock", "[Stocks]"),
        number("StockKind", Stock::kDieCut, Stock::kSheet, "0"),
        margin("UnprintableWidth"),
        dots("VariablePrintheadXResolutionMinimum", "203"),
        {"VariablePrintheadXResolutionMaximum", kNumber, fewestDots, mostDots, "300", false,
         "VariablePrintheadXResolutionMinimum"},
        dots("VariablePrintheadYResolutionMinimum", "203"),
        {"VariablePrintheadYResolutionMaximum", kNumber, fewestDots, mostDots, "300", false,
         "VariablePrintheadYResolutionMinimum"},
        number("VariablePrintheadQuantityMinimum", 1, kMostPrintheads, "1"),
        {"VariablePrintheadQuantityMaximum", kNumber, 1, kMostPrintheads, "1", false,
         "VariablePrintheadQuantityMinimum"},
        length("VariablePrintheadBaseWidthMinimum", "25 mm"),
        length("VariablePrintheadBaseWidthMaximum", "110 mm", false, "VariablePrintheadBaseWidthMinimum"),
        bits("DataFontKinds", kAllDataFontKinds),
        {"BarCode.Symbologies", kNumbers, 0, kSymbologyCount - 1},
        {"SymbologyFlags.*", kBits, 0, kAllBits, "0"},
        text("BarCode.DataMatrix.FunctionCodes", kLongestList),
        number("BarCode.HanXin.LowestVersion", 0, kLastHanXinVersion, "0"),
        {"BarCode.HanXin.HighestVersion", kNumber, 0, kLastHanXinVersion, "0", false, "BarCode.HanXin.LowestVersion"},
        text("FontPrefix", kLongestFaceName),
        text("ResidentFonts", kLongestList),
        {"PreDownloadedFonts.*", kText, 0, kLongestFontName},
        {"SupportedCharSets", kNumbers, 0, kLargestCharSet},
        {"DownloadFontRotations", kNumbers, 0, kLastRotation},
        number("MaxBitmapFontHeight", 0, kTallestBitmapFont, "0"),
        text("Encodings", kLongestList),
        text("FontProviders", kLongestList),
        text("Font.DisplayFont.Install", kLongestList),
        text("DefaultSmartCardContactEncoder", kLongestName),
        text("DefaultSmartCardContactlessEncoder", kLongestName),
        text("RFIDTags", kLongestList),
        bits("RFIDTags[].Type", kAllTagTypes),
        bits("RFIDTags[].Segments", kAllSegments),
        number("RFIDTags[].FirstBlock", 0, kLastBlock, "0"),
        number("RFIDTags[].HighestBlock", 0, kLastBlock, "0"),
        flag("RFIDTags[].StartBlock"),
        flag("RFIDTags[].WriteProtect"),
        text("RFIDTags[].Formats", kLongestList),
        number("EPCGen2Capabilities", 0, kLargestNumber, "0"),
        number("ISO15693Capabilities", 0, kLargestNumber, "0"),
        {"MifareDefaultKey", kHexDigits, kMifareKeyDigits, kMifareKeyDigits},
    };
    // The flags can stand last in any order, since no row is bounded by them or chooses among
    // them.
    for (const char* each : kFlags)
        table.push_back(flag(each));
    return table;
}

// A number that the text states whole, decimal or hexadecimal after "0x", and that fits the type it is read as.
std::optional<long> WholeNumber(const OString& text) {
    // Takes the text exactly as it stands: blanks, a trailing unit or a decimal point make it no
    // number, and callers trim first where blanks are allowed. An empty text, as for a fact that
    // isn't there, is no number either.
    const std::wstring_view digits = text.View();
    const bool hex = digits.starts_with(L"0x");
    // Skips "0x", or one sign, or nothing: the condition after the colon counts as 1 or 0
    // characters. A sign ahead of "0x" is refused, because the "x" is then left among decimal
    // digits.
    const std::wstring_view body = digits.substr(hex ? 2 : digits.starts_with(L"-") || digits.starts_with(L"+"));
    const std::wstring_view allowed = hex ? L"0123456789abcdefABCDEF" : L"0123456789";
    // At most 12 digits keep the conversion below well inside 64 bits, so it can't overflow: 12
    // decimal digits stay under 10^12 and 12 hexadecimal ones fill 48 bits. Leading zeros count
    // towards the 12.
    if (body.empty() || body.find_first_not_of(allowed) != std::wstring_view::npos || body.size() > 12)
        return std::nullopt;
    // Converts the whole text, sign and prefix included; with base 16, wcstoll skips the "0x"
    // itself.
    const long long value = std::wcstoll(text.c_str(), nullptr, hex ? 16 : 10);
    // As the library reads it: hexadecimal digits are the bits of a word.
    if (hex && value <= UINT32_MAX)
        return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(value)));
    // With a 32-bit long, the decimal 4294967295 is refused here, while 0xFFFFFFFF has already
    // been returned as -1. A hexadecimal number of more than 32 bits also ends here.
    if (value < LONG_MIN || value > LONG_MAX)
        return std::nullopt;
    return static_cast<long>(value);
}

// Reads a length with its unit as microns, the measure in which the table states its limits.
// Nothing is returned when SetText refuses the text or when stray characters follow the number.
std::optional<long> Microns(const OString& text) {
    Measurement length;
    if (!length.SetText(text, true))
        return std::nullopt;
    // Nothing may follow the unit but its own letters.
    OString number, unit;
    // Parsed a second time only to get at the unit's text, which is then held to letters and the
    // inch mark. A text such as "4 in" passes, and "4 in 5" doesn't if the rest is left in the
    // unit.
    Measurement::ParseTextMeasurement(text, number, unit);
    if (std::ranges::any_of(unit.View(), [](wchar_t c) { return !std::iswalpha(c) && c != L'"'; }))
        return std::nullopt;
    return length.Microns();
}

OString Millimetres(long microns) {
    // Three decimals of a millimetre reach down to a single micron, so the text loses nothing:
    // 25400 gives "25.400" and, once trimmed, "25.4 mm".
    OString text = OString::Format(L"%.3f", microns / static_cast<double>(Measurement::kMicronsPerMM));
    // The format always writes a decimal point, and the loop stops at it, so the zeros of a whole
    // number stay: 100000 goes from "100.000" to "100." and then to "100 mm".
    while (text.EndsWith("0"))
        text = text.Left(text.GetLength() - 1);
    if (text.EndsWith("."))
        text = text.Left(text.GetLength() - 1);
    return text + " mm";
}

// Splits a list at its commas and trims the items, so "203x203, 300x300" and "203x203,300x300"
// read alike.
OStringArray Items(const OString& text) {
    OStringArray items = OStringArray::FromSplit(text, ",");
    for (OString& item : items)
        item.Trim();
    // A blank text is a list of nothing, not of one blank item. This lets a blank Speeds pass as
    // an empty list and makes a blank Resolutions fail for having no item.
    if (items.GetCount() == 1 && items[0].IsEmpty())
        items.RemoveAll();
    return items;
}

// A resolution stated as "XxY".
std::optional<std::pair<long, long>> Resolution(const OString& text) {
    // Only a small "x" parts the two numbers, with blanks allowed around it: "300 x 600" gives 300
    // and 600. A text that starts with the "x", or has none, is no resolution, and "300x600x2"
    // fails because "600x2" is no whole number.
    const int x = text.Find(L'x');
    if (x <= 0)
        return std::nullopt;
    const std::optional<long> across = WholeNumber(OString(text.Left(x)).Trim()),
                              down = WholeNumber(OString(text.Mid(x + 1)).Trim());
    return across && down ? std::optional(std::pair(*across, *down)) : std::nullopt;
}

// Applies one row to the facts it covers. It refers to the row and to the data set instead of
// copying them, so both must outlive it, and a change to the data set shows in the next answer it
// gives.
class Judge {
public:
    Judge(const ModelFact& fact, const ODataSet& facts) : fact(fact), facts(facts) {}

    // The fault of one fact, named `name` (a row of "Stocks.*" judges each of them).
    std::optional<ModelFactFault> Of(const OString& name) const {
        const bool stated = facts.Contains(name);
        const OString text = stated || !fact.unstated ? facts.GetString(name) : OString(fact.unstated);
        // The fault keeps the text as stated, so a missing fact is reported with an empty text and
        // marked as missing even when its `unstated` text is what failed.
        ModelFactFault fault{name, stated ? text : OString(), !stated, Range()};
        // DefaultPageOrientation goes past this line when it is missing, because its row has an
        // `unstated` of "1". If SupportedPageOrientations is 2, the only choice is "2", so the
        // missing fact is a fault and Fallback gives "2".
        if (!stated && !fact.unstated)
            return fact.required ? std::optional(fault) : std::nullopt;
        return Holds(name, text) ? std::nullopt : std::optional(fault);
    }

    // The fact's range in words, with the bounds that the description states.
    OString Range() const {
        // The bounds are worded from the data set as it is now, so in MendModelFacts the text
        // shows bounds that earlier rows have already mended.
        switch (fact.type) {
        case kNumber:
            // A bound by another fact takes the place of the row's own limit: with a MaxDarkness
            // of 30, DefaultDarkness reads "a whole number from 0 to MaxDarkness (30)".
            return "a whole number from " + Lower(OString::FromNumber(fact.minimum)) + " to " +
                   Upper(OString::FromNumber(fact.maximum));
        case kLength:
            return "a length with its unit from " + Lower(Millimetres(fact.minimum)) + " to " +
                   Upper(Millimetres(fact.maximum));
        case kNumbers:
            return "a list of whole numbers from " + OString::FromNumber(fact.minimum) + " to " +
                   OString::FromNumber(fact.maximum);
        case kResolutions:
            return "a list of at least one XxY, each from " + OString::FromNumber(fact.minimum) + " to " +
                   OString::FromNumber(fact.maximum) + " dots per inch";
        case kChoice: {
            const OStringArray choices = Choices();
            const OString listed = choices.IsEmpty() ? OString("none") : choices.Join(", ");
            // The first argument is empty because Bounded uses it only when there is no bound. The
            // words come out as "with YResolution (300), one of Resolutions: 203x203, 300x300".
            if (fact.pairedWith)
                return "with " + Bounded({}, fact.pairedWith) + ", one of " + fact.among + ": " + listed;
            if (fact.amongBits)
                return "one of those that " + Bounded({}, fact.among) + " offers: " + listed;
            return "one of " + OString(fact.among) + ": " + listed;
        }
        case kStockSizes:
            return "named in at most " + OString::FromNumber(fact.longestName) +
                   " characters, a width and a length, each a length with its unit from " + Millimetres(fact.minimum) +
                   " to " + Millimetres(fact.maximum);
        case kFlag:
            return "true or false";
        // The mask is printed in hexadecimal, so that the bits it allows can be read off; the mask
        // of -1 prints as 0xFFFFFFFF with a 32-bit long.
        case kBits:
            return "a whole number of no bits but those of " + OString::Format(L"0x%lX", fact.maximum);
        case kWord:
            return "one of " + Choices().Join(", ");
        case kText:
            return "a text of at most " + OString::FromNumber(fact.maximum) + " characters";
        case kName:
            return "from " + OString::FromNumber(fact.minimum) + " to " + OString::FromNumber(fact.maximum) +
                   " letters or digits";
        case kHexDigits:
            return OString::FromNumber(fact.maximum) + " hexadecimal digits";
        }
        return {};
    }

    // Lists what a kChoice or kWord may be, as text. Range, Holds and Fallback all ask here, so
    // the choices reported, accepted and fallen back on are the same ones in the same order.
    OStringArray Choices() const {
        const OString among(fact.among);
        if (fact.type == kWord)
            return Items(among);
        if (fact.amongBits) {
            OStringArray bits;
            // Bits that are missing or unreadable count as 0, which leaves no choices.
            const long set = WholeNumber(facts.GetString(among)).value_or(0);
            // Stops short of bit 31, the sign of a 32-bit long. A value of 15 has bits 0 to 3 set
            // and gives "1", "2", "3" and "4".
            for (long bit = 0; bit < 31; ++bit) {
                if (set >> bit & 1)
                    bits.Add(OString::FromNumber(bit + 1));
            }
            return bits;
        }
        if (!among.StartsWith("["))
            return Items(facts.GetString(among));
        // Takes off the brackets, "[Stocks]" becoming "Stocks"; the choices are the names of the
        // section's facts, not their values.
        return facts.GetSection(among.Mid(1, among.GetLength() - 2)).GetNames();
    }

    // The value that a fact outside its range takes: for a number or length that only passes a fact that bounds it,
    // that fact's value.
    OString Fallback(const OString& stated) const {
        // These types have no nearest value to move to, so the row's own fallback stands: "0" for
        // bits, and an empty text for the other three.
        if (fact.type == kBits || fact.type == kText || fact.type == kName || fact.type == kHexDigits)
            return fact.fallback;
        // The row's `fallback` isn't read here. The first choice is taken, and an empty text when
        // there is none.
        if (fact.type == kChoice || fact.type == kWord) {
            const OStringArray choices = Choices();
            return choices.IsEmpty() ? OString() : choices[0];
        }
        // Used when the list of resolutions is missing or faulty. The rows of XResolution and
        // YResolution come earlier in the table, so with MendModelFacts both are already in range
        // and the result is a valid list of one.
        if (fact.type == kResolutions)
            return facts.GetString("XResolution") + "x" + facts.GetString("YResolution");
        // A value inside the row's own range is kept for the checks below, and anything else
        // starts from the row's fallback, which must pass them too. A DefaultDarkness of 40 under
        // a MaxDarkness of 30 becomes 30, while 900 becomes 0. A PrintableWidth that can't be read
        // starts as 104 mm and becomes 80 mm if PaperWidthMax is that. A faulty list of numbers
        // comes out empty, since its rows have no fallback.
        const OString wanted = InRange(stated) ? stated : OString(fact.fallback);
        // Returns the other fact's text as it is written, with its own unit, not a converted
        // number.
        if (!WithinBound(wanted, fact.atMost, false))
            return facts.GetString(fact.atMost);
        if (!WithinBound(wanted, fact.atLeast, true))
            return facts.GetString(fact.atLeast);
        return wanted;
    }

private:
    // Any type but kLength is read as a whole number, which also serves the items of a kNumbers
    // list.
    std::optional<long> Read(const OString& text) const {
        return fact.type == kLength ? Microns(text) : WholeNumber(text);
    }

    // A text that can't be read is out of range, so callers needn't test for that first.
    bool InRange(const OString& text) const {
        const std::optional<long> value = Read(text);
        return value && *value >= fact.minimum && *value <= fact.maximum;
    }

    // Whether the value lies on the right side of the bound that another fact states; a bound that the description
    // doesn't state, or states out of its own range, bounds nothing.
    bool WithinBound(const OString& text, const char* bound, bool lower) const {
        // A value equal to the bound passes on either side. An unreadable value passes as well,
        // which does no harm in Holds because InRange has refused it before.
        const std::optional<long> value = Read(text), limit = bound ? Read(facts.GetString(bound)) : std::nullopt;
        return !value || !limit || (lower ? *value >= *limit : *value <= *limit);
    }

    // Tells whether a text meets the row. The name matters only to kStockSizes, where its length
    // is judged too.
    bool Holds(const OString& name, const OString& text) const {
        switch (fact.type) {
        case kNumber:
        case kLength:
            return InRange(text) && WithinBound(text, fact.atLeast, true) && WithinBound(text, fact.atMost, false);
        case kNumbers:
            // An empty list holds, since no item of it fails; a printer may state no speeds or
            // accessories. Resolutions below differ in needing at least one.
            return std::ranges::all_of(Items(text), [&](const OString& item) { return InRange(item); });
        case kResolutions: {
            const OStringArray items = Items(text);
            return !items.IsEmpty() && std::ranges::all_of(items, [&](const OString& item) {
                const std::optional<std::pair<long, long>> dots = Resolution(item);
                // Both halves are held to the same limits, so one bad axis fails the item, and one
                // bad item fails the list.
                return dots && dots->first >= fact.minimum && dots->first <= fact.maximum &&
                       dots->second >= fact.minimum && dots->second <= fact.maximum;
            });
        }
        case kChoice:
            if (fact.pairedWith)
                return std::ranges::any_of(Choices(), [&](const OString& item) {
                    // Compared as numbers and not as text, so an item written "300 x 300" matches
                    // an XResolution of 300 with a YResolution of 300.
                    return Resolution(item) == Resolution(text + "x" + facts.GetString(fact.pairedWith));
                });
            return Choices().Contains(text, false);
        case kStockSizes: {
            // Counts the characters after the first dot, so dots inside a stock's name belong to
            // it. "Stocks.4 x 6" has 12 characters with the dot at 6, which leaves 12 - 6 - 1 = 5.
            if (name.GetLength() - name.Find(L'.') - 1 > fact.longestName)
                return false;
            const OStringArray sizes = Items(text);
            const auto fits = [&](const OString& size) {
                const std::optional<long> microns = Microns(size);
                return microns && *microns >= fact.minimum && *microns <= fact.maximum;
            };
            // There must be exactly two lengths; one alone, or a third, fails the stock however
            // good the others are.
            return sizes.GetCount() == 2 && std::ranges::all_of(sizes, fits);
        }
        case kFlag:
            return std::ranges::any_of(std::array{"true", "false", "1", "0"},
                                       [&](const char* word) { return text.EqualsNoCase(word); });
        case kBits: {
            const std::optional<long> value = WholeNumber(text);
            // Any bit outside the mask fails the value: 5 against a mask of 3 leaves 4. Working on
            // unsigned words makes the mask of -1 turn into 0 when inverted, so it refuses no bit,
            // and a value read as negative from hexadecimal is judged by its bits.
            return value && (static_cast<uint32_t>(*value) & ~static_cast<uint32_t>(fact.maximum)) == 0;
        }
        case kWord:
            return Choices().Contains(text, true);
        case kText:
            return text.GetLength() <= fact.maximum;
        case kName:
            // The test for c < 0x80 keeps out letters such as "é", which iswalnum may accept
            // depending on the locale. The digits below have the same guard.
            return text.GetLength() >= fact.minimum && text.GetLength() <= fact.maximum &&
                   std::ranges::all_of(text.View(), [](wchar_t c) { return c < 0x80 && std::iswalnum(c); });
        case kHexDigits:
            return text.GetLength() == fact.maximum &&
                   std::ranges::all_of(text.View(), [](wchar_t c) { return c < 0x80 && std::iswxdigit(c); });
        }
        return false;
    }

    // These two word the ends of a range and have nothing to do with the case of letters.
    OString Lower(const OString& own) const { return Bounded(own, fact.atLeast); }
    OString Upper(const OString& own) const { return Bounded(own, fact.atMost); }
    OString Bounded(const OString& own, const char* bound) const {
        if (!bound)
            return own;
        // A bound that isn't stated appears by name alone, and a stated one with its text, as in
        // "PaperWidthMax (118 mm)".
        const OString stated = facts.GetString(bound);
        return OString(bound) + (stated.IsEmpty() ? OString() : " (" + stated + ")");
    }

    const ModelFact& fact;
    const ODataSet& facts;
};

// The names that a row judges: its own, each of its section's ("Section.*"), or the fact of each section that a list
// names ("List[].Fact").
OStringArray NamesOf(const ModelFact& fact, const ODataSet& facts) {
    // The names are gathered into an array of their own, so MendModelFacts can remove facts from
    // the data set while it walks them.
    const OString name(fact.name);
    OStringArray names;
    // For "RFIDTags[].Type" the brackets are at 8: the first 8 characters name the list, and what
    // starts at 10, ".Type", is put after each item, so a listed "TagA" gives "TagA.Type". A blank
    // list gives no names, and the row then judges nothing.
    if (const int each = name.Find(L"[]."); each > 0) {
        for (const OString& section : Items(facts.GetString(name.Left(each))))
            names.Add(section + name.Mid(each + 2));
        return names;
    }
    if (!name.EndsWith(".*")) {
        names.Add(name);
        return names;
    }
    // Drops the ".*". Names come from what the section holds, so unlike a plain row this one can't
    // report a missing fact.
    const OString section = name.Left(name.GetLength() - 2);
    const ODataSet part = facts.GetSection(section);
    for (const OString& each : part.GetNames())
        names.Add(section + "." + each);
    return names;
}

// Built on the first call and kept unchanged afterwards, so the span and the references that Judge
// holds into it stay valid. The language lets the first call finish the build before another
// thread can use the table.
std::span<const ModelFact> ModelFactTable() {
    static const std::vector<ModelFact> table = MakeTable();
    return table;
}

}  // namespace

// Leaves the facts as they are and returns the faults in the order of the table. Since nothing is
// mended on the way, a bound that is wrong but readable can make the facts it bounds fail too, and
// an XResolution out of range can be reported by both of its rows.
std::vector<ModelFactFault> CheckModelFacts(const ODataSet& facts) {
    std::vector<ModelFactFault> faults;
    for (const ModelFact& fact : ModelFactTable()) {
        const Judge judge(fact, facts);
        for (const OString& name : NamesOf(fact, facts)) {
            if (std::optional<ModelFactFault> fault = judge.Of(name))
                faults.push_back(std::move(*fault));
        }
    }
    return faults;
}

// Writes each replacement before the next name is judged, so a later row sees mended bounds and
// lists: PaperWidthMin is settled before PaperWidthMax, and that before PrintableWidth. The faults
// returned hold the texts from before their own mending.
std::vector<ModelFactFault> MendModelFacts(ODataSet& facts) {
    std::vector<ModelFactFault> mended;
    for (const ModelFact& fact : ModelFactTable()) {
        const Judge judge(fact, facts);
        for (const OString& name : NamesOf(fact, facts)) {
            std::optional<ModelFactFault> fault = judge.Of(name);
            if (!fault)
                continue;
            // A stock of no size is no stock.
            if (fact.type == kStockSizes) {
                // The row of DefaultPredefinedStock comes later and chooses among the stocks that
                // are left, so a default that named a removed one is replaced as well.
                facts.Remove(name);
            } else if (fact.pairedWith) {
                // The two axes are mended together, because a resolution is offered only as a
                // pair. With "203x203, 600x600" offered and 300 by 300 stated, both facts become
                // 203, the first item. Changing one axis alone could make a pair that the printer
                // doesn't list.
                const std::optional<std::pair<long, long>> dots = Resolution(judge.Fallback(fault->stated));
                facts.SetString(name, dots ? OString::FromNumber(dots->first) : OString());
                facts.SetString(fact.pairedWith, dots ? OString::FromNumber(dots->second) : OString());
            } else {
                // A missing fact comes here with an empty text, which can't be in range, so a
                // number or length starts from the row's fallback.
                facts.SetString(name, judge.Fallback(fault->stated));
            }
            // The fault is moved away last, since the branches above still read its stated text.
            mended.push_back(std::move(*fault));
        }
    }
    return mended;
}

OString DescriptionText(std::string_view bytes) {
    // The three bytes that mark a text as UTF-8. Left in, they would decode to an invisible
    // character ahead of the first one, and a comparison with the start of the first line would
    // fail.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Only a mark at the very start is dropped; the view is narrowed and the caller's bytes stay
    // untouched.
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    return OString::FromUTF8(bytes);
}
