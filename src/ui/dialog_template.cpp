#include "ui/dialog_template.h"

#include <cstring>
#include <string>
#include <string_view>

// A template is a run of 16-bit words, so it is handled here as text. Offsets count words.

namespace {

constexpr std::wstring_view kShellFont = L"MS Shell Dlg";
constexpr std::wstring_view kAnsiRichEdit = L"RichEdit20A";
constexpr std::wstring_view kUnicodeRichEdit = L"RichEdit20W";
constexpr wchar_t kOrdinalMark = 0xFFFF;
constexpr size_t kNone = std::wstring::npos;

struct Layout {
    size_t style;
    size_t header;
    size_t fontFields;
};
constexpr Layout kClassic{0, 9, 1};
constexpr Layout kExtended{6, 13, 3};

size_t AlignToDword(size_t offset) {
    return (offset + 1) & ~size_t{1};
}

size_t SkipText(const std::wstring& words, size_t offset) {
    const size_t end = words.find(L'\0', offset);
    return end == kNone ? kNone : end + 1;
}

size_t SkipTextOrOrdinal(const std::wstring& words, size_t offset) {
    return offset < words.size() && words[offset] == kOrdinalMark ? offset + 2 : SkipText(words, offset);
}

bool ReplaceFont(std::wstring& words) {
    const bool extended = words.size() >= 2 && words[0] == 1 && words[1] == kOrdinalMark;
    const Layout& layout = extended ? kExtended : kClassic;
    if (words.size() < layout.header || !(words[layout.style] & DS_SETFONT))
        return false;
    const size_t title = SkipTextOrOrdinal(words, SkipTextOrOrdinal(words, layout.header));
    const size_t font = SkipText(words, title);
    const size_t face = font + layout.fontFields;
    const size_t faceEnd = font == kNone ? kNone : SkipText(words, face);
    if (faceEnd == kNone)
        return false;

    const std::wstring items = words.substr(std::min(AlignToDword(faceEnd), words.size()));
    words.resize(face);
    if (extended)  // The italic flag and the character set share the last word.
        words.back() = MAKEWORD(LOBYTE(words.back()), DEFAULT_CHARSET);
    words += kShellFont;
    words.resize(AlignToDword(words.size() + 1));
    words += items;
    words.resize(AlignToDword(words.size()));
    return true;
}

void UseUnicodeRichEdit(std::wstring& words) {
    for (size_t i = 0; i + kAnsiRichEdit.size() < words.size(); ++i) {
        if (_wcsnicmp(&words[i], kAnsiRichEdit.data(), kAnsiRichEdit.size()) == 0)
            words.replace(i, kUnicodeRichEdit.size(), kUnicodeRichEdit);
    }
}

}  // namespace

std::vector<BYTE> FixDialogTemplate(std::span<const BYTE> original) {
    std::wstring words((original.size() + 1) / sizeof(wchar_t), L'\0');
    std::memcpy(words.data(), original.data(), original.size());
    if (!ReplaceFont(words))
        return {original.begin(), original.end()};
    UseUnicodeRichEdit(words);
    const auto* bytes = reinterpret_cast<const BYTE*>(words.data());
    return {bytes, bytes + words.size() * sizeof(wchar_t)};
}
