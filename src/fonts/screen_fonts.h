#pragma once

// Choosing the Windows font in which applications show a printer's font.

#include "configbase_api.h"
#include "fonts/font_enumerator.h"

struct ScreenFont {
    OString face;
    FontStyle style;
};

// The character sets in which Windows can show a printer font of the type.
CONFIGBASE_API FontEnumerator::CharSets ScreenCharSets(int fontType);
// Arial in the style, or else the first regular TrueType font.
CONFIGBASE_API std::optional<ScreenFont> DefaultScreenFont(FontStyle style);
// The font itself when it has the character set, or when no other has.
CONFIGBASE_API ScreenFont ScreenFontFor(BYTE charSet, const ScreenFont& font);
