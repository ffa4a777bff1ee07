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
    kNumber,     // a whole number from minimum to maximum, in `unit`
    kFlag,       // 0 or 1
    kChoice,     // one of `choices`
    kText,       // any text
    kPageOwned,  // stored by the page that owns it, in the form that page gives it
};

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

    bool Allows(long value) const;
    // The nearest value of a number's range.
    long Clamp(long value) const;
    // How a refusal states the range: "1 to 65535", "0 or 1", "one of 0, 94, 126".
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
// below `heading` ("[]" for the root, "[Status]"): nothing when it may be stored, else why not. A key that neither the
// table nor a page declares is an unknown name, named at its heading; its values are refused with no reason of their
// own. The keys that the driver's parts keep in their own form are taken as their owners wrote them.
struct SettingFault {
    enum Kind { kUnknownName, kOutOfRange } kind;
    OString reason;
};
CORE_API std::optional<SettingFault> CheckSettingLine(const OString& root, const OString& heading, const OString& line);
