#include "core/base/base64.h"
#include "printticket/xml/xml_string.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cwchar>

namespace Corvane::PrintTicketLib {
namespace {

constexpr size_t kFormatCapacity = 4096;
constexpr int kBitsPerDigit = 4;
constexpr size_t kBase64Group = 4;
constexpr size_t kBytesPerGroup = 3;

template <typename Number>
XmlString ToHex(Number value) {
    std::wstring digits(sizeof value * 2, L'0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value >>= kBitsPerDigit)
        *digit = L"0123456789ABCDEF"[value & 0xF];
    return digits;
}

unsigned DigitValue(wchar_t digit) {
    return digit >= L'0' && digit <= L'9' ? digit - L'0' : (digit & 0xF) + 9;
}

// Reads the digits that are there when the text is short.
template <typename Number>
Number FromHexDigits(const XmlString& text, size_t position) {
    unsigned value = 0;
    for (const wchar_t digit : text.View().substr(std::min(position, text.GetLength()), sizeof(Number) * 2))
        value = (value << kBitsPerDigit) + DigitValue(digit);
    return static_cast<Number>(value);
}

// Ticket text may be wrapped, padded or cut anywhere, so whatever is not of the alphabet is passed over.
ByteVector DecodeLeniently(std::string_view base64) {
    std::string clean(base64.substr(0, base64.find('\0')));
    std::erase_if(
        clean, [](unsigned char unit) { return !(unit < 0x80 && std::isalnum(unit)) && unit != '+' && unit != '/'; });
    if (clean.size() % kBase64Group == 1)
        clean.pop_back();
    clean.append((kBase64Group - clean.size() % kBase64Group) % kBase64Group, '=');
    return Base64::Decode(clean).value_or(ByteVector());
}

}  // namespace

XmlString XmlString::FromBYTE(uint8_t value) {
    return ToHex(value);
}

XmlString XmlString::FromWORD(uint16_t value) {
    return ToHex(value);
}

XmlString XmlString::FromDWORD(uint32_t value) {
    return ToHex(value);
}

XmlString XmlString::FromHex(const void* bytes, int count) {
    XmlString digits;
    for (const uint8_t byte : AsBytes(bytes, std::max(count, 0)))
        digits += FromBYTE(byte);
    return digits;
}

uint8_t XmlString::ToBYTE(const XmlString& digits, size_t position) {
    return FromHexDigits<uint8_t>(digits, position);
}

uint16_t XmlString::ToWORD(const XmlString& digits, size_t position) {
    return FromHexDigits<uint16_t>(digits, position);
}

uint32_t XmlString::ToDWORD(const XmlString& digits, size_t position) {
    return FromHexDigits<uint32_t>(digits, position);
}

uint8_t XmlString::HexToBYTE(char high, char low) {
    return static_cast<uint8_t>((DigitValue(high) << kBitsPerDigit) + DigitValue(low));
}

void XmlString::ToBase64(const void* bytes, size_t count) {
    *this = XmlString(Base64::Encode(AsBytes(bytes, count)));
}

void XmlString::ToBase64() {
    const std::string utf8 = CreateNarrowStringCopy();
    ToBase64(utf8.data(), utf8.size());
}

void XmlString::DecodeFromBase64(void* buffer, size_t size) const {
    const ByteVector bytes = DecodeLeniently(CreateNarrowStringCopy());
    const size_t fitting = bytes.size() <= size ? bytes.size() : size - size % kBytesPerGroup;
    std::copy_n(bytes.begin(), fitting, static_cast<uint8_t*>(buffer));
}

void XmlString::FromBase64(const void* base64, size_t count) {
    const ByteVector bytes = DecodeLeniently(AsText(AsBytes(base64, count)));
    const std::string_view ansi = AsText(bytes);
    constexpr unsigned kAnsiCodePage = 0;
    Buffer().assign(OString::FromCodePage(ansi.substr(0, ansi.find('\0')), kAnsiCodePage).View());
}

void XmlString::FromBase64(const XmlString& base64) {
    const std::string utf8 = base64.CreateNarrowStringCopy();
    FromBase64(utf8.data(), utf8.size());
}

void XmlString::CreateWideUTF8() {
    *this = XmlString(GetNarrowString());
}

bool XmlString::Format(const wchar_t* format, ...) {
    std::wstring buffer(std::max(kFormatCapacity, GetLength()) - 1, L'\0');
    va_list arguments;
    va_start(arguments, format);
    const int length = _vsnwprintf(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    Buffer().assign(buffer.c_str());
    narrow.reset();
    return length >= 0;
}

}  // namespace Corvane::PrintTicketLib
