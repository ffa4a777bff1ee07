#pragma once

// The one table of the values that a settings file, a page or a reset may store in the trees that files carry: each
// value's type and range. An import refuses what lies outside it, and the pages and the sturdiness campaigns take
// their limits from it, so that nothing stores what the printer would then misread.

#include "core/base/ostring.h"
#include "core/core_api.h"

#include <optional>
#include <span>

class ORegistry;

enum class SettingType {
    kNumber,   // a whole number from minimum to maximum, in `unit`
    kFlag,     // 0 or 1
    kChoice,   // one of `choices`
    kMask,     // any set of 32 bits
    kText,     // any text
    kDecimal,  // a text of at most `longest` characters that reads as minimum to maximum tenths, in `unit`
    kTexts,    // a list of texts
    kBytes,    // at most `maximum` bytes, which the part that stores them reads through its own checks
};

// In a key or a name, a "*" stands for a part of one name that the data chooses: "Logging/*" is every log's key.
struct CORE_API SettingValue {
    const char* root;  // "NETWORK:", "SECURITY:", "Settings:"
    const char* key;   // the key below the root, "" for the root's own values
    const char* name;
    SettingType type;
    long minimum = 0;
    long maximum = 0;
    const char* unit = "";
    std::span<const long> choices = {};
    // 0 stands for "as the model says", beside the range.
    bool zeroMeansModel = false;
    // The most characters of a decimal text.
    int longest = 0;
    // What a decimal text outside its range reads as.
    const char* fallback = "";

    // Whether the value is stored as a number, which `Allows` and `Clamp` then judge.
    bool IsNumber() const;
    bool Allows(long value) const;
    // The nearest value of a number's range.
    long Clamp(long value) const;
    // The nearest value that the row allows: a flag's nonzero is 1, a number outside its range its nearest end, and
    // the nearest choice of a choice.
    long Nearest(long value) const;
    // A decimal text as it is read: ".5" is "0.5", a text inside the range keeps its first `longest` characters, and
    // any other reads as the fallback.
    OString NearestText(OString text) const;
    // How a refusal states the range: "1 to 65535", "0 or 1", "one of 0, 94, 126", "at most 131070 bytes".
    OString DescribeRange() const;
};

CORE_API std::span<const SettingValue> SettingValues();
// The row of a value, by root, key and name; nothing when the table doesn't declare it.
CORE_API const SettingValue* FindSettingValue(const OString& root, const OString& key, const OString& name);
// The row of a value that the code names, such as the pages' edits: it must be declared.
CORE_API const SettingValue& SettingValueOf(const char* root, const char* key, const char* name);

// The printer's local access level as stored, within its range: a level past the administrators', which no import
// takes but an older one may have stored, asks for administrators, so that an administrator of the computer can always
// change the printer.
CORE_API int StoredLocalAccessLevel(const ORegistry& registry, int fallback);

// What the table makes of one line of a settings file's tree section, whose key paths are relative to `root` and lie
// below `heading` ("[]" for the root, "[Status]"): nothing when it may be stored, else why not. A key that the table
// declares neither itself nor below it is an unknown name, named at its heading; its values are refused with no reason
// of their own.
struct SettingFault {
    enum Kind { kUnknownName, kOutOfRange } kind;
    OString reason;
};
CORE_API std::optional<SettingFault> CheckSettingLine(const OString& root, const OString& heading, const OString& line);

// A stored line that the table refuses, as the driver reads it, which an import of the line then takes: a number
// outside its range as the nearest value that the row allows (a local access level past the administrators' is theirs),
// and a decimal as `NearestText` reads it, or its fallback when it is no text. Empty for bytes longer than the row
// allows, which the export leaves out, so that an import keeps what the printer holds. Nothing for any other line.
CORE_API std::optional<OString> NearestSettingLine(const OString& root, const OString& heading, const OString& line);
