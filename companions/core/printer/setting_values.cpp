#include "core/printer/setting_values.h"

#include "core/monitor/client_utility.h"
#include "core/printer/user_info.h"
#include "core/registry/oregistry.h"
#include "core/registry/registry_path.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace {

using enum SettingType;

constexpr const char* kSettings = "Settings:";
constexpr const char* kNetwork = "NETWORK:";
constexpr const char* kSecurity = "SECURITY:";

constexpr const char* kMilliseconds = "milliseconds";
constexpr const char* kMicrons = "microns";
constexpr const char* kDotsPerInch = "dots per inch";

constexpr long kLargestPort = 65535;
// The network level past the administrators' lets nobody change the server's settings from a client.
constexpr long kNobodyOverTheNetwork = UserInfo::kAdministrator + 1;
// Disabled, on demand, continuous, during print jobs only.
constexpr long kLastMonitoringMode = 3;
// The model's tracking: left, right or centre.
constexpr long kLastTracking = 2;
constexpr long kLowestResolution = 24;
constexpr long kHighestResolution = 9600;
constexpr long kMicronsPerInch = 25400;
constexpr long kShortestLength = 1000;
constexpr long kLongestLength = 128 * kMicronsPerInch;
// Quarter turns from the model's own orientation.
constexpr long kLastQuarterTurn = 3;
// None, then the characters that the printer's command languages take as an escape.
constexpr std::array<long, 7> kEscapeCharacters = {0, '^', '~', '!', '_', '/', '\\'};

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
    // What pages keep beside them, each in the form that its page gives it.
    {kSettings, "", "Cache Model Data", kPageOwned},
    {kSettings, "", "Config Set", kPageOwned},
    {kSettings, "", "Current DevMode", kPageOwned},
    {kSettings, "", "Cutter Type", kPageOwned},
    {kSettings, "", "Default Orientation", kNumber, 0, kLastQuarterTurn, "quarter turns"},
    {kSettings, "", "Heat Rate Adjustment:DT High", kPageOwned},
    {kSettings, "", "Heat Rate Adjustment:DT Low", kPageOwned},
    {kSettings, "", "Heat Rate Adjustment:TT High", kPageOwned},
    {kSettings, "", "Heat Rate Adjustment:TT Low", kPageOwned},
    {kSettings, "", "Horizontal Offset", kPageOwned},
    {kSettings, "", "Vertical Offset", kPageOwned},
    {kSettings, "", "Media Sensor", kPageOwned},
    {kSettings, "", "Reflect Sensor Level", kPageOwned},
    {kSettings, "", "See Through Sensor Level", kPageOwned},
    {kSettings, "", "Share Settings Between Users", kFlag},
    {kSettings, "", "Share Settings Between Documents", kFlag},
    {kSettings, "", "TcpIp Status Port", kNumber, 1, kLargestPort, "", {}, true},
    {kSettings, "", "Unprintable Width", kNumber, 0, kLongestLength, kMicrons},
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

// The driver's keys whose values, and sub-keys, their own pages and parts keep in their own form.
constexpr const char* kOwnedKeys[] = {"Card",    "Cleaning",    "Color",     "Encoders",  "Fonts",
                                      "Logging", "Passthrough", "Printhead", "Smart Card"};

bool IsDeclaredKey(const OString& root, const OString& key) {
    return std::ranges::any_of(
        kTable, [&](const SettingValue& row) { return root.EqualsNoCase(row.root) && key.EqualsNoCase(row.key); });
}

bool IsOwnedKey(const OString& root, const OString& key) {
    if (!root.EqualsNoCase(kSettings))
        return false;
    const int slash = key.Find(L'/');
    const OString first = slash < 0 ? key : key.Left(slash);
    return std::ranges::any_of(kOwnedKeys, [&](const char* owned) { return first.EqualsNoCase(owned); });
}

