#include "printticket/xml/utf8.h"

#include "core/base/win32.h"

#include <algorithm>
#include <type_traits>

namespace Corvane::PrintTicketLib {
namespace {

// Nearly all Print Schema text is short and ASCII, which is not worth two calls into the system.
template <typename Unit>
bool IsAscii(std::basic_string_view<Unit> text) {
    return std::ranges::all_of(text, [](Unit unit) { return static_cast<std::make_unsigned_t<Unit>>(unit) < 0x80; });
}

}  // namespace

std::wstring DecodeUtf8(std::string_view utf8) {
    std::wstring wide;
    AssignUtf8(wide, utf8);
    return wide;
}

void AssignUtf8(std::wstring& wide, std::string_view utf8) {
    if (IsAscii(utf8)) {
        // Assigning the range itself would build a temporary string of it first.
        wide.resize(utf8.size());
        std::ranges::copy(utf8, wide.begin());
        return;
    }
    const int size = static_cast<int>(utf8.size());
    wide.assign(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
}

void AppendUtf8(std::string& utf8, std::wstring_view wide) {
    const size_t start = utf8.size();
    if (IsAscii(wide)) {
        utf8.resize(start + wide.size());
        std::ranges::transform(wide, utf8.data() + start, [](wchar_t unit) { return static_cast<char>(unit); });
        return;
    }
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    utf8.resize(start + size);
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data() + start, size, nullptr, nullptr);
}

}  // namespace Corvane::PrintTicketLib
