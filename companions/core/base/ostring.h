#pragma once

#include <compare>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_api.h"

// The driver's text type. Characters are counted and indexed in UTF-16, and embedded NULs are kept. Narrow text is
// read in the ANSI code page; while only narrow text has gone in, the narrow form gives back exactly those bytes.
// Positions and counts outside the text are clamped. The narrow form is made on demand, so threads that share a
// string must not ask for it at the same time.
class CORE_API OString {
public:
    OString() = default;
    OString(const char* text);
    OString(const wchar_t* text);
    OString(const char* text, int length);
    OString(const wchar_t* text, int length);
    OString(std::string_view text);
    OString(std::wstring_view text);
    OString(const std::string& text) : OString(std::string_view(text)) {}
    OString(std::wstring text) : wide(std::move(text)) {}

    static OString FromUTF8(std::string_view bytes);
    // The text of a file in UTF-8 or in UTF-16 of either byte order, without its byte-order mark. UTF-16 shows by that
    // mark, or without one by the zero half of its first character.
    static OString FromUTF8OrUTF16(std::string_view bytes);
    static OString FromCodePage(std::string_view bytes, unsigned codePage);
    // Upper-case digits without a prefix, padded with zeros to at least `digits`.
    static OString Hex(unsigned long long value, int digits = 0);
    // As swprintf, with "%ls" for wide text. Pass c_str(), never an OString.
    static OString Format(const wchar_t* format, ...);
    template <class Number>
    static OString FromNumber(Number value) {
        return OString() << value;
    }

    bool IsNarrow() const { return isNarrow; }
    bool IsWide() const { return !isNarrow; }
    bool IsEmpty() const { return View().empty(); }
    int GetLength() const { return static_cast<int>(View().size()); }
    void Empty() { *this = OString(); }

    // The pointers and the view last until the string next changes.
    const wchar_t* c_str() const { return wide.c_str(); }
    operator const wchar_t*() const { return c_str(); }
    operator const char*() const { return Narrow().c_str(); }
    std::wstring_view View() const;
    const std::string& Narrow() const;
    std::string ToUTF8() const;
    std::string ToCodePage(unsigned codePage) const;
    // Turns this into a narrow string whose bytes are the UTF-8 form of its text.
    OString& SetUTF8();

    // As atol and atof: leading blanks are skipped, reading stops at the first stranger, and no number gives 0.
    long ToLong() const;
    double ToDouble() const;

    // NUL outside the text.
    wchar_t GetAt(int index) const;
    template <std::integral Index>
    wchar_t operator[](Index index) const {
        return GetAt(static_cast<int>(index));
    }
    void SetAt(int index, wchar_t character);
    const wchar_t* begin() const { return c_str(); }
    const wchar_t* end() const { return c_str() + GetLength(); }

    // Room for `length` characters and a NUL. The text then ends at the first NUL, unless ReleaseBuffer sets a length.
    wchar_t* GetBuffer(int length);
    void ReleaseBuffer(int length = -1);

    // Negative, 0 or positive, by character code.
    int Compare(const OString& other) const;
    int CompareNoCase(const OString& other) const;
    bool EqualsNoCase(const OString& other) const { return CompareNoCase(other) == 0; }
    bool StartsWith(const OString& prefix) const { return View().starts_with(prefix.View()); }
    bool StartsWithNoCase(const OString& prefix) const { return Left(prefix.GetLength()).EqualsNoCase(prefix); }
    bool EndsWith(const OString& suffix) const { return View().ends_with(suffix.View()); }
    bool EndsWithNoCase(const OString& suffix) const { return Right(suffix.GetLength()).EqualsNoCase(suffix); }
    bool operator==(const OString& other) const { return View() == other.View(); }
    bool operator==(const char* other) const { return *this == OString(other); }
    bool operator==(const wchar_t* other) const { return View() == (other ? other : L""); }
    std::strong_ordering operator<=>(const OString& other) const { return Compare(other) <=> 0; }

    // The index, or -1.
    int Find(const OString& text, int start = 0) const;
    int Find(wchar_t character, int start = 0) const;
    int FindOneOf(const OString& characters, int start = 0) const;
    int ReverseFind(wchar_t character) const;
    bool Contains(const OString& text) const { return Find(text) >= 0; }

    OString Left(int count) const { return Mid(0, count); }
    OString Right(int count) const;
    OString Mid(int start) const { return Mid(start, GetLength()); }
    OString Mid(int start, int count) const;

    // These change the string in place.
    OString& MakeUpper();
    OString& MakeLower();
    OString& Trim(const OString& characters = kBlanks) { return TrimRight(characters).TrimLeft(characters); }
    OString& TrimLeft(const OString& characters = kBlanks);
    OString& TrimRight(const OString& characters = kBlanks);
    OString& Truncate(int length);
    // Pads to a total of `length` characters.
    OString& PadLeft(int length, wchar_t fill = L' ');
    OString& PadRight(int length, wchar_t fill = L' ');
    OString& Insert(int index, const OString& text);
    OString& Delete(int index, int count = 1);
    // Returns the number of replacements.
    int Replace(const OString& from, const OString& to);
    // The next name of a series. A title goes "Label", "Label (2)", "Label (3)". A file name stays free of blanks
    // and keeps its extension: "LOGO.BMP", "LOGO2.BMP".
    OString& NextUnique(bool isTitle);

    // Appends text, a character, or the decimal text of a number.
    OString& operator<<(const OString& text);
    OString& operator<<(const char* text) { return *this << OString(text); }
    OString& operator<<(const wchar_t* text) { return *this << OString(text); }
    OString& operator<<(char character) { return *this << OString(&character, 1); }
    OString& operator<<(wchar_t character) { return *this << OString(&character, 1); }
    OString& operator<<(double number);
    template <std::integral Number>
    OString& operator<<(Number number) {
        return *this << std::to_string(number);
    }

    OString& operator+=(const OString& text) { return *this << text; }
    OString& operator+=(char character) { return *this << character; }
    OString& operator+=(wchar_t character) { return *this << character; }

private:
    static constexpr const wchar_t* kBlanks = L" \t\r\n";

    std::wstring& Edit();

    std::wstring wide;
    mutable std::optional<std::string> narrow;
    bool isNarrow = false;
    bool bufferOpen = false;
};

inline OString operator+(OString left, const OString& right) {
    return std::move(left << right);
}
inline OString operator+(OString left, const char* right) {
    return std::move(left << right);
}
inline OString operator+(OString left, const wchar_t* right) {
    return std::move(left << right);
}
inline OString operator+(OString left, char right) {
    return std::move(left << right);
}
inline OString operator+(OString left, wchar_t right) {
    return std::move(left << right);
}
inline OString operator+(const char* left, const OString& right) {
    return OString(left) + right;
}
inline OString operator+(const wchar_t* left, const OString& right) {
    return OString(left) + right;
}

// Two digits for each byte. A negative length goes from the last byte to the first, as a little-endian number reads.
CORE_API OString FormatHex(const void* bytes, int length);

// Shows the text, not a pointer, in test reports.
CORE_API void PrintTo(const OString& text, std::ostream* stream);

// Orders a map or set without regard to case.
struct LessNoCase {
    bool operator()(const OString& left, const OString& right) const { return left.CompareNoCase(right) < 0; }
};

template <>
struct std::hash<OString> {
    size_t operator()(const OString& text) const noexcept { return std::hash<std::wstring_view>()(text.View()); }
};
