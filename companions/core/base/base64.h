#pragma once

#include <optional>
#include <string>

#include "core/base/byte_reader.h"

namespace Base64 {
// One padded line.
CORE_API std::string Encode(ByteSpan bytes);
// Blanks and line ends are passed over. Any other stranger, or a broken-off group, gives nothing.
CORE_API std::optional<ByteVector> Decode(std::string_view text);
}  // namespace Base64
