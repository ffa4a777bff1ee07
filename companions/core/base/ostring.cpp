#include "core/base/ostring.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cwchar>
#include <ostream>

#include "core/base/win32.h"

namespace {

constexpr const wchar_t* kDigits = L"0123456789";
constexpr int kMaxSerialDigits = 9;

template <class Char>
bool IsAscii(std::basic_string_view<Char> text) {
    return std::ranges::all_of(text, [](Char c) { return static_cast<unsigned>(c) < 0x80; });
}

std::wstring Widen(std::string_view bytes, unsigned codePage) {
    const int size = static_cast<int>(bytes.size());
    std::wstring text(MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), static_cast<int>(text.size()));
    return text;
}

size_t Clamp(int position, size_t limit) {
    return std::min<size_t>(std::max(position, 0), limit);
}

int ToIndex(size_t position) {
    return position == std::wstring::npos ? -1 : static_cast<int>(position);
}

// Takes the number off the end of `text`, if it has one.
std::optional<long> TakeSerial(OString& text) {
    const int start = ToIndex(text.View().find_last_not_of(kDigits)) + 1;
    const OString digits = text.Mid(start);
    if (digits.IsEmpty() || digits.GetLength() > kMaxSerialDigits)
        return std::nullopt;
    text.Truncate(start);
    return digits.ToLong();
}

OString NextTitle(const OString& title) {
    OString stem = title.Left(title.GetLength() - 1);
    const auto serial = title.EndsWith(")") ? TakeSerial(stem) : std::nullopt;
    if (serial && stem.EndsWith(" ("))
        return stem << *serial + 1 << ')';
    return title + " (2)";
}

OString NextFileName(const OString& name) {
    const int dot = name.ReverseFind(L'.');
    OString stem = dot > 0 ? name.Left(dot) : name;
    const OString extension = name.Mid(stem.GetLength());
    const long serial = TakeSerial(stem).value_or(1);
    return stem << serial + 1 << extension;
}

}  // namespace

OString::OString(const char* text) : OString(std::string_view(text ? text : "")) {}

OString::OString(const wchar_t* text) : wide(text ? text : L"") {}

OString::OString(const char* text, int length) : OString(std::string_view(text, text ? std::max(length, 0) : 0)) {}

OString::OString(const wchar_t* text, int length) : OString(std::wstring_view(text, text ? std::max(length, 0) : 0)) {}

OString::OString(std::wstring_view text) : wide(text) {}

OString::OString(std::string_view text) : isNarrow(true) {
    if (IsAscii(text)) {
        wide.assign(text.begin(), text.end());
        return;
    }
    // Not every byte sequence survives the trip through a multi-byte code page, so the bytes are kept too.
    wide = Widen(text, CP_ACP);
    narrow = std::string(text);
}

OString OString::FromUTF8(std::string_view bytes) {
    return FromCodePage(bytes, CP_UTF8);
}

OString OString::FromUTF8OrUTF16(std::string_view bytes) {
    const bool isBigEndian = bytes.starts_with("\xFE\xFF") || (bytes.size() > 1 && bytes[0] == '\0');
    const bool isLittleEndian = bytes.starts_with("\xFF\xFE") || (bytes.size() > 1 && bytes[1] == '\0');
    if (!isBigEndian && !isLittleEndian) {
        if (constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"; bytes.starts_with(kByteOrderMark))
            bytes.remove_prefix(kByteOrderMark.size());
        return FromUTF8(bytes);
    }
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]),
                   second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<wchar_t>(isBigEndian ? first << 8 | second : second << 8 | first);
    }
    if (text.starts_with(L'\xFEFF'))
        text.erase(0, 1);
    return OString(std::move(text));
}

OString OString::FromCodePage(std::string_view bytes, unsigned codePage) {
    return Widen(bytes, codePage);
}

OString OString::Hex(unsigned long long value, int digits) {
    return Format(L"%0*llX", digits, value);
}

OString OString::Format(const wchar_t* format, ...) {
    va_list arguments, again;
    va_start(arguments, format);
    va_copy(again, arguments);
    std::wstring text(std::max(_vscwprintf(format, arguments), 0), L'\0');
    _vsnwprintf(text.data(), text.size(), format, again);
    va_end(again);
    va_end(arguments);
    return text;
}

std::wstring_view OString::View() const {
    const std::wstring_view all = wide;
    return bufferOpen ? all.substr(0, all.find(L'\0')) : all;
}

const std::string& OString::Narrow() const {
    if (!narrow || bufferOpen)
        narrow = ToCodePage(CP_ACP);
    return *narrow;
}

std::string OString::ToUTF8() const {
    return ToCodePage(CP_UTF8);
}

