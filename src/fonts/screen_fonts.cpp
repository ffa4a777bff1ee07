/*
 * Chooses screen fonts by running differently filtered enumerations of the installed fonts.
 * ScreenFontFor tries the given font, then the default one, then any scalable typeface with the
 * character set.
 */
#include "fonts/screen_fonts.h"

#include "core/fonts/char_sets.h"
#include "core/fonts/font_utility.h"

namespace {

void LimitTo(FontEnumerator& fonts, BYTE charSet) {
    fonts.SetDirectionFilter(FontEnumerator::kHorizontal);
    fonts.SetCharSets({charSet});
}

bool Exists(const ScreenFont& font, BYTE charSet) {
    // The enumerator's filters don't apply to FontExists, so a fresh one without settings is
    // enough here.
    const LOGFONTW logFont = MakeLogFont(font.face, font.style, charSet);
    return FontEnumerator().FontExists(&logFont);
}

}  // namespace

FontEnumerator::CharSets ScreenCharSets(int fontType) {
    FontEnumerator::CharSets excluded = {ARABIC_CHARSET, SYMBOL_CHARSET, OEM_CHARSET}, found;
    if (fontType == kBitmapFont)
        excluded.Add(VIETNAMESE_CHARSET);
    FontEnumerator fonts({}, FontEnumerator::kScalableOnly);
    fonts.SetDirectionFilter(FontEnumerator::kHorizontal);
    fonts.SetExcludedCharSets(excluded, false);
    fonts.GetCharSets(found);
    return found;
}

std::optional<ScreenFont> DefaultScreenFont(FontStyle style) {
    FontEnumerator fonts({}, FontEnumerator::kTrueTypeOnly);
    // The default must cover the character set of the system's ANSI code page, not that of a
    // particular printer font.
    LimitTo(fonts, LocaleUtility::CodePageToCharSet(GetACP()));
    if (fonts.FindFont(L"Arial", style))
        return ScreenFont{L"Arial", style};
    for (const OString& face : fonts.GetTypefaceNames()) {
        // The fallback is looked up and returned in normal weight and upright, whatever style was
        // asked for.
        if (fonts.FindFont(face, {}))
            return ScreenFont{face, {}};
    }
    return std::nullopt;
}

ScreenFont ScreenFontFor(BYTE charSet, const ScreenFont& font) {
    if (Exists(font, charSet))
        return font;
    // The default was chosen for the system's character set, so it still has to be checked for
    // this one.
    if (const auto usual = DefaultScreenFont(font.style); usual && Exists(*usual, charSet))
        return *usual;
    FontEnumerator fonts({}, FontEnumerator::kScalableOnly);
    LimitTo(fonts, charSet);
    for (const OString& face : fonts.GetTypefaceNames()) {
        // The typeface's first listed style is taken, so weight and italic can differ from those
        // requested.
        if (const FontEnumerations styles = fonts.GetTypefaceFonts(face); !styles.IsEmpty())
            return {face, FontStyle::Of(styles[0]->logFont)};
    }
    return font;
}
