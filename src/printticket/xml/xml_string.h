#pragma once

#include "configbase_api.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::PrintTicketLib {

// The text type of all print-ticket code: UTF-16 inside, UTF-8 whenever it is narrow. Narrow and wide texts convert
// implicitly, so every operation that takes an XmlString takes those too.
//
// A string may have no buffer at all (default-constructed, cleared, or made from null). It is empty, but nothing is
// equal to it, not even another such string: ask IsEmpty(), or compare View()s.
class CONFIGBASE_API XmlString {
public:
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    XmlString() = default;
    XmlString(const XmlString& other) : text(other.text), hasBuffer(other.hasBuffer) {}
    XmlString(XmlString&& other) noexcept : text(std::move(other.text)), hasBuffer(other.hasBuffer) {}
    XmlString(const char* utf8);
    XmlString(const std::string& utf8) : XmlString(utf8.c_str()) {}
    XmlString(const wchar_t* wide);
    XmlString(std::wstring wide) : text(std::move(wide)), hasBuffer(true) {}
    XmlString(std::wstring_view wide) : text(wide), hasBuffer(true) {}
    explicit XmlString(const XmlString* other);
    explicit XmlString(wchar_t character);
    explicit XmlString(char character);
    explicit XmlString(int value);
    explicit XmlString(long long value);
    explicit XmlString(const void* pointer);
    explicit XmlString(bool value);
    XmlString(double value, int precision, bool localized = false);
    virtual ~XmlString() = default;

    XmlString& operator=(const XmlString& other);
    XmlString& operator=(XmlString&& other) noexcept;
    XmlString& operator=(const XmlString* other);
    XmlString& operator=(int value);
    XmlString& operator=(double value);  // two decimals, not localized

    void MakeCopyOf(const XmlString& other) { *this = other; }
    void SetString(const XmlString& other) { *this = other; }

    // Access. Wide pointers are null without a buffer; narrow ones last until the next narrow call or change.
    std::wstring_view View() const { return text; }
    bool IsEmpty() const { return GetLength() == 0; }
    size_t GetLength() const { return text.size(); }
    size_t GetByteSize() const { return GetWideByteSize(GetLength()); }
    static size_t GetWideByteSize(size_t units) { return units * sizeof(wchar_t); }
    size_t CalculateActualLength() const;
    const wchar_t* GetWideString() const { return hasBuffer ? text.c_str() : nullptr; }
    wchar_t* GetBuffer() { return hasBuffer ? text.data() : nullptr; }
    explicit operator wchar_t*() { return GetBuffer(); }
    const char* GetNarrowString() const;
    char* GetNarrowBuffer();  // reuses the last narrow copy, even if the text was assigned since
    explicit operator char*();
    std::string GetAsStdString() const { return GetNarrowString(); }
    std::string CreateNarrowStringCopy() const;
    wchar_t GetAt(size_t index) const { return index < GetLength() ? text[index] : L'\0'; }
    wchar_t& operator[](size_t index);
    void CopyToBuffer(char* buffer, size_t size) const;
    void CopyToBuffer(wchar_t* buffer, size_t size) const;

    // Numbers. A text that is no number reads as 0.
    void SetInt(int value);
    void SetInt64(long long value);
    void SetBool(bool value);
    void SetDouble(double value, int precision, bool localized = false);
    int GetAsInt() const;
    long long GetAsInt64() const;
    void* GetAsPointer() const;
    double GetAsDouble(bool localized = false) const;
    bool GetAsBool() const;

    // Ordinal comparison; "no case" folds only A to Z.
    bool IsEqualTo(const XmlString& other) const { return other.hasBuffer && View() == other.text; }
    bool IsEqualTo(const wchar_t* other) const { return other && View() == other; }
    bool IsEqualTo_NoCase(const XmlString& other) const;
    int CompareTo(const XmlString& other) const;
    bool StartsWith(const XmlString& prefix) const { return View().starts_with(prefix.View()); }
    bool operator==(const XmlString& other) const { return IsEqualTo(other); }
    bool operator==(const wchar_t* other) const { return IsEqualTo(other); }
    bool operator<(const XmlString& other) const { return CompareTo(other) < 0; }
    bool operator>(const XmlString& other) const { return CompareTo(other) > 0; }

