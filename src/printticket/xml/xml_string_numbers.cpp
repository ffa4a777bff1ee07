#include "printticket/xml/user_locale.h"
#include "printticket/xml/xml_string.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Corvane::PrintTicketLib {
namespace {

constexpr int kDefaultDecimals = 2;
constexpr int kMostDecimals = 100;
constexpr size_t kGroupSize = 3;
constexpr wchar_t kDigits[] = L"0123456789";

// A shade above one half, so that 1.005, which is stored just below itself, rounds up too.
constexpr double kRoundingHalf = 0.50000000000001;

std::wstring FixedNotation(double value, int decimals) {
    char digits[std::numeric_limits<double>::max_exponent10 + kMostDecimals + 4];
    const auto written = std::to_chars(digits, std::end(digits), value, std::chars_format::fixed, decimals);
    return std::wstring(digits, written.ptr);
}

// Sizes are given from the right, as in "3;2;0", where a last size of 0 repeats the one before it.
void InsertGroupSeparators(std::wstring& digits, const XmlString& grouping, std::wstring_view separator) {
    const std::vector<XmlString> sizes = grouping.Explode(L";");
    size_t position = digits.size();
    size_t size = 0;
    for (auto next = sizes.begin(); next != sizes.end();) {
        if (const int given = next->GetAsInt(); given > 0) {
            size = given;
            ++next;
        }
        if (size == 0 || position <= size)
            return;
        position -= size;
        digits.insert(position, separator);
    }
}

std::wstring Localize(const std::wstring& number) {
    const size_t first = number.find_first_of(kDigits);
    if (first == std::wstring::npos)
        return number;
    const size_t point = number.find(L'.');
    std::wstring whole = number.substr(first, point - first);
    InsertGroupSeparators(whole, QueryUserLocale(LOCALE_SGROUPING, L"3;0"), QueryUserLocale(LOCALE_STHOUSAND, L","));
    whole.insert(0, number, 0, first);
    return point == std::wstring::npos ? whole
                                       : whole + QueryUserLocale(LOCALE_SDECIMAL, L".") + number.substr(point + 1);
}

// A separator counts only before a whole group, so that a mistyped "0,5" is not taken for five.
bool StartsDigitGroup(std::wstring_view text, std::wstring_view separator) {
    if (separator.empty() || !text.starts_with(separator))
        return false;
    text.remove_prefix(separator.size());
    const size_t digits = std::min(text.find_first_not_of(kDigits), text.size());
    return digits == kGroupSize || (digits == kGroupSize - 1 && text.substr(digits).starts_with(separator));
}

// Rewrites the start of a text in the user's notation into the classic one.
XmlString Delocalize(std::wstring_view text) {
    const std::wstring decimal = QueryUserLocale(LOCALE_SDECIMAL, L".");
    const std::wstring separator = QueryUserLocale(LOCALE_STHOUSAND, L",");
    std::wstring number;
    bool inFraction = false;
    while (!text.empty()) {
        if (!inFraction && !decimal.empty() && text.starts_with(decimal)) {
            number += L'.';
            inFraction = true;
            text.remove_prefix(decimal.size());
        } else if (!inFraction && StartsDigitGroup(text, separator)) {
            text.remove_prefix(separator.size());
        } else if (text.front() == L'.') {
            break;
        } else {
            number += text.front();
            text.remove_prefix(1);
        }
    }
    return number;
}

}  // namespace

XmlString::XmlString(int value) {
    SetInt(value);
}

XmlString::XmlString(long long value) {
    SetInt64(value);
}

XmlString::XmlString(const void* pointer) {
    SetInt64(reinterpret_cast<intptr_t>(pointer));
}

XmlString::XmlString(bool value) {
    SetBool(value);
}

XmlString::XmlString(double value, int precision, bool localized) {
    SetDouble(value, precision, localized);
}

XmlString& XmlString::operator=(int value) {
    SetInt(value);
    return *this;
}

XmlString& XmlString::operator=(double value) {
    SetDouble(value, kDefaultDecimals);
    return *this;
}

XmlString& XmlString::operator<<(double value) {
    return *this << XmlString(value, kDefaultDecimals);
}

void XmlString::SetInt(int value) {
    SetInt64(value);
}

void XmlString::SetInt64(long long value) {
    char digits[std::numeric_limits<long long>::digits10 + 2];
    Buffer().assign(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

void XmlString::SetBool(bool value) {
    Buffer() = value ? std::wstring_view(L"true") : std::wstring_view(L"false");
}

void XmlString::SetDouble(double value, int precision, bool localized) {
    const int decimals = std::clamp(precision, 0, kMostDecimals);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::floor(value * scale + kRoundingHalf) / scale;
    const std::wstring number = FixedNotation(std::isfinite(rounded) ? rounded : value, decimals);
    Buffer() = localized ? Localize(number) : number;
}

int XmlString::GetAsInt() const {
    const long long value = std::strtoll(CreateNarrowStringCopy().c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

long long XmlString::GetAsInt64() const {
    return static_cast<long long>(std::strtoull(CreateNarrowStringCopy().c_str(), nullptr, 10));
}

void* XmlString::GetAsPointer() const {
    return reinterpret_cast<void*>(GetAsInt64());
}

double XmlString::GetAsDouble(bool localized) const {
    const std::string number = (localized ? Delocalize(View()) : *this).CreateNarrowStringCopy();
    size_t start = std::min(number.find_first_not_of(" \t\n\v\f\r"), number.size());
    if (number[start] == '+')
        ++start;
    double value = 0;
    std::from_chars(number.data() + start, number.data() + number.size(), value);
    return std::isfinite(value) ? value : 0;  // "inf" and "nan" are words here
}

bool XmlString::GetAsBool() const {
    return !IsEmpty() && !IsEqualTo_NoCase(L"false") && !IsEqualTo(L"0");
}

XmlString XmlString::CreateLocalizedDouble(double value, int decimals, bool leadingZero, const XmlString& decimalSymbol,
                                           const XmlString& groupSeparator, bool useGrouping, bool trimZeros) {
    decimals = std::clamp(decimals, 0, kMostDecimals);
    const double scale = std::pow(10.0, decimals);
    double integer = 0;
    double fraction = std::round(std::modf(std::abs(value), &integer) * scale);
    if (fraction >= scale) {
        integer += 1;
        fraction = 0;
    }

    std::wstring fractionDigits = decimals > 0 ? FixedNotation(fraction, 0) : std::wstring();
    fractionDigits.insert(0, decimals - std::min<size_t>(decimals, fractionDigits.size()), L'0');
    if (trimZeros)
        fractionDigits.erase(fractionDigits.find_last_not_of(L'0') + 1);

    std::wstring result =
        integer != 0 || leadingZero || fractionDigits.empty() ? FixedNotation(integer, 0) : std::wstring();
    if (useGrouping)
        InsertGroupSeparators(result, L"3;0", groupSeparator.View());
    if (!fractionDigits.empty())
        result.append(decimalSymbol.View()).append(fractionDigits);
    return value < 0 ? L'-' + result : result;
}

}  // namespace Corvane::PrintTicketLib
