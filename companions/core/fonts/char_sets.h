#pragma once

#include "core/core_api.h"

#include <cstdint>

namespace LocaleUtility {

constexpr uint8_t kUnknownCharSet = 255;

// For Windows code pages, and for those of MS-DOS; kUnknownCharSet for any other.
CORE_API uint8_t CodePageToCharSet(unsigned codePage);
CORE_API uint8_t OEMCodePageToCharSet(unsigned codePage);
// The system's ANSI code page for a character set that has none of its own.
CORE_API unsigned CharSetToCodePage(unsigned charSet);
CORE_API bool IsMultiByteCodePage(unsigned codePage);

}  // namespace LocaleUtility
