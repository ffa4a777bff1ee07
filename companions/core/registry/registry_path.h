#pragma once

#include "core/base/ostring.h"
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
