#pragma once

#include "core/base/ostring.h"

// Separates a key's path from a value name that is taken as it stands.
inline constexpr const char* kValueSeparator = ":: ";

// The path of a key's sub-key, and of a key's value.
OString SubKeyPath(const OString& key, const OString& name);
inline OString ValuePath(const OString& key, const OString& name) {
    return key + kValueSeparator + name;
}