// The number of a "dword:0000007E" value, as the registry would hand it to a signed reader.
std::optional<long> DwordOf(const OString& data) {
    constexpr int kDigits = 8;
    if (!data.StartsWith("dword:") || data.GetLength() != 6 + kDigits)
        return std::nullopt;
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(data.c_str() + 6, &end, 16);
    return *end == L'\0' ? std::optional(static_cast<long>(static_cast<int32_t>(number))) : std::nullopt;
}

}  // namespace

bool SettingValue::Allows(long value) const {
    switch (type) {
    case kFlag:
        return value == 0 || value == 1;
    case kChoice:
        return std::ranges::find(choices, value) != choices.end();
    case kNumber:
        return (zeroMeansModel && value == 0) || (value >= minimum && value <= maximum);
    default:
        return true;
    }
}

OString SettingValue::DescribeRange() const {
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
        OString range = OString::FromNumber(minimum) + " to " + OString::FromNumber(maximum);
        if (*unit)
            range += " " + OString(unit);
        return zeroMeansModel ? "0 (the model's) or " + range : range;
    }
    case kText:
        return "a text";
    default:
        return "as its page stores it";
    }
}

std::span<const SettingValue> SettingValues() {
    return kTable;
}

const SettingValue* FindSettingValue(const OString& root, const OString& key, const OString& name) {
    const auto found = std::ranges::find_if(kTable, [&](const SettingValue& row) {
        return root.EqualsNoCase(row.root) && key.EqualsNoCase(row.key) && name.EqualsNoCase(row.name);
    });
    return found == std::end(kTable) ? nullptr : found;
}

long SettingValue::Clamp(long value) const {
    return std::clamp(value, minimum, maximum);
}

int StoredLocalAccessLevel(const ORegistry& registry, int fallback) {
    const SettingValue& levels = SettingValueOf(kSecurity, "", "Local Access Level");
    return static_cast<int>(levels.Clamp(registry.GetLong("SECURITY:Local Access Level", fallback)));
}

const SettingValue& SettingValueOf(const char* root, const char* key, const char* name) {
    const SettingValue* row = FindSettingValue(root, key, name);
    if (!row)
        throw std::logic_error(std::string("no row for the setting ") + root + key + "/" + name);
    return *row;
}

std::optional<SettingFault> CheckSettingLine(const OString& root, const OString& heading, const OString& line) {
    // The key as the registry would resolve it, so that "[/Status]" is checked as "[Status]" is.
    const OString tidy = TidyHeading(heading), key = tidy.Mid(1, tidy.GetLength() - 2);
    if (!IsDeclaredKey(root, key)) {
        if (IsOwnedKey(root, key))
            return std::nullopt;
        // The key is named once, at its heading; its values go with it.
        return SettingFault{SettingFault::kUnknownName,
                            line.StartsWith("[")
                                ? "the key " + heading + " is no setting of the printer and was not stored"
                                : OString()};
    }
    const int end = line.Find("\"=");
    if (line.StartsWith("[") || !line.StartsWith("\"") || end < 0)
        return std::nullopt;
    const OString name = line.Mid(1, end - 1);
    const OString data = line.Mid(end + 2);
    const SettingValue* row = FindSettingValue(root, key, name);
    if (!row)
        return SettingFault{SettingFault::kUnknownName,
                            "the value \"" + name + "\" is no setting of the printer and was not stored"};
    if (row->type == kPageOwned)
        return std::nullopt;
    const auto refuse = [&](const OString& what) {
        return SettingFault{SettingFault::kOutOfRange,
                            "the value \"" + name + "\" " + what + " (it takes " + row->DescribeRange() + ")"};
    };
    if (row->type == kText)
        return data.StartsWith("text:") ? std::nullopt : std::optional(refuse("is no text"));
    const std::optional<long> number = DwordOf(data);
    if (!number)
        return refuse("is no number");
    if (row->Allows(*number))
        return std::nullopt;
    return refuse(OString::FromNumber(*number) + " is outside its range");
}
