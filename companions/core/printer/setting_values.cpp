/*
 * Declares the registry settings a printer may have and checks the lines of a settings file
 * against them. Each row of the table gives a root, key and name, a type and the values allowed.
 * CheckSettingLine finds the row for a line, parses the data by the row's type and reports a fault
 * or nothing. NearestSettingLine starts from such a fault and rewrites the line with a value that
 * fits. Code that reads one setting can get its row from SettingValueOf and use the same limits.
 */
#include "core/printer/setting_values.h"

#include "core/base/base64.h"
#include "core/encoders/mifare_security.h"
#include "core/imaging/color_settings.h"
#include "core/logging/log.h"
#include "core/media/card_coverage.h"
#include "core/media/card_ribbon.h"
#include "core/monitor/client_utility.h"
#include "core/printer/printer_cleaning.h"
#include "core/printer/user_info.h"
#include "core/registry/oregistry.h"
#include "core/registry/registry_path.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using enum SettingType;

// The roots keep their colon, so that root, key and name can be joined to a registry path such as
// "SECURITY:Local Access Level".
constexpr const char* kSettings = "Settings:";
constexpr const char* kNetwork = "NETWORK:";
constexpr const char* kSecurity = "SECURITY:";

// The units serve only the messages: DescribeRange puts them after the range, and no value is
// converted by them.
constexpr const char* kMilliseconds = "milliseconds";
constexpr const char* kMicrons = "microns";
constexpr const char* kDotsPerInch = "dots per inch";

constexpr const char* kMinutes = "minutes";
constexpr const char* kPages = "pages";
constexpr const char* kPaperUnits = "tenths of a millimetre";

constexpr long kLargestPort = 65535;
// The network level past the administrators' lets nobody change the server's settings from a client.
constexpr long kNobodyOverTheNetwork = UserInfo::kAdministrator + 1;
// Disabled, on demand, continuous, during print jobs only.
constexpr long kLastMonitoringMode = 3;
// The model's tracking: left, right or centre.
constexpr long kLastTracking = 2;
// These limits hold for every model. They bound what may be stored, not what one printer can do.
constexpr long kLowestResolution = 24;
constexpr long kHighestResolution = 9600;
constexpr long kMicronsPerInch = 25400;
constexpr long kShortestLength = 1000;
// 128 inches, which is 3251200 microns or about 3.25 m.
constexpr long kLongestLength = 128 * kMicronsPerInch;
// Quarter turns from the model's own orientation.
constexpr long kLastQuarterTurn = 3;
// None, then the characters that the printer's command languages take as an escape.
constexpr std::array<long, 7> kEscapeCharacters = {0, '^', '~', '!', '_', '/', '\\'};
// A DEVMODE's paper is at most this many paper units long.
constexpr long kLongestPaper = SHRT_MAX;
// An offset moves the image at most a stock's length and both its margins either way: each of them is below 100 m.
constexpr long kFarthestOffset = 3 * 100'000'000;
// The heat corrections, in tenths either way.
constexpr long kStrongestHeatRate = 10;
// The configuration sets that a printer of the sensor page keeps, and its two sensors: see-through and reflective.
constexpr long kLastConfigSet = 3;
constexpr long kLastMediaSensor = 1;
// A sensor level is a voltage in tenths, typed as "3.3".
constexpr long kHighestSensorLevel = 33;
// Counts characters, not digits: "3.3" has three, the point included.
constexpr int kLongestSensorLevel = 3;
// Returned by NearestText without a check, so it must itself keep to the length and the range: 15
// tenths lie within 0 to 33.
constexpr const char* kDefaultSensorLevel = "1.5";
// A DEVMODE is its public part and its private one, each at most a WORD long.
constexpr long kLargestDevMode = 2 * 0xFFFF;
// An encoder's record without its secrets, which are kept apart.
constexpr long kLargestEncoderRecord = 64 * 1024;
constexpr long kLastMagStripeCoercivity = 1;
constexpr long kLastMagStripeLocation = 1;
// The reminders' intervals that the cleaning page offers, in minutes, and 0 when none is chosen.
constexpr std::array<long, 9> kCleaningFrequencies = {0, 15, 60, 120, 240, 480, 1200, 2640, 9840};
constexpr long kMostPagesBetweenCleanings = 999999;
constexpr long kMostPrintheads = 16;
// Eight bits for each of the three colors, all set.
constexpr long kWhite = 0xFFFFFF;
constexpr long kLastFontSelectLogic = 1;
// These name the last enumerator of each kind. One added behind them is refused until the constant
// is moved on to it.
constexpr long kLastLogType = Log::kEventLog;
constexpr long kLastLogFormat = Log::kLegacyLinear;
constexpr long kLastLogOrganization = Log::kFilePerJob;

