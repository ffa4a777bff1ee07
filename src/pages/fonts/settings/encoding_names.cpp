#include "pages/fonts/settings/encoding_names.h"

#include "core/printer/printer_model.h"
#include "frame/common_ids.h"
#include "frame/locale_ids.h"
#include "pages/fonts/settings/font_settings_ids.h"
#include "ui/locale.h"

#include <algorithm>

namespace {

struct Numbered {
    long number;
    int textId;
    const char* note = "";
};

constexpr Numbered kOemPages[] = {
    {437, IDS_CHARSET_WESTERN},
    {737, IDS_CHARSET_GREEK},
    {775, IDS_CHARSET_BALTIC},
    {850, IDS_CHARSET_WESTERN},
    {851, IDS_CHARSET_GREEK},
    {852, IDS_CHARSET_CENTRAL_EUROPEAN},
    {855, IDS_CHARSET_CYRILLIC},
    {857, IDS_CHARSET_TURKISH},
    {858, IDS_CHARSET_WESTERN},
    {860, IDS_ENCODING_PORTUGUESE},
    {861, IDS_ENCODING_ICELANDIC},
    {862, IDS_CHARSET_HEBREW},
    {863, IDS_ENCODING_CANADIAN_FRENCH},
    {864, IDS_CHARSET_ARABIC},
    {865, IDS_ENCODING_NORDIC},
    {866, IDS_LANGUAGE_RUS},
    {869, IDS_ENCODING_MODERN_GREEK},
    {874, IDS_CHARSET_THAI},
};

constexpr Numbered kAnsiPages[] = {
    {932, IDS_CHARSET_JAPANESE, ", ShiftJIS"},
    {936, IDS_CHARSET_SIMPLIFIED_CHINESE, ", GB2312"},
    {949, IDS_CHARSET_KOREAN},
    {950, IDS_CHARSET_TRADITIONAL_CHINESE, ", Big5"},
    {1250, IDS_CHARSET_CENTRAL_EUROPEAN},
    {1251, IDS_CHARSET_CYRILLIC},
    {1252, IDS_CHARSET_WESTERN},
    {1253, IDS_CHARSET_GREEK},
    {1254, IDS_CHARSET_TURKISH},
    {1255, IDS_CHARSET_HEBREW},
    {1256, IDS_CHARSET_ARABIC},
    {1257, IDS_CHARSET_BALTIC},
    {1258, IDS_CHARSET_VIETNAMESE},
    {54936, IDS_ENCODING_CHINESE, ", GB18030"},
};

constexpr Numbered kIso8859[] = {
    {1, IDS_CHARSET_WESTERN},
    {2, IDS_ENCODING_EAST_EUROPEAN},
    {3, IDS_ENCODING_SOUTH_EUROPEAN},
    {4, IDS_ENCODING_NORTH_EUROPEAN},
    {5, IDS_CHARSET_CYRILLIC},
    {6, IDS_ENCODING_ARABIC},
    {7, IDS_LANGUAGE_ELL},
    {8, IDS_ENCODING_HEBREW},
    {9, IDS_LANGUAGE_TRK},
    {10, IDS_ENCODING_NORDIC},
    {11, IDS_LANGUAGE_THA},
    {13, IDS_CHARSET_BALTIC},
    {14, IDS_ENCODING_CELTIC},
    {15, IDS_CHARSET_WESTERN},
};

constexpr Numbered kIso646[] = {
    {4, IDS_ENCODING_UNITED_KINGDOM}, {6, IDS_ENCODING_UNITED_STATES}, {11, IDS_LANGUAGE_SVE}, {15, IDS_LANGUAGE_ITA},
    {17, IDS_LANGUAGE_ESP},           {21, IDS_LANGUAGE_DEU},          {60, IDS_LANGUAGE_NOR}, {69, IDS_LANGUAGE_FRA},
};

// Keys that are a prefix and a number.
constexpr struct {
    const char* prefix;
    const char* kind;
    std::span<const Numbered> members;
} kFamilies[] = {
    {"", "OEM", kOemPages}, {"", "ANSI", kAnsiPages}, {"ISO-8859-", "ISO", kIso8859}, {"ISO-", "7-bit", kIso646}};

// The English words with which a model's descriptions may begin.
constexpr std::pair<const char*, int> kLanguageWords[] = {
    {"Arabic", IDS_CHARSET_ARABIC},
    {"Cyrillic", IDS_CHARSET_CYRILLIC},
    {"Czech", IDS_LANGUAGE_CSY},
    {"Danish", IDS_LANGUAGE_DAN},
    {"Dutch", IDS_LANGUAGE_NLD},
    {"English", IDS_LANGUAGE_ENU},
    {"Estonian", IDS_ENCODING_ESTONIAN},
    {"Finish", IDS_LANGUAGE_FIN},
    {"French", IDS_LANGUAGE_FRA},
    {"German", IDS_LANGUAGE_DEU},
    {"Greek", IDS_CHARSET_GREEK},
    {"Hebrew", IDS_CHARSET_HEBREW},
    {"Hungarian", IDS_LANGUAGE_HUN},
    {"Italian", IDS_LANGUAGE_ITA},
    {"Japanese", IDS_LANGUAGE_JPN},
    {"Korean", IDS_LANGUAGE_KOR},
    {"Norwegian", IDS_LANGUAGE_NOR},
    {"Polish", IDS_LANGUAGE_PLK},
    {"Simplified Chinese", IDS_CHARSET_SIMPLIFIED_CHINESE},
    {"Spanish", IDS_LANGUAGE_ESP},
    {"Swedish", IDS_LANGUAGE_SVE},
    {"Thai", IDS_LANGUAGE_THA},
    {"Traditional Chinese", IDS_CHARSET_TRADITIONAL_CHINESE},
    {"Turkish", IDS_CHARSET_TURKISH},
    {"Western", IDS_CHARSET_WESTERN},
};

OString Translated(const OString& description, ULocale& locale) {
    for (const auto& [word, textId] : kLanguageWords) {
        if ((description + L' ').StartsWithNoCase(OString(word) + L' '))
            return locale.GetString(textId) + description.Mid(OString(word).GetLength());
    }
    return description;
}

}  // namespace

OString GetEncodingDisplayName(const OString& key, ULocale& locale, const PrinterModel& model) {
    for (const auto& family : kFamilies) {
        const OString number = key.Mid(OString(family.prefix).GetLength());
        if (!key.StartsWithNoCase(family.prefix) || !OStringUtility::IsAllDigits(number))
            continue;
        const auto member = std::ranges::find(family.members, number.ToLong(), &Numbered::number);
        if (member != family.members.end())
            return locale.GetString(member->textId) + " (" + family.kind + member->note + ')';
    }
    if (key.EqualsNoCase(L"UTF-8") || key.EqualsNoCase(L"UTF-16"))
        return OString(key).MakeUpper() + L" (Unicode)";
    if (key.EqualsNoCase(L"JIS"))
        return locale.GetString(IDS_LANGUAGE_JPN) + L" (JIS)";
    return Translated(model.GetEncodingDescription(key), locale);
}
