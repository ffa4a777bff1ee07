/*
 * Asks GDI about the font that is selected into a memory device context. SetFont has to come
 * first, since CharacterExists and GetFileSize read whatever font the context holds;
 * GetFirstValidCharacterSet needs only a LOGFONTW.
 */
#include "core/fonts/true_type_parser.h"

#include <optional>

void TrueTypeParser::SetFont(const LOGFONTW& logFont) {
    UniqueFont created(CreateFontIndirectW(&logFont));
    // Selected before the old font is released, because a GDI font must not be deleted while a
    // context holds it.
    SelectObject(context.get(), created.get());
    font = std::move(created);
}

bool TrueTypeParser::CharacterExists(wchar_t character) const {
    constexpr WORD kNoGlyph = 0xFFFF;
    WORD glyph = kNoGlyph;
    // Without the flag, a missing character would get the font's default glyph and seem to exist.
    return GetGlyphIndicesW(context.get(), &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
           glyph != kNoGlyph;
}

unsigned long TrueTypeParser::GetFileSize() const {
    const DWORD size = GetFontData(context.get(), 0, 0, nullptr, 0);
    return size == GDI_ERROR ? 0 : size;
}

uint8_t TrueTypeParser::GetFirstValidCharacterSet(const LOGFONTW& logFont) {
    const auto note = [](const LOGFONTW* found, const TEXTMETRICW*, DWORD, LPARAM parameter) -> int {
        auto& charSet = *reinterpret_cast<std::optional<uint8_t>*>(parameter);
        if (!charSet || found->lfCharSet == ANSI_CHARSET)
            charSet = found->lfCharSet;
        // Zero stops the enumeration once ANSI is found. If 204, 238 and 0 are reported, 204 is
        // kept until 0 replaces it.
        return charSet != ANSI_CHARSET;
    };
    LOGFONTW pattern = logFont;
    pattern.lfCharSet = DEFAULT_CHARSET;
    std::optional<uint8_t> charSet;
    EnumFontFamiliesExW(WindowDC().get(), &pattern, note, reinterpret_cast<LPARAM>(&charSet), 0);
    return charSet.value_or(DEFAULT_CHARSET);
}
