#pragma once

#include <optional>

#include "core/base/byte_reader.h"

// The driver's compression: raw DEFLATE, as in a ZIP member.
namespace LZ77 {

CORE_API ByteVector RawEncode(ByteSpan input);
// `outputSize` goes in as the capacity and comes out as the bytes written. False for data that is damaged, broken
// off or larger than the capacity.
CORE_API bool RawDecode(const void* input, size_t inputSize, void* output, size_t& outputSize);
// Nothing unless the data expands to exactly `statedSize`. A size that it can't have is refused before any allocation.
CORE_API std::optional<ByteVector> RawDecode(ByteSpan input, size_t statedSize);

// A self-contained block: the 32-bit size of the input, then its raw form.
CORE_API ByteVector Encode(ByteSpan input);
// The most bytes that Encode may give for an input of this size, known before anything is encoded.
CORE_API size_t EncodedBound(size_t inputSize);
CORE_API std::optional<ByteVector> Decode(ByteSpan block);

}  // namespace LZ77
