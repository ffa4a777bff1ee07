#pragma once

#include "core/base/ostring.h"
#include "core/base/win32.h"
#include "core/core_api.h"

// Separates a key's path from a value name that is taken as it stands.
inline constexpr const char* kValueSeparator = ":: ";

// A key's path relative to a root as the registry resolves it: empty names are dropped and a backslash is a comma,
// so that "/Status/" and "Status" name one key. A slash inside a name stays doubled.
CORE_API OString TidyKeyPath(const OString& path);
// A heading of a tree's text, "[/Status/]", with its path so tidied: "[Status]".
inline OString TidyHeading(const OString& heading) {
    return "[" + TidyKeyPath(heading.Mid(1, heading.GetLength() - 2)) + "]";
}

// The path of a key's sub-key, and of a key's value.
OString SubKeyPath(const OString& key, const OString& name);
inline OString ValuePath(const OString& key, const OString& name) {
    return key + kValueSeparator + name;
}

// The key below which each printer has a key of its own, in the computer's hive or in the user's, and the name of a
// printer's key there, whose backslashes are commas.
struct PrintersKey {
    HKEY hive;
    OString key;
};
CORE_API PrintersKey PrintersKeyOf(bool user);
CORE_API OString PrinterKeyName(const OString& printerName);
