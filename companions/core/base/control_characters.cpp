/*
 * Turns text with escape sequences into printer bytes. InterpretFunctionCharacters looks for the
 * escape character and gives what follows it to ReadSequence, whose first character decides the
 * form. The answer is the bytes and the number of characters used up, or nothing if the sequence
 * has no meaning.
 */
#include "core/base/control_characters.h"

#include <cwctype>

namespace {

constexpr const char* kNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                  "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                  "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
constexpr int kDelete = 0x7F;

struct Sequence {
    std::string bytes;
    int length;  // of what follows the escape character
};

std::optional<Sequence> NamedCharacter(const OString& rest) {
    const int end = rest.Find(L'>');
    const OString name = rest.Mid(1, end - 1);
    // An empty name has to be refused, since ToName is also empty for codes 32 to 126 and would
    // match the first of them.
    for (int code = 0; !name.IsEmpty() && code <= kDelete; ++code) {
        if (name.EqualsNoCase(ControlCharacters::ToName(code)))
            return Sequence{{static_cast<char>(code)}, end + 1};
    }
    return std::nullopt;
}

std::optional<Sequence> HexadecimalByte(const OString& rest) {
    // The second digit is looked at only if the first is one, so a text that ends early isn't read
    // past its terminator.
    if (!std::iswxdigit(rest[1]) || !std::iswxdigit(rest[2]))
        return std::nullopt;
    return Sequence{{static_cast<char>(std::wcstol(rest.Mid(1, 2), nullptr, 16))}, 3};
}

std::optional<Sequence> ReadSequence(const OString& rest) {
    switch (rest[0]) {
    case L'\0':
        return std::nullopt;
    case L'<':
        return NamedCharacter(rest);
    case L'#':
        return HexadecimalByte(rest);
    default:
        return Sequence{rest.Left(1).Narrow(), 1};
    }
}

}  // namespace

OString ControlCharacters::ToName(int code) {
    return code == kDelete ? "DEL" : code >= 0 && code < std::ssize(kNames) ? kNames[code] : "";
}

void ControlCharacters::InterpretFunctionCharacters(const OString& text, OTypedArray<char>& bytes, wchar_t escape) {
    std::string result;
    int done = 0;
    for (int at = 0; escape && (at = text.Find(escape, at)) >= 0;) {
        const auto sequence = ReadSequence(text.Mid(at + 1));
        if (!sequence) {
            // `done` stays behind, so the escape character is copied later as plain text.
            ++at;
            continue;
        }
        result += text.Mid(done, at - done).Narrow() + sequence->bytes;
        // In "A\#1BB" the escape is at 1 and its sequence has length 3, so both go on to 5, the
        // last "B".
        done = at += 1 + sequence->length;
    }
    result += text.Mid(done).Narrow();
    bytes.SetSize(static_cast<int>(result.size()));
    std::ranges::copy(result, bytes.begin());
}
