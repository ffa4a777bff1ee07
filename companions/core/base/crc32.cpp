/*
 * Wraps zlib's CRC-32 and chains it through `value`, each call continuing from the last result.
 */
#include "core/base/crc32.h"

#include <zlib.h>

unsigned long CRC32(const void* data, size_t length, unsigned long seed) {
    return data ? crc32_z(seed, static_cast<const Bytef*>(data), length) : seed;
}

CRC32_Calculator& CRC32_Calculator::CRC32(const void* data, size_t length) {
    // The `::` reaches the free function, which the member of the same name hides.
    value = ::CRC32(data, length, value);
    return *this;
}

CRC32_Calculator& CRC32_Calculator::CRC32(const OString& text) {
    return CRC32(text.c_str(), (text.GetLength() + 1) * sizeof(wchar_t));
}

CRC32_Calculator& CRC32_Calculator::CRC32(const OStringArray& strings) {
    for (const OString& text : strings)
        CRC32(text);
    return *this;
}
