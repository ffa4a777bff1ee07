/*
 * Translates between code pages and Windows character sets by searching two fixed tables, one for
 * Windows code pages and one for OEM ones. The tables stay apart because both hold pages for the
 * same character set, and the way back uses only the Windows table.
 */
#include "core/fonts/char_sets.h"

#include "core/base/win32.h"

#include <algorithm>
#include <span>

namespace {

struct Row {
    unsigned codePage;
    uint8_t charSet;
};

// Each character set appears once here, so CharSetToCodePage has a single answer. The OEM table
// has two pages each for Greek and Russian.
constexpr Row kWindowsPages[] = {
    {2, SYMBOL_CHARSET},    {874, THAI_CHARSET},        {932, SHIFTJIS_CHARSET},    {936, GB2312_CHARSET},
    {949, HANGUL_CHARSET},  {950, CHINESEBIG5_CHARSET}, {1250, EASTEUROPE_CHARSET}, {1251, RUSSIAN_CHARSET},
    {1252, ANSI_CHARSET},   {1253, GREEK_CHARSET},      {1254, TURKISH_CHARSET},    {1255, HEBREW_CHARSET},
    {1256, ARABIC_CHARSET}, {1257, BALTIC_CHARSET},     {1258, VIETNAMESE_CHARSET}, {1361, JOHAB_CHARSET},
};

constexpr Row kOemPages[] = {
    {737, GREEK_CHARSET},      {775, BALTIC_CHARSET},  {850, ANSI_CHARSET},
    {852, EASTEUROPE_CHARSET}, {855, RUSSIAN_CHARSET}, {857, TURKISH_CHARSET},
    {862, HEBREW_CHARSET},     {866, RUSSIAN_CHARSET}, {869, GREEK_CHARSET},
};

uint8_t CharSetIn(std::span<const Row> rows, unsigned codePage, uint8_t fallback) {
    const auto row = std::ranges::find(rows, codePage, &Row::codePage);
    return row == rows.end() ? fallback : row->charSet;
}

}  // namespace

uint8_t LocaleUtility::CodePageToCharSet(unsigned codePage) {
    // Page 1252 gives ANSI_CHARSET, but the OEM page 850 isn't in this table and gives
    // kUnknownCharSet.
    return CharSetIn(kWindowsPages, codePage, kUnknownCharSet);
}

uint8_t LocaleUtility::OEMCodePageToCharSet(unsigned codePage) {
    return CharSetIn(kOemPages, codePage, kUnknownCharSet);
}

unsigned LocaleUtility::CharSetToCodePage(unsigned charSet) {
    const auto row = std::ranges::find(kWindowsPages, charSet, &Row::charSet);
    // A character set without a row falls back to the system's ANSI code page.
    return row == std::end(kWindowsPages) ? GetACP() : row->codePage;
}

bool LocaleUtility::IsMultiByteCodePage(unsigned codePage) {
    CPINFO info{};
    // A page that isn't installed counts as single-byte. Page 932 has characters of up to 2 bytes
    // and gives true; 1252 has 1 and gives false.
    return IsValidCodePage(codePage) && GetCPInfo(codePage, &info) && info.MaxCharSize > 1;
}
