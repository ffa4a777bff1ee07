#include "printticket/xml/utf8.h"

#include "core/base/win32.h"

#include <algorithm>
#include <type_traits>

namespace Corvane::PrintTicketLib {
namespace {

// Nearly all Print Schema text is short and ASCII, which is not worth two calls into the system: the units are copied
// as they come, in the one pass that finds the first that isn't, and only the rest goes to the system.
template <typename From, typename To>
size_t CopyAscii(std::basic_string_view<From> text, To* out) {
    size_t count = 0;
    for (; count < text.size(); ++count) {
        const auto unit = static_cast<std::make_unsigned_t<From>>(text[count]);
        if (unit >= 0x80)
            break;
        out[count] = static_cast<To>(unit);
    }
    return count;
}

}  // namespace

std::wstring DecodeUtf8(std::string_view utf8) {
    std::wstring wide;
    AssignUtf8(wide, utf8);
    return wide;
}

void AssignUtf8(std::wstring& wide, std::string_view utf8) {
    // Sizing the string to the text assigns it in place: assigning the range would build a temporary string first.
    wide.resize(utf8.size());
    const size_t ascii = CopyAscii(utf8, wide.data());
    if (ascii == utf8.size())
        return;
    // A unit below 0x80 is a whole character in both encodings, so the text may be split before any other.
    const std::string_view rest = utf8.substr(ascii);
    const int size = static_cast<int>(rest.size());
    wide.resize(ascii + MultiByteToWideChar(CP_UTF8, 0, rest.data(), size, nullptr, 0));
    MultiByteToWideChar(CP_UTF8, 0, rest.data(), size, wide.data() + ascii, static_cast<int>(wide.size() - ascii));
}

void AppendUtf8(std::string& utf8, std::wstring_view wide) {
    const size_t start = utf8.size();
    utf8.resize(start + wide.size());
    const size_t ascii = CopyAscii(wide, utf8.data() + start);
    if (ascii == wide.size())
        return;
    const std::wstring_view rest = wide.substr(ascii);
    const int length = static_cast<int>(rest.size());
    const int size = WideCharToMultiByte(CP_UTF8, 0, rest.data(), length, nullptr, 0, nullptr, nullptr);
    utf8.resize(start + ascii + size);
    WideCharToMultiByte(CP_UTF8, 0, rest.data(), length, utf8.data() + start + ascii, size, nullptr, nullptr);
}

}  // namespace Corvane::PrintTicketLib
