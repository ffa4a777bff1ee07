#pragma once

#include <type_traits>

#include "core/base/ostring_array.h"

// The CRC-32 of ZIP. A result passed as `seed` continues it.
CORE_API unsigned long CRC32(const void* data, size_t length, unsigned long seed = 0);

// A running CRC-32 over values, for change detection.
class CORE_API CRC32_Calculator {
public:
    explicit CRC32_Calculator(unsigned long seed = 0) : value(seed) {}

    CRC32_Calculator& CRC32(const void* data, size_t length);
    // Text goes in with its terminator, so that "a", "bc" differs from "ab", "c".
    CRC32_Calculator& CRC32(const OString& text);
    CRC32_Calculator& CRC32(const OStringArray& strings);
    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> CRC32_Calculator& CRC32(T number) {
        return CRC32(&number, sizeof number);
    }
    // Feeds each value in turn.
    template <class... Values>
    CRC32_Calculator& Add(const Values&... values) {
        (CRC32(values), ...);
        return *this;
    }

    unsigned long GetValue() const { return value; }

private:
    unsigned long value;
};

// The CRC-32 of some numbers, flags and texts: `return CRC32Of(enabled, name, count);`
template <class... Values>
unsigned long CRC32Of(const Values&... values) {
    return CRC32_Calculator().Add(values...).GetValue();
}
