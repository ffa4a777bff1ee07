/*
 * Both directions pass bits through an accumulator: `pending` takes new bits at its low end and
 * `bits` counts those not yet given out. Encode takes in 8 and gives out 6, Decode the reverse.
 * Bits already used stay above and are cut off by the mask or the cast.
 */
#include "core/base/base64.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kBlanks = " \t\r\n";
constexpr char kPadding = '=';
constexpr int kDigitBits = 6;
constexpr int kByteBits = 8;
constexpr unsigned kDigitMask = 0x3F;
constexpr size_t kGroupDigits = 4;

}  // namespace

std::string Base64::Encode(ByteSpan bytes) {
    std::string text;
    unsigned pending = 0;
    int bits = 0;
    for (const uint8_t byte : bytes) {
        pending = pending << kByteBits | byte;
        for (bits += kByteBits; bits >= kDigitBits; bits -= kDigitBits)
            text += kAlphabet[pending >> (bits - kDigitBits) & kDigitMask];
    }
    // Left-over bits are filled up with zeros on the right: the single byte 0x4D gives "T", then
    // its last two bits 01 become 010000, "Q", and padding makes "TQ==".
    if (bits > 0)
        text += kAlphabet[pending << (kDigitBits - bits) & kDigitMask];
    while (text.size() % kGroupDigits != 0)
        text += kPadding;
    return text;
}

std::optional<ByteVector> Base64::Decode(std::string_view text) {
    ByteVector bytes;
    unsigned pending = 0;
    int bits = 0;
    bool padded = false;
    for (const char character : text) {
        padded |= character == kPadding;
        if (character == kPadding || kBlanks.find(character) != std::string_view::npos)
            continue;
        const size_t digit = kAlphabet.find(character);
        if (padded || digit == std::string_view::npos)
            return std::nullopt;
        pending = pending << kDigitBits | static_cast<unsigned>(digit);
        if ((bits += kDigitBits) >= kByteBits) {
            bits -= kByteBits;
            bytes.push_back(static_cast<uint8_t>(pending >> bits));
        }
    }
    // Six bits left over mean a lone digit, too few for a byte.
    if (bits == kDigitBits)
        return std::nullopt;
    return bytes;
}
