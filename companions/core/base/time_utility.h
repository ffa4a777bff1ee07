#pragma once

#include <optional>

#include "core/base/ostring.h"
#include "core/base/win32.h"

namespace TimeUtility {
// "2031-12-24T18:30:05", whatever the locale.
CORE_API OString GetPortableSystemTimeText(const SYSTEMTIME& time);
// Nothing for other text, or for a time that doesn't exist.
CORE_API std::optional<SYSTEMTIME> ParsePortableSystemTimeText(const OString& text);
}  // namespace TimeUtility
