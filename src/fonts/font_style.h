/*
 * Describes a font by weight and italic, ordered by weight first, and converts that to and from a
 * LOGFONTW or a single packed number.
 */
#pragma once

#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <compare>

struct FontStyle {
    int weight = FW_NORMAL;
    bool italic = false;

    static FontStyle Of(const LOGFONTW& font) { return {font.lfWeight, font.lfItalic != 0}; }
    // As one number, for the items of a list. 0 is "no style".
    static FontStyle Unpack(unsigned long word) { return {HIWORD(word), LOWORD(word) != 0}; }
    // Italic takes the low word and the weight the high one, so 700 italic packs to 0x02BC0001.
    unsigned long Pack() const { return MAKELONG(italic, weight); }

    auto operator<=>(const FontStyle&) const = default;
};

inline LOGFONTW MakeLogFont(const OString& face, FontStyle style, BYTE charSet, long height = 0) {
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = style.weight;
    font.lfItalic = style.italic;
    font.lfCharSet = charSet;
    // At most 31 characters are copied, and the zeroed structure supplies the terminator.
    face.View().copy(font.lfFaceName, LF_FACESIZE - 1);
    return font;
}
