#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/ostring.h"

using ByteSpan = std::span<const uint8_t>;
using ByteVector = std::vector<uint8_t>;

inline ByteSpan AsBytes(const void* data, size_t size) {
    return {static_cast<const uint8_t*>(data), data ? size : 0};
}
inline ByteSpan AsBytes(std::string_view text) {
    return AsBytes(text.data(), text.size());
}
inline std::string_view AsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads little-endian values from bytes that can't be trusted. A read past the end gives zeros and fails the reader
// for good, so a parser reads a whole record and then asks Ok() once.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : bytes(bytes) {}
    ByteReader(const void* data, size_t size) : bytes(AsBytes(data, size)) {}

    bool Ok() const { return ok; }
    void Fail() { ok = false; }
    size_t Position() const { return position; }
    size_t Remaining() const { return ok ? bytes.size() - position : 0; }
    bool AtEnd() const { return Remaining() == 0; }

    ByteReader& Seek(size_t offset) {
        ok = ok && offset <= bytes.size();
        if (ok)
            position = offset;
        return *this;
    }

    ByteReader& Skip(size_t count) {
        Bytes(count);
        return *this;
    }

    // A view of the next bytes; empty on failure.
    ByteSpan Bytes(size_t count) {
        ok = ok && count <= Remaining();
        if (!ok)
            return {};
        position += count;
        return bytes.subspan(position - count, count);
    }

    template <class T>
    T Read() {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_same_v<T, bool>);
        T value{};
        if (const ByteSpan source = Bytes(sizeof(T)); ok)
            std::memcpy(static_cast<void*>(&value), source.data(), sizeof(T));
        return value;
    }

    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    int16_t I16() { return Read<int16_t>(); }
    int32_t I32() { return Read<int32_t>(); }
    bool Bool() { return U8() != 0; }

    // Narrow text up to a NUL, which must be there and is passed over.
    std::string_view CString() {
        const size_t length = AsText(bytes.subspan(position)).find('\0');
        const std::string_view text = AsText(Bytes(length));
        Skip(1);
        return text;
    }

    // Exactly `characters` UTF-16 units, NULs included.
    OString WideText(size_t characters) {
        const ByteSpan source = Bytes(characters <= Remaining() ? characters * sizeof(wchar_t) : SIZE_MAX);
        std::wstring text(source.size() / sizeof(wchar_t), L'\0');
        if (!source.empty())
            std::memcpy(text.data(), source.data(), source.size());
        return text;
    }

    // What ByteWriter's String and Block wrote.
    OString String() { return WideText(U32()); }
    ByteSpan Block() { return Bytes(U32()); }

private:
    ByteSpan bytes;
    size_t position = 0;
    bool ok = true;
};

// Builds little-endian bytes.
class ByteWriter {
public:
    ByteWriter& Bytes(ByteSpan data) {
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    ByteWriter& Bytes(const void* data, size_t size) { return Bytes(AsBytes(data, size)); }

    template <class T>
    ByteWriter& Write(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Bytes(&value, sizeof value);
    }

    ByteWriter& U8(uint8_t value) { return Write(value); }
    ByteWriter& U16(uint16_t value) { return Write(value); }
    ByteWriter& U32(uint32_t value) { return Write(value); }
    ByteWriter& U64(uint64_t value) { return Write(value); }
    ByteWriter& I16(int16_t value) { return Write(value); }
    ByteWriter& I32(int32_t value) { return Write(value); }
    ByteWriter& Bool(bool value) { return U8(value); }
    ByteWriter& Zeros(size_t count) { return Bytes(ByteVector(count)); }
    ByteWriter& CString(std::string_view text) { return Bytes(AsBytes(text)).U8(0); }
    ByteWriter& WideText(const OString& text) { return Bytes(text.c_str(), text.GetLength() * sizeof(wchar_t)); }

    // A 32-bit count, then the characters or bytes.
    ByteWriter& String(const OString& text) { return U32(text.GetLength()).WideText(text); }
    ByteWriter& Block(ByteSpan data) { return U32(static_cast<uint32_t>(data.size())).Bytes(data); }

    // Room for that many bytes in all, so that a large record is made without copies on the way.
    ByteWriter& Reserve(size_t size) {
        bytes.reserve(size);
        return *this;
    }

    size_t Size() const { return bytes.size(); }
    const ByteVector& Data() const { return bytes; }
    ByteVector Take() { return std::move(bytes); }

private:
    ByteVector bytes;
};
