#pragma once

// How the driver report words some of its values.

#include "configbase_api.h"
#include "core/base/ostring.h"

#include <cstdint>

// Rounded up: to megabytes below a gigabyte, and to half gigabytes from there on.
CONFIGBASE_API OString FormatMemorySize(uint64_t bytes);
// In small letters, without the bus that it was found on.
CONFIGBASE_API OString ShortHardwareId(OString id);
// Empty for a component, or a file, that is missing or has no version.
CONFIGBASE_API OString TryGetComponentVersion(const OString& component);
