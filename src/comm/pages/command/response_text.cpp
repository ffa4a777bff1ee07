#include "comm/pages/command/response_text.h"

#include <algorithm>
#include <bit>

#include "core/base/win32.h"

namespace {

constexpr wchar_t kBullet = L'\x2022';
constexpr int kDumpWidth = 10;
constexpr int kDumpColumnWidth = 3;

bool IsLayout(unsigned code) {
    return code == '\t' || code == '\n' || code == '\r';
}

wchar_t Printable(uint8_t byte) {
    return byte < 0x20 || (byte >= 0x80 && byte < 0xA0) ? kBullet : byte;
}

wchar_t PrintableOrLayout(uint8_t byte) {
    return IsLayout(byte) ? byte : Printable(byte);
}

OString AsLatin1(ByteSpan bytes) {
    std::wstring text;
    std::ranges::transform(bytes, std::back_inserter(text), PrintableOrLayout);
    return text;
}

OString AsUtf8(ByteSpan bytes) {
    std::wstring text;
    while (!bytes.empty()) {
        // A lead byte has as many high bits set as its sequence has bytes.
        const int length = static_cast<int>(std::min<size_t>(std::countl_one(bytes[0]), bytes.size()));
        wchar_t units[2];
        const int count = length > 1 ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, AsText(bytes).data(), length,
                                                           units, std::size(units))
                                     : 0;
        if (count > 0)
            text.append(units, count);
        else
            text += length == 0 ? PrintableOrLayout(bytes[0]) : kBullet;
        bytes = bytes.subspan(count > 0 ? length : 1);
    }
    return text;
}

OString AsDump(ByteSpan bytes) {
    OString text;
    for (size_t start = 0; start < bytes.size(); start += kDumpWidth) {
        OString numbers, characters;
        for (const uint8_t byte : bytes.subspan(start, std::min<size_t>(kDumpWidth, bytes.size() - start))) {
            numbers << OString::Hex(byte, 2) << ' ';
            characters << Printable(byte);
        }
        text << (start > 0 ? "\n" : "") << numbers.PadRight(kDumpWidth * kDumpColumnWidth + 1)
             << characters.PadRight(kDumpWidth);
    }
    return text;
}

}  // namespace

OString FormatResponse(ByteSpan bytes, ResponseView view) {
    return view == ResponseView::Dump ? AsDump(bytes) : view == ResponseView::Utf8 ? AsUtf8(bytes) : AsLatin1(bytes);
}