// The fields after the type are the minimum, the maximum, the unit, the choices, whether 0 leaves
// the value to the model, the longest text and the fallback. A search returns the first row that
// matches, so a row with a "*" belongs behind any exact row that it would cover. The texts and
// choices are only pointed to and must be constants.
constexpr SettingValue kTable[] = {
    // The driver's own settings.
    {kSettings, "", "Disable Copies Limit", kFlag},
    {kSettings, "", "Disable Shared Paper Sizes", kFlag},
    {kSettings, "", "Disable User-Defined Paper Size", kFlag},
    {kSettings, "", "Fix Bar Code Fonts In Office", kFlag},
    {kSettings, "", "Escape Character", kChoice, 0, 0, "", kEscapeCharacters},
    {kSettings, "Status", "Monitoring Mode", kNumber, 0, kLastMonitoringMode},
    {kSettings, "Status", "Advanced Comment", kFlag},
    {kSettings, "Status", "Show Icon", kFlag},
    {kSettings, "Status", "Show On Error", kFlag},
    {kSettings, "Status", "Verify Job Complete", kFlag},
    {kSettings, "Status", "Verify Page Complete", kFlag},
    {kSettings, "Status", "Send Timeout", kNumber, 500, 600000, kMilliseconds},
    {kSettings, "Status", "Response Timeout", kNumber, 500, 600000, kMilliseconds},
    {kSettings, "Status", "Active Polling Interval", kNumber, 100, 10000, kMilliseconds},
    {kSettings, "Status", "Idle Polling Interval", kNumber, 100, 10000, kMilliseconds},
    {kSettings, "Printer Code", "Generate File", kFlag},
    {kSettings, "Printer Code", "Overwrite File", kFlag},
    {kSettings, "Printer Code", "Folder", kText},
    {kSettings, "Specifications", "Override", kFlag},
    {kSettings,
     "Specifications",
     "X Resolution",
     kNumber,
     kLowestResolution,
     kHighestResolution,
     kDotsPerInch,
     {},
     true},
    {kSettings,
     "Specifications",
     "Y Resolution",
     kNumber,
     kLowestResolution,
     kHighestResolution,
     kDotsPerInch,
     {},
     true},
    {kSettings, "Specifications", "Printable Width", kNumber, kShortestLength, kLongestLength, kMicrons, {}, true},
    {kSettings, "Specifications", "Tracking", kNumber, 0, kLastTracking},
    {kSettings, "Specifications", "Minimum Paper Width", kNumber, kShortestLength, kLongestLength, kMicrons, {}, true},
    {kSettings, "Specifications", "Maximum Paper Width", kNumber, kShortestLength, kLongestLength, kMicrons, {}, true},
    {kSettings, "Specifications", "Minimum Paper Length", kNumber, kShortestLength, kLongestLength, kMicrons, {}, true},
    {kSettings, "Specifications", "Maximum Paper Length", kNumber, kShortestLength, kLongestLength, kMicrons, {}, true},
    // What the pages keep beside the DEVMODE.
    {kSettings, "", "Cache Model Data", kFlag},
    {kSettings, "", "Config Set", kNumber, 1, kLastConfigSet},
    {kSettings, "", "Current DevMode", kBytes, 0, kLargestDevMode},
    {kSettings, "", "Cutter Type", kFlag},
    {kSettings, "", "Default Orientation", kNumber, 0, kLastQuarterTurn, "quarter turns"},
    {kSettings, "", "Heat Rate Adjustment:DT High", kNumber, -kStrongestHeatRate, kStrongestHeatRate, "tenths"},
    {kSettings, "", "Heat Rate Adjustment:DT Low", kNumber, -kStrongestHeatRate, kStrongestHeatRate, "tenths"},
    {kSettings, "", "Heat Rate Adjustment:TT High", kNumber, -kStrongestHeatRate, kStrongestHeatRate, "tenths"},
    {kSettings, "", "Heat Rate Adjustment:TT Low", kNumber, -kStrongestHeatRate, kStrongestHeatRate, "tenths"},
    {kSettings, "", "Horizontal Offset", kNumber, -kFarthestOffset, kFarthestOffset, kMicrons},
    {kSettings, "", "Vertical Offset", kNumber, -kFarthestOffset, kFarthestOffset, kMicrons},
    {kSettings, "", "Media Sensor", kNumber, 0, kLastMediaSensor},
    {kSettings,
     "",
     "Reflect Sensor Level",
     kDecimal,
     0,
     kHighestSensorLevel,
     "volts",
     {},
     false,
     kLongestSensorLevel,
     kDefaultSensorLevel},
    {kSettings,
     "",
     "See Through Sensor Level",
     kDecimal,
     0,
     kHighestSensorLevel,
     "volts",
     {},
     false,
     kLongestSensorLevel,
     kDefaultSensorLevel},
    {kSettings, "", "Share Settings Between Users", kFlag},
    {kSettings, "", "Share Settings Between Documents", kFlag},
    {kSettings, "", "TcpIp Status Port", kNumber, 1, kLargestPort, "", {}, true},
    {kSettings, "", "Unprintable Width", kNumber, 0, kLongestLength, kMicrons},
    // Card printers: the ribbon and film, and where each side's overlay or inhibitor panel is printed.
    {kSettings, "Card", "Ribbon Type", kNumber, 0, RibbonSettings::kLastType},
    {kSettings, "Card", "Transfer Film Type", kNumber, 0, TransferFilmSettings::kHolographic},
#define CORVANE_COVERAGE(key)                                                                         \
    {kSettings, key, "Area", kNumber, CardCoverageSettings::kNowhere, CardCoverageSettings::kCustom}, \
        {kSettings, key, "Left", kNumber, 0, kLongestPaper, kPaperUnits},                             \
        {kSettings, key, "Top", kNumber, 0, kLongestPaper, kPaperUnits},                              \
        {kSettings, key, "Width", kNumber, 0, kLongestPaper, kPaperUnits},                            \
        {kSettings, key, "Height", kNumber, 0, kLongestPaper, kPaperUnits}, {                         \
        kSettings, key, "Inverted", kFlag                                                             \
    }
    CORVANE_COVERAGE("Card/Overlay Front"),
    CORVANE_COVERAGE("Card/Overlay Back"),
    CORVANE_COVERAGE("Card/Inhibitor Front"),
    CORVANE_COVERAGE("Card/Inhibitor Back"),
#undef CORVANE_COVERAGE
    // When the printhead is cleaned, and who counts the pages.
    {kSettings, "Cleaning", "Reminders Enabled", kFlag},
    {kSettings, "Cleaning", "Block Enabled", kFlag},
    {kSettings, "Cleaning", "Reminder Frequency", kChoice, 0, 0, kMinutes, kCleaningFrequencies},
    {kSettings, "Cleaning", "Reminder Count", kNumber, 1, kMostPagesBetweenCleanings, kPages},
    {kSettings, "Cleaning", "Usage Data Source", kNumber, UsageCountSourceNS::kNone, UsageCountSourceNS::kDriver},
    // Color printers: the mode, and each head's spot color as red, green and blue.
    {kSettings, "Color", "Mode", kNumber, ColorSettings::kMonochrome, ColorSettings::kKcmy},
#define CORVANE_HEAD(number)                                            \
    {kSettings, "Color", "Head " number " Used", kFlag}, {              \
        kSettings, "Color", "Head " number " Color", kNumber, 0, kWhite \
    }
    CORVANE_HEAD("1"),
    CORVANE_HEAD("2"),
    CORVANE_HEAD("3"),
    CORVANE_HEAD("4"),
#undef CORVANE_HEAD
    // The encoders' records, each without its secrets, and the settings of the magnetic stripe and of MIFARE cards.
    {kSettings, "Encoders", "contactsmartcard", kBytes, 0, kLargestEncoderRecord},
    {kSettings, "Encoders", "epcgen2", kBytes, 0, kLargestEncoderRecord},
    {kSettings, "Encoders", "felica", kBytes, 0, kLargestEncoderRecord},
    {kSettings, "Encoders", "iso14443", kBytes, 0, kLargestEncoderRecord},
    {kSettings, "Encoders", "iso15693", kBytes, 0, kLargestEncoderRecord},
    {kSettings, "Encoders", "pjm", kBytes, 0, kLargestEncoderRecord},
    {kSettings, "Encoders/Magnetic Stripe", "Coercivity", kNumber, 0, kLastMagStripeCoercivity},
    {kSettings, "Encoders/Magnetic Stripe", "Location", kNumber, 0, kLastMagStripeLocation},
    {kSettings, "Encoders/Magnetic Stripe", "Verify Data", kFlag},
    {kSettings, "Encoders/MIFARE", "All Sectors Same", kFlag},
    {kSettings, "Encoders/MIFARE", "Sector", kNumber, 0, MifareSecurity::kSectorCount - 1},
    {kSettings, "Encoders/MIFARE", "All Sectors", kBytes, 0, kLargestEncoderRecord},
#define CORVANE_SECTORS(a, b, c, d)                                                       \
    {kSettings, "Encoders/MIFARE", "Sector " #a, kBytes, 0, kLargestEncoderRecord},       \
        {kSettings, "Encoders/MIFARE", "Sector " #b, kBytes, 0, kLargestEncoderRecord},   \
        {kSettings, "Encoders/MIFARE", "Sector " #c, kBytes, 0, kLargestEncoderRecord}, { \
        kSettings, "Encoders/MIFARE", "Sector " #d, kBytes, 0, kLargestEncoderRecord      \
    }
    // One record for each of a card's sectors.
    CORVANE_SECTORS(0, 1, 2, 3),
    CORVANE_SECTORS(4, 5, 6, 7),
    CORVANE_SECTORS(8, 9, 10, 11),
    CORVANE_SECTORS(12, 13, 14, 15),
#undef CORVANE_SECTORS
    // The fonts pages.
    {kSettings, "Fonts", "Encoding", kTexts},
    {kSettings, "Fonts", "Code Page Select Logic", kNumber, 0, kLastFontSelectLogic},
    {kSettings, "Fonts", "Expansion Font Groups", kTexts},
    {kSettings, "Fonts/Scalable", "Enabled", kFlag},
    {kSettings, "Fonts/Scalable", "Enumerate Condensed & Expanded", kFlag},
    {kSettings, "Fonts/Scalable", "Enumerate Percentages", kFlag},
    {kSettings, "Fonts/Scalable", "Percentages", kText},
    {kSettings, "Fonts/Bitmap", "Enabled", kFlag},
    {kSettings, "Fonts/Bitmap", "Enumerate as Scalable", kFlag},
    {kSettings, "Fonts/Bitmap", "Enumerate Magnifications", kFlag},
    {kSettings, "Fonts/Bitmap", "Enumerate Condensed & Expanded", kFlag},
    {kSettings, "Fonts/Multiple Character Sets", "List Separately", kFlag},
    {kSettings, "Fonts/Downloaded", "Enabled", kFlag},
    {kSettings, "Fonts/Downloaded", "List as Printer Fonts", kFlag},
    {kSettings, "Fonts/Downloaded", "Allow Magnifications", kFlag},
    {kSettings, "Fonts/Downloaded", "Always Use Closest", kFlag},
    {kSettings, "Fonts/Utility", "Enabled", kFlag},
    {kSettings, "Fonts/Utility", "Data Fonts", kFlag},
    {kSettings, "Fonts/Utility", "Printer Commands", kFlag},
    {kSettings, "Fonts/Utility", "Driver Commands", kFlag},
    // Each log that a user defined, by its name.
    {kSettings, "Logging/*", "LogType", kNumber, Log::kJobLog, kLastLogType},
    {kSettings, "Logging/*", "Format", kNumber, Log::kCsv, kLastLogFormat},
    {kSettings, "Logging/*", "Directory", kText},
    {kSettings, "Logging/*", "Organization", kNumber, Log::kSingleFile, kLastLogOrganization},
    {kSettings, "Logging/*", "DataOffset", kNumber, 0, LONG_MAX, "columns"},
    {kSettings, "Logging/*", "PadName", kFlag},
    {kSettings, "Logging/*", "DisplayEmptyFields", kFlag},
    {kSettings, "Logging/*", "IncludeHeaderRecord", kFlag},
    {kSettings, "Logging/*", "EventsFilter", kMask},
    {kSettings, "Logging/*", "FieldNames", kTexts},
    {kSettings, "Logging/*", "FieldTitles", kTexts},
    // What a printer is sent around a passthrough text, and whether it is.
    {kSettings, "Passthrough", "Starting Escape Sequence", kText},
    {kSettings, "Passthrough", "Ending Escape Sequence", kText},
    {kSettings, "Passthrough", "Passthrough Escape Text", kFlag},
    {kSettings, "Passthrough", "Enable TextOnly Mode", kFlag},
    {kSettings, "Passthrough", "Add CR/LF", kFlag},
    // A printer of variable printheads.
    {kSettings, "Printhead", "Horizontal Resolution", kNumber, kLowestResolution, kHighestResolution, kDotsPerInch},
    {kSettings, "Printhead", "Vertical Resolution", kNumber, kLowestResolution, kHighestResolution, kDotsPerInch},
    {kSettings, "Printhead", "Quantity", kNumber, 1, kMostPrintheads},
    {kSettings, "Printhead", "Base Head Width", kNumber, kShortestLength, kLongestLength, kMicrons},
    // The smart-card readers, by name.
    {kSettings, "Smart Card", "Contact Encoder", kText},
    {kSettings, "Smart Card", "Contactless Encoder", kText},
    // The printer's networking.
    {kNetwork, "", "XPML Server Port", kNumber, 1, kLargestPort},
    {kNetwork, "", "TCP Enabled", kFlag},
    {kNetwork, "", "Network Communication", kFlag},
    {kNetwork, "", "Connection Timeout", kNumber, 1, 1440000, kMilliseconds},
    {kNetwork, "", "Connection Retries", kNumber, 0, 10000},
    {kNetwork, "", "Server Address Override", kFlag},
    {kNetwork, "", "Server Address", kText},
    // Who may change the printer: guests 0, users 1, power users 2, administrators 3.
    {kSecurity, "", "Configuration Sharing", kFlag},
    {kSecurity, "", "Local Access Level", kNumber, UserInfo::kGuest, UserInfo::kAdministrator},
    {kSecurity, "", "Network Access Level", kNumber, UserInfo::kGuest, kNobodyOverTheNetwork},
};

// Whether `text` is `pattern`, ignoring case, where a "*" stands for one or more characters of one name: a lone "/"
// parts a path's names, and "//" is a slash inside one. The table's patterns are ASCII.
bool Matches(std::string_view pattern, std::wstring_view text) {
    // Compares the plain characters up to the first "*" or the pattern's end. The cast keeps a
    // char from reaching towlower as a negative number.
    for (; !pattern.empty() && pattern[0] != '*'; pattern.remove_prefix(1), text.remove_prefix(1)) {
        if (text.empty() || std::towlower(static_cast<unsigned char>(pattern[0])) != std::towlower(text[0]))
            return false;
        // A slash that parts names is no slash inside one.
        if (pattern[0] == '/' && text.substr(0, 2) == L"//")
            return false;
    }
    // Without a "*" the text must end where the pattern does; "Status" doesn't match "Status2".
    if (pattern.empty())
        return text.empty();
    pattern.remove_prefix(1);
    for (size_t at = 0; at < text.size();) {
        if (text[at] == L'/' && text.substr(at, 2) != L"//")
            return false;
        // A double slash is taken in one step. Stopping between its halves would leave a slash
        // that looks like one between two names.
        at += text[at] == L'/' ? 2 : 1;
        if (Matches(pattern, text.substr(at)))
            return true;
    }
    // Also reached at once when nothing is left for the "*", so "Logging/" matches no row.
    return false;
}

// Whether a row declares the key, or a key below it, which an export then writes as a heading of its own.
bool IsDeclaredKey(const OString& root, const OString& key) {
    // The length is that of the key asked for; it cuts a longer declared key down to its parent.
    const size_t length = key.GetLength();
    // The empty key passes under any root, because its values are still looked up one by one.
    return key.IsEmpty() || std::ranges::any_of(kTable, [&](const SettingValue& row) {
               const std::string_view declared = row.key;
               return Matches(row.root, root.View()) &&
                      (Matches(declared, key.View()) || (declared.size() > length && declared[length] == '/' &&
                                                         Matches(declared.substr(0, length), key.View())));
           });
}

// The number of a "dword:0000007E" value, as the registry would hand it to a signed reader.
std::optional<long> DwordOf(const OString& data) {
    constexpr int kDigits = 8;
    // Exactly eight digits are asked for, so "dword:7E" is refused and not read as 126.
    if (!data.StartsWith("dword:") || data.GetLength() != 6 + kDigits)
        return std::nullopt;
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(data.c_str() + 6, &end, 16);
    // A character that is no hex digit stops the conversion early, and then `end` isn't at the
    // terminator. The step through int32_t gives the sign: "dword:FFFFFFF6" is -10, which a heat
    // rate may be.
    return *end == L'\0' ? std::optional(static_cast<long>(static_cast<int32_t>(number))) : std::nullopt;
}

// The bytes of a "3:AAECAw==" value of the registry type `type`.
std::optional<ByteVector> BytesOf(const OString& data, DWORD type) {
    // The type's number is part of the text, so bytes of another registry type are refused even if
    // they decode.
    const OString start = OString::FromNumber(static_cast<long>(type)) + ":";
    // "3:AAECAw==" gives the bytes 0, 1, 2 and 3. A failed decoding comes back as no value.
    return data.StartsWith(start) ? Base64::Decode(data.Mid(start.GetLength()).ToUTF8()) : std::nullopt;
}

// The text of a `text:"1.5"` value, its escapes read as the registry's text reads them.
// A text as a tree line gives it: text:"..." with its specials escaped, as `TextOf` reads them.
OString TextLine(const OString& text) {
    // The two strings run in parallel: the character at a position in the first is written as a
    // backslash and the one at the same position in the second. TextOf uses the same pair in the
    // other direction, so both must change together.
    constexpr std::wstring_view kSpecial = L"\\\"\r\n", kEscaped = L"\\\"rn";
    OString line = "text:\"";
    for (const wchar_t c : text) {
        if (const size_t special = kSpecial.find(c); special != std::wstring_view::npos)
            line << L'\\' << kEscaped[special];
        else
            line << c;
    }
    return line << L'"';
}

// Undoes TextLine. Returns no value when the quotes are missing or an escape is unknown, so a
// caller can tell broken data from an empty text.
std::optional<OString> TextOf(const OString& data) {
    constexpr std::wstring_view kSpecial = L"\\\"\r\n", kEscaped = L"\\\"rn";
    constexpr int kStart = 6;
    // The length test matters for a line that ends right after its opening quote: that one quote
    // would pass as the closing one too.
    if (!data.StartsWith("text:\"") || !data.EndsWith("\"") || data.GetLength() < kStart + 1)
        return std::nullopt;
    OString text;
    // Runs from behind the opening quote to just before the closing one.
    for (int i = kStart; i < data.GetLength() - 1; ++i) {
        // A bare quote inside would have ended the text early, so the data is malformed.
        if (data[i] == L'"')
            return std::nullopt;
        if (data[i] != L'\\') {
            text << data[i];
            continue;
        }
        // Steps on to the escaped character. A backslash right before the closing quote has none
        // left to escape, and the text is refused.
        const size_t special = ++i < data.GetLength() - 1 ? kEscaped.find(data[i]) : std::wstring_view::npos;
        if (special == std::wstring_view::npos)
            return std::nullopt;
        text << kSpecial[special];
    }
    return text;
}

// Decimal rows keep their limits in whole tenths, while their texts are read in units; this is the
// factor between them.
constexpr long kTenthsPerUnit = 10;

// Writes tenths as a decimal without a needless ".0": 33 gives "3.3" and 30 gives "3".
OString Tenths(long tenths) {
    // The sign is taken off first, because the whole part of -5 is 0 and would lose it; the result
    // is "-0.5".
    const OString sign = tenths < 0 ? "-" : "";
    tenths = std::abs(tenths);
    const long whole = tenths / kTenthsPerUnit, rest = tenths % kTenthsPerUnit;
    return sign + OString::FromNumber(whole) + (rest ? "." + OString::FromNumber(rest) : OString());
}

}  // namespace

// These are the types that a file gives as a dword, and the ones that Nearest can bring into
// range.
bool SettingValue::IsNumber() const {
    return type == kNumber || type == kFlag || type == kChoice || type == kMask;
}

// Judges numbers only. Types that are no number pass here, and CheckSettingLine tests them by
// their text or bytes.
bool SettingValue::Allows(long value) const {
    switch (type) {
    case kFlag:
        return value == 0 || value == 1;
    case kChoice:
        return std::ranges::find(choices, value) != choices.end();
    case kNumber:
        // 0 can lie outside the range and still be allowed: a resolution takes 0 for the model's
        // own, or 24 to 9600, but not 10.
        return (zeroMeansModel && value == 0) || (value >= minimum && value <= maximum);
    default:
        return true;
    }
}

// Words the limits for a message, for example "0 (the model's) or 24 to 9600 dots per inch". The
// limits come from the row, so a message can't differ from the check.
OString SettingValue::DescribeRange() const {
    const OString units = *unit ? " " + OString(unit) : OString();
    switch (type) {
    case kFlag:
        return "0 or 1";
    case kChoice: {
        OStringArray named;
        for (const long choice : choices)
            named.Add(OString::FromNumber(choice));
        return "one of " + named.Join(", ");
    }
    case kNumber: {
        const OString range = OString::FromNumber(minimum) + " to " + OString::FromNumber(maximum) + units;
        return zeroMeansModel ? "0 (the model's) or " + range : range;
    }
    case kMask:
        return "any of 32 bits";
    case kText:
        return "a text";
    case kDecimal:
        // The limits are tenths and are shown in units, so a sensor level reads "0 to 3.3 volts".
        return "a text of at most " + OString::FromNumber(longest) + " characters, " + Tenths(minimum) + " to " +
               Tenths(maximum) + units;
    case kTexts:
        return "a list of texts";
    case kBytes:
        return "at most " + OString::FromNumber(maximum) + " bytes";
    }
    return {};
}

std::span<const SettingValue> SettingValues() {
    return kTable;
}

// Finds a setting's row, ignoring case, or returns null. The row belongs to the constant table, so
// the pointer stays good and nobody has to free it.
const SettingValue* FindSettingValue(const OString& root, const OString& key, const OString& name) {
    const auto found = std::ranges::find_if(kTable, [&](const SettingValue& row) {
        return Matches(row.root, root.View()) && Matches(row.key, key.View()) && Matches(row.name, name.View());
    });
    return found == std::end(kTable) ? nullptr : found;
}

// Knows nothing of a 0 that means the model's value: for a resolution it turns 0 into 24. Nearest
// is the one that keeps such a 0.
long SettingValue::Clamp(long value) const {
    return std::clamp(value, minimum, maximum);
}

// Gives the closest number that Allows accepts; one that is allowed already comes back unchanged.
long SettingValue::Nearest(long value) const {
    switch (type) {
    case kFlag:
        return value != 0;
    case kChoice:
        // 100 minutes become 120, which is 20 away, and not 60, which is 40 away. On a tie the
        // choice listed first wins, so 90 becomes 60. The difference is taken as a double, since
        // that of two longs could overflow. The row must have at least one choice, or there is no
        // element to read.
        return *std::ranges::min_element(choices, {}, [&](long choice) { return std::abs(double(choice) - value); });
    case kNumber:
        // Asking Allows first keeps the 0 of a row where it means the model's value.
        return Allows(value) ? value : Clamp(value);
    default:
        return value;
    }
}

// Gives a decimal text that fits the row: one in range is shortened if need be, any other is
// replaced by the row's fallback.
OString SettingValue::NearestText(OString text) const {
    // The zero is added before the text is cut, so ".55" becomes "0.55" and then "0.5". A point
    // alone is left as it is.
    if (text.GetLength() > 1 && text[0] == L'.')
        text.Insert(0, "0");
    // A text that holds no number reads as 0.
    const double level = text.ToDouble();
    const bool inside = level >= static_cast<double>(minimum) / kTenthsPerUnit &&
                        level <= static_cast<double>(maximum) / kTenthsPerUnit;
    // Cutting drops digits without rounding: "3.25" becomes "3.2". A level of "9.9" is above 3.3,
    // and the fallback "1.5" takes its place.
    return inside ? text.Left(longest) : OString(fallback);
}

// The result lies within the row's limits whatever the registry holds. The caller's fallback is
// clamped as well.
int StoredLocalAccessLevel(const ORegistry& registry, int fallback) {
    const SettingValue& levels = SettingValueOf(kSecurity, "", "Local Access Level");
    return static_cast<int>(levels.Clamp(registry.GetLong("SECURITY:Local Access Level", fallback)));
}

// For settings that the program names itself. A missing row is then a mistake in the code and not
// in the data, so it throws instead of returning null.
const SettingValue& SettingValueOf(const char* root, const char* key, const char* name) {
    const SettingValue* row = FindSettingValue(root, key, name);
    if (!row)
        throw std::logic_error(std::string("no row for the setting ") + root + key + "/" + name);
    return *row;
}

// Checks one line of a settings file under its heading, given with the brackets. No value means no
// fault, which is also the answer for lines that are neither a heading nor a value. An unknown
// name comes before any look at the data, so a range fault always belongs to a row that exists.
std::optional<SettingFault> CheckSettingLine(const OString& root, const OString& heading, const OString& line) {
    // The key as the registry would resolve it, so that "[/Status]" is checked as "[Status]" is.
    const OString tidy = TidyHeading(heading), key = tidy.Mid(1, tidy.GetLength() - 2);
    if (!IsDeclaredKey(root, key)) {
        // The key is named once, at its heading; its values go with it.
        return SettingFault{SettingFault::kUnknownName,
                            line.StartsWith("[")
                                ? "the key " + heading + " is no setting of the printer and was not stored"
                                : OString()};
    }
    const int end = line.Find("\"=");
    if (line.StartsWith("[") || !line.StartsWith("\"") || end < 0)
        return std::nullopt;
    // In "Mode"=dword:00000001 the closing quote is at position 5, so the name is the four
    // characters from 1 and the data starts at 7.
    const OString name = line.Mid(1, end - 1);
    const OString data = line.Mid(end + 2);
    const SettingValue* row = FindSettingValue(root, key, name);
    if (!row)
        return SettingFault{SettingFault::kUnknownName,
                            "the value \"" + name + "\" is no setting of the printer and was not stored"};
    // Each refusal of a known setting ends with what the row would take. The row is captured by
    // reference and is never null from here on.
    const auto refuse = [&](const OString& what) {
        return std::optional(SettingFault{SettingFault::kOutOfRange, "the value \"" + name + "\" " + what +
                                                                         " (it takes " + row->DescribeRange() + ")"});
    };
    switch (row->type) {
    case kText:
        // Only the start is looked at; the text's length and escapes aren't checked for this type.
        return data.StartsWith("text:") ? std::nullopt : refuse("is no text");
    case kDecimal: {
        const std::optional<OString> text = TextOf(data);
        if (!text)
            return refuse("is no text");
        // As the page reads what is typed: a text that holds no number reads as 0.
        const double level = text->ToDouble();
        // The range test is a negated "inside", so a level that isn't a number at all would be
        // refused too, as every comparison with it is false.
        if (text->GetLength() > row->longest || !(level >= static_cast<double>(row->minimum) / kTenthsPerUnit &&
                                                  level <= static_cast<double>(row->maximum) / kTenthsPerUnit))
            return refuse(data.Mid(5) + " is outside its range");
        return std::nullopt;
    }
    case kTexts:
        // It is enough that the data has the list's type and decodes; how the bytes divide into
        // texts isn't examined.
        return BytesOf(data, REG_MULTI_SZ) ? std::nullopt : refuse("is no list of texts");
    case kBytes: {
        const std::optional<ByteVector> bytes = BytesOf(data, REG_BINARY);
        if (!bytes)
            return refuse("is no bytes");
        // Only the upper limit is tested, so an empty record passes. Exactly the maximum is still
        // allowed.
        if (static_cast<long>(bytes->size()) > row->maximum)
            return refuse("of " + OString::FromNumber(static_cast<long>(bytes->size())) + " bytes is too long");
        return std::nullopt;
    }
    default:
        break;
    }
    // Numbers, flags, choices and masks come here together, since all of them are written as a
    // dword.
    const std::optional<long> number = DwordOf(data);
    if (!number)
        return refuse("is no number");
    if (row->Allows(*number))
        return std::nullopt;
    return refuse(OString::FromNumber(*number) + " is outside its range");
}

// Offers a line to use in place of a faulty one. No value means that the line was fine, that its
// name is unknown, or that its type has no nearest value, as with a plain text.
std::optional<OString> NearestSettingLine(const OString& root, const OString& heading, const OString& line) {
    const std::optional<SettingFault> fault = CheckSettingLine(root, heading, line);
    if (!fault || fault->kind != SettingFault::kOutOfRange)
        return std::nullopt;
    // The line is taken apart just as CheckSettingLine does it, and both have to stay alike, or
    // the wrong row would be used for the repair.
    const OString tidy = TidyHeading(heading), key = tidy.Mid(1, tidy.GetLength() - 2);
    const int end = line.Find("\"=");
    const SettingValue* row = FindSettingValue(root, key, line.Mid(1, end - 1));
    if (!row)
        return std::nullopt;
    const OString data = line.Mid(end + 2);
    // Bytes that are too long or unreadable can't be brought closer to a valid record. The empty
    // line differs from no value, so a caller can tell the two answers apart.
    if (row->type == kBytes)
        return OString();
    // Data that can't be read as a text starts from the fallback, so a decimal row always gets a
    // line that fits.
    if (row->type == kDecimal)
        return line.Left(end + 2) + TextLine(row->NearestText(TextOf(data).value_or(row->fallback)));
    const std::optional<long> number = DwordOf(data);
    // Without a readable number there is nothing to be nearest to.
    if (!row->IsNumber() || !number)
        return std::nullopt;
    // The name and the equals sign are kept and only the data is new. Eight digits are what
    // DwordOf asks for: a heat rate of -20 becomes -10 and is written as FFFFFFF6.
    return line.Left(end + 2) + "dword:" + OString::Hex(static_cast<uint32_t>(row->Nearest(*number)), 8);
}
