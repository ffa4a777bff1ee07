#include "core/base/lz77.h"

#define ZLIB_CONST
#include <zlib.h>

#include <climits>

#include "core/base/exception.h"
#include "core/base/handles.h"

namespace {

constexpr int kRawWindow = -MAX_WBITS;
constexpr int kMemoryLevel = 8;
constexpr size_t kMaxExpansion = 1032;  // DEFLATE can't do better
constexpr size_t kMaxDecodedSize = size_t{256} << 20;

}  // namespace

ByteVector LZ77::RawEncode(ByteSpan input) {
    if (input.size() > kMaxDecodedSize)
        throw OException("Too much data to compress");
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    const ScopeExit end([&] { deflateEnd(&stream); });

    ByteVector output(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = input.data();
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw OException("Compression failed");
    output.resize(stream.total_out);
    return output;
}

bool LZ77::RawDecode(const void* input, size_t inputSize, void* output, size_t& outputSize) {
    const size_t capacity = std::exchange(outputSize, 0);
    z_stream stream{};
    if (inputSize > UINT_MAX || capacity > UINT_MAX || inflateInit2(&stream, kRawWindow) != Z_OK)
        return false;
    const ScopeExit end([&] { inflateEnd(&stream); });

    Bytef nowhere = 0;  // zlib refuses a null output even when there is nothing to write
    stream.next_in = static_cast<const Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputSize);
    stream.next_out = output ? static_cast<Bytef*>(output) : &nowhere;
    stream.avail_out = output ? static_cast<uInt>(capacity) : 0;
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
        return false;
    outputSize = stream.total_out;
    return true;
}

std::optional<ByteVector> LZ77::RawDecode(ByteSpan input, size_t statedSize) {
    if (statedSize > kMaxDecodedSize || statedSize > input.size() * kMaxExpansion)
        return std::nullopt;
    ByteVector output(statedSize);
    size_t written = statedSize;
    if (!RawDecode(input.data(), input.size(), output.data(), written) || written != statedSize)
        return std::nullopt;
    return output;
}

ByteVector LZ77::Encode(ByteSpan input) {
    return ByteWriter().U32(static_cast<uint32_t>(input.size())).Bytes(RawEncode(input)).Take();
}

size_t LZ77::EncodedBound(size_t inputSize) {
    // The zlib format's bound holds for the raw form too, which lacks only its header and check.
    return sizeof(uint32_t) + compressBound(static_cast<uLong>(inputSize));
}

std::optional<ByteVector> LZ77::Decode(ByteSpan block) {
    ByteReader reader(block);
    const size_t statedSize = reader.U32();
    return RawDecode(reader.Bytes(reader.Remaining()), statedSize);
}