std::string OString::ToCodePage(unsigned codePage) const {
    const int length = GetLength();
    std::string bytes(WideCharToMultiByte(codePage, 0, c_str(), length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(codePage, 0, c_str(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

OString& OString::SetUTF8() {
    return *this = OString(ToUTF8());
}

long OString::ToLong() const {
    return std::wcstol(c_str(), nullptr, 10);
}

double OString::ToDouble() const {
    return std::wcstod(c_str(), nullptr);
}

wchar_t OString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? wide[index] : L'\0';
}

void OString::SetAt(int index, wchar_t character) {
    if (index >= 0 && index < GetLength())
        Edit()[index] = character;
}

std::wstring& OString::Edit() {
    wide.resize(View().size());
    bufferOpen = false;
    narrow.reset();
    return wide;
}

wchar_t* OString::GetBuffer(int length) {
    Edit().resize(std::max(length, GetLength()) + size_t{1});
    isNarrow = false;
    bufferOpen = true;
    return wide.data();
}

void OString::ReleaseBuffer(int length) {
    if (length >= 0) {
        bufferOpen = false;
        wide.resize(Clamp(length, wide.size()));
    }
    Edit();
}

int OString::Compare(const OString& other) const {
    return std::clamp(View().compare(other.View()), -1, 1);
}

int OString::CompareNoCase(const OString& other) const {
    return CompareStringOrdinal(c_str(), GetLength(), other.c_str(), other.GetLength(), TRUE) - CSTR_EQUAL;
}

int OString::Find(const OString& text, int start) const {
    return ToIndex(View().find(text.View(), std::max(start, 0)));
}

int OString::Find(wchar_t character, int start) const {
    return ToIndex(View().find(character, std::max(start, 0)));
}

int OString::FindOneOf(const OString& characters, int start) const {
    return ToIndex(View().find_first_of(characters.View(), std::max(start, 0)));
}

int OString::ReverseFind(wchar_t character) const {
    return ToIndex(View().rfind(character));
}

OString OString::Right(int count) const {
    return Mid(GetLength() - static_cast<int>(Clamp(count, GetLength())));
}

OString OString::Mid(int start, int count) const {
    OString part(View().substr(Clamp(start, GetLength()), std::max(count, 0)));
    part.isNarrow = isNarrow;
    return part;
}

OString& OString::MakeUpper() {
    CharUpperBuffW(Edit().data(), GetLength());
    return *this;
}

OString& OString::MakeLower() {
    CharLowerBuffW(Edit().data(), GetLength());
    return *this;
}

OString& OString::TrimLeft(const OString& characters) {
    Edit().erase(0, View().find_first_not_of(characters.View()));
    return *this;
}

OString& OString::TrimRight(const OString& characters) {
    return Truncate(ToIndex(View().find_last_not_of(characters.View())) + 1);
}

OString& OString::Truncate(int length) {
    Edit().resize(Clamp(length, GetLength()));
    return *this;
}

OString& OString::PadLeft(int length, wchar_t fill) {
    Edit().insert(0, std::max(length, GetLength()) - GetLength(), fill);
    return *this;
}

OString& OString::PadRight(int length, wchar_t fill) {
    Edit().resize(std::max(length, GetLength()), fill);
    return *this;
}

OString& OString::Insert(int index, const OString& text) {
    Edit().insert(Clamp(index, GetLength()), text.View());
    isNarrow = isNarrow && text.isNarrow;
    return *this;
}

OString& OString::Delete(int index, int count) {
    Edit().erase(Clamp(index, GetLength()), std::max(count, 0));
    return *this;
}

int OString::Replace(const OString& from, const OString& to) {
    if (from.IsEmpty())
        return 0;
    OString result;
    int count = 0, done = 0;
    for (int at; (at = Find(from, done)) >= 0; done = at + from.GetLength(), ++count)
        result << Mid(done, at - done) << to;
    if (count > 0)
        *this = result << Mid(done);
    return count;
}

OString& OString::NextUnique(bool isTitle) {
    return *this = isTitle ? NextTitle(*this) : NextFileName(*this);
}

OString& OString::operator<<(const OString& text) {
    if (text.IsEmpty())
        return *this;
    const bool staysNarrow = (isNarrow || IsEmpty()) && text.isNarrow;
    std::optional<std::string> bytes;
    if (staysNarrow && (narrow || text.narrow)) {
        const std::string added = text.Narrow();
        Narrow();
        bytes = std::move(*narrow) + added;
    }
    Edit().append(text.View());
    narrow = std::move(bytes);
    isNarrow = staysNarrow;
    return *this;
}

OString& OString::operator<<(double number) {
    char digits[32];
    return *this << OString(std::string_view(digits, std::to_chars(digits, std::end(digits), number).ptr));
}

OString FormatHex(const void* bytes, int length) {
    OString text;
    for (int i = 0; i < std::abs(length); ++i)
        text << OString::Hex(static_cast<const unsigned char*>(bytes)[length < 0 ? -length - 1 - i : i], 2);
    return text;
}

void PrintTo(const OString& text, std::ostream* stream) {
    *stream << '"' << text.ToUTF8() << '"';
}