    // Editing. A count of 0 means the whole text.
    void Insert(const XmlString& other, size_t position, size_t count = 0);
    void Append(const XmlString& other, size_t count = 0) { Insert(other, GetLength(), count); }
    void Prepend(const XmlString& other, size_t count = 0) { Insert(other, 0, count); }
    XmlString& operator+=(const XmlString& other) { return *this << other; }
    XmlString& operator<<(const XmlString& other);
    XmlString& operator<<(wchar_t character) { return *this << XmlString(character); }
    XmlString& operator<<(int value) { return *this << XmlString(value); }
    XmlString& operator<<(double value);
    void AddDelimitedItem(const XmlString& item, const XmlString& delimiter);
    void AddChar(wchar_t character, size_t count = 1);
    void AddChar(char character, size_t count = 1);
    void Remove(size_t start, size_t count);
    void RemoveChar(wchar_t character, size_t start = 0);
    void RemoveWhitespace() { RemoveChar(L' '); }  // blanks only
    void Replace(const XmlString& find, const XmlString& with, size_t start = 0);
    void TrimLeft(wchar_t character);  // a text of nothing but that character stays as it is
    void TrimRight(wchar_t character);
    void ToLower();
    void ToUpper();
    void Clear();
    void Compact();
    void SetLength(size_t length);  // discards the text; the caller fills the zeroed buffer
    void Resize(size_t length, bool force = false);

    size_t Find(const XmlString& needle, size_t start = 0) const;
    XmlString GetSubstring(size_t start, size_t count = 0, bool zeroMeansRest = true) const;
    std::vector<XmlString> Explode(const XmlString& delimiter, bool keepEmpty = false) const;

    // Upper-case hexadecimal of fixed width.
    static XmlString FromBYTE(uint8_t value);
    static XmlString FromWORD(uint16_t value);
    static XmlString FromDWORD(uint32_t value);
    static XmlString FromHex(const void* bytes, int count);
    static uint8_t ToBYTE(const XmlString& digits, size_t position = 0);
    static uint16_t ToWORD(const XmlString& digits, size_t position = 0);
    static uint32_t ToDWORD(const XmlString& digits, size_t position = 0);
    static uint8_t HexToBYTE(char high, char low);

    void ToBase64(const void* bytes, size_t count);
    void ToBase64();
    int GetBase64OutputSize() const { return static_cast<int>(GetLength()); }
    void DecodeFromBase64(void* buffer, size_t size) const;
    void FromBase64(const void* base64, size_t count);  // the decoded bytes are ANSI text
    void FromBase64(const XmlString& base64);
    void CreateWideUTF8();

    static XmlString CreateLocalizedDouble(double value, int decimals, bool leadingZero, const XmlString& decimalSymbol,
                                           const XmlString& groupSeparator, bool useGrouping, bool trimZeros);
    // "%s" takes a wide string. False when the text had to be cut.
    bool Format(const wchar_t* format, ...);

    // The buffer itself. Buffers that change hands are arrays made by new[].
    void CreateWideString(size_t length) { SetLength(length); }
    static wchar_t* CreateSafeStringBuffer(size_t length) { return new wchar_t[length + 1](); }
    void AssignBuffer(wchar_t* buffer, size_t length, bool checkTerminator);
    void ResectString(size_t start, size_t count);
    void CreateNarrowString() const;
    void ClearNarrowStringCopy() { narrow.reset(); }
    void ClearWideString() { *this = XmlString(); }

private:
    // The text for writing, which gives the string a buffer.
    std::wstring& Buffer() {
        hasBuffer = true;
        return text;
    }

    std::wstring text;
    bool hasBuffer = false;
    mutable std::unique_ptr<std::string> narrow;
};

inline XmlString operator+(XmlString left, const XmlString& right) {
    left.Append(right);
    return left;
}

}  // namespace Corvane::PrintTicketLib
