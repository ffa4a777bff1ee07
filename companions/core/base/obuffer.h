#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

// An owned block of bytes, without a terminator. Sizes are in bytes.
template <class T>
class OBuffer {
    static_assert(sizeof(T) == 1);

public:
    OBuffer() = default;
    explicit OBuffer(size_t size) : bytes(size) {}
    OBuffer(const void* data, size_t size) { Append(data, size); }
    explicit OBuffer(std::string_view text) : OBuffer(text.data(), text.size()) {}
    explicit OBuffer(std::span<const unsigned char> data) : OBuffer(data.data(), data.size()) {}

    T* GetData() { return bytes.data(); }
    const T* GetData() const { return bytes.data(); }
    size_t GetSize() const { return bytes.size(); }
    bool IsEmpty() const { return bytes.empty(); }
    T& operator[](size_t index) { return bytes[index]; }
    const T& operator[](size_t index) const { return bytes[index]; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(data()), size()}; }
    std::span<const unsigned char> Bytes() const { return {reinterpret_cast<const unsigned char*>(data()), size()}; }

    // New bytes are zero. Grow never shrinks.
    void SetSize(size_t size) { bytes.resize(size); }
    void Grow(size_t size) { SetSize(std::max(size, GetSize())); }
    void Empty() { bytes = {}; }
    void Assign(const void* data, size_t size) { *this = OBuffer(data, size); }
    void Append(const void* data, size_t size) {
        bytes.insert(bytes.end(), static_cast<const T*>(data), static_cast<const T*>(data) + size);
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }

    bool operator==(const OBuffer&) const = default;

    // As a contiguous range, a buffer converts to a span.
    T* data() { return bytes.data(); }
    const T* data() const { return bytes.data(); }
    size_t size() const { return bytes.size(); }
    T* begin() { return data(); }
    T* end() { return data() + size(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }

private:
    std::vector<T> bytes;
};
