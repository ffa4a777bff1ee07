/*
 * Turns the fonts of the tab into words: a short row for the list and a longer block of labelled
 * lines for one font. MakeRow first finds the kind of a font and then uses it to choose the name,
 * type and details. DescribeFont goes by the pointer type instead and hands the font to the
 * matching Describe overload, which adds its lines to a shared DetailLines. Rows keep only a
 * pointer to their font, so they can be described only while that font exists.
 */
#include "pages/fonts/tab/font_display.h"

#include "core/fonts/alias_font.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/fonts/data_font_mag_stripe.h"
#include "core/fonts/data_font_rfid.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "core/printer/prtstream.h"
#include "fonts/device_fonts.h"
#include "frame/common_ids.h"
#include "frame/prtlocale.h"
#include "pages/fonts/data/data_font_ids.h"
#include "pages/fonts/data/symbology_ids.h"
#include "pages/fonts/font_dialog_parts.h"
#include "pages/fonts/font_numbers.h"
#include "pages/fonts/tab/fonts_tab_ids.h"

namespace {

using FontUtility::ScaleFactorToPercentage;

// The text that goes with a value, where 0 stands for none.
OString TextOf(const UDialog& dialog, int value, std::initializer_list<int> textIds, int otherId = 0) {
    // The value is an index into the list, so the list has to follow the numbering of the values.
    // A 0 inside the list gives an empty string, while a value outside it gives otherId: with two
    // entries, 1 takes the second and 2 or -1 takes otherId.
    const int id = value >= 0 && value < std::ssize(textIds) ? textIds.begin()[value] : otherId;
    return id != 0 ? dialog.GetString(id) : OString();
}

OString FormatName(const UDialog& dialog, bool isBitmap) {
    return dialog.GetString(isBitmap ? IDS_FONT_BITMAP : IDS_FONT_SCALABLE);
}

OString SymbologyName(const UDialog& dialog, const DataFont& font) {
    // The cast is unchecked, so callers must pass a bar code font. The string IDs have to run on
    // from IDS_SYMBOLOGY in the order of the symbology numbers, since the name is found by
    // addition.
    const int symbology = static_cast<const DataFont_BarCode&>(font).get_symbology();
    return dialog.GetString(symbology >= 0 && symbology < kSymbologyCount ? IDS_SYMBOLOGY + symbology : IDS_UNKNOWN);
}

}  // namespace

// The kind is finer than the pointer type: AliasFont covers two kinds and DataFont three. A data
// font that is neither RFID nor magnetic stripe counts as a bar code. Alias and data fonts are
// dereferenced here, so the pointer must not be null.
FontDisplay::Kind FontDisplay::KindOf(ListedFont font) {
    if (const auto* alias = std::get_if<AliasFont*>(&font))
        return (*alias)->Type == AliasFont::kSubstitution ? kSubstitution : kAlias;
    if (const auto* data = std::get_if<DataFont*>(&font))
        return (*data)->GetKind() == DataFont::kRfid        ? kRfid
               : (*data)->GetKind() == DataFont::kMagStripe ? kMagStripe
                                                            : kBarCode;
    if (std::holds_alternative<DownloadedFont*>(font))
        return kDownloaded;
    return std::holds_alternative<OptionalFontInfo*>(font) ? kOptional : kResident;
}

FontDisplay FontTexts::MakeRow(ListedFont font) {
    // The kind and the font have to be in the row before the texts are made, because the functions
    // below read both from it.
    FontDisplay row{FontDisplay::KindOf(font), font, {}, {}, {}};
    row.name = GetItemName(row);
    row.type = GetItemType(row.kind);
    row.details = GetItemDetails(row);
    return row;
}

OString FontTexts::GetItemName(const FontDisplay& row) const {
    if (const auto* font = row.As<ResidentFontInfo>())
        return StripFontPrefix(font->typeface);
    if (const auto* font = row.As<DataFont>())
        return font->GetFontName();
    if (const auto* font = row.As<AliasFont>())
        return row.kind == FontDisplay::kAlias ? font->GetFullName() : font->SourceName;
    if (const auto* font = row.As<OptionalFontInfo>())
        return font->FontName;

    // The other four pointer types have returned by now, so this one must be a downloaded font and
    // As cannot miss.
    const DownloadedFont& font = *row.As<DownloadedFont>();
    OString name = font.GetFullName();
    // Only bitmap fonts carry a size in their name, and a scale only when it is not full. Sizes
    // are kept in tenths of a point: 105 is worded as 10.5, and half of kFullScale adds 50%.
    if (font.GetType() != kBitmapFont)
        return name;
    name << L' ' << Decimal(font.GetPointSize() / 10.0);
    if (font.GetScaleFactor() != UTDownloadedFontInfo::kFullScale)
        name << L" (" << Decimal(font.GetScaleFactor() * 100.0 / UTDownloadedFontInfo::kFullScale) << L"%)";
    return name;
}

OString FontTexts::GetItemType(FontDisplay::Kind kind) const {
    // The table is built anew at each call, so the model is asked about cards only when the kind
    // is RFID. Each kind needs an entry, since the result of the search below is used without a
    // check for a miss.
    const std::pair<FontDisplay::Kind, int> types[] = {
        {FontDisplay::kResident, IDS_FONTS_RESIDENT},
        {FontDisplay::kDownloaded, IDS_FONTS_DOWNLOADED},
        {FontDisplay::kBarCode, IDS_FONTS_BAR_CODE},
        {FontDisplay::kRfid,
         kind == FontDisplay::kRfid && page.GetModel()->IsCardPrinter() ? IDS_FONTS_SMART_CARD : IDS_FONTS_RFID},
        {FontDisplay::kSubstitution, IDS_FONTS_SUBSTITUTION},
        {FontDisplay::kOptional, IDS_FONTS_OPTIONAL},
        {FontDisplay::kAlias, IDS_FONTS_ALIAS},
        {FontDisplay::kMagStripe, IDS_FONTS_MAG_STRIPE},
    };
    return page.GetString(std::ranges::find(types, kind, &std::pair<FontDisplay::Kind, int>::first)->second);
}

OString FontTexts::GetItemDetails(const FontDisplay& row) {
    switch (row.kind) {
    case FontDisplay::kResident:
        return FormatName(page, row.As<ResidentFontInfo>()->isBitmap);
    case FontDisplay::kDownloaded:
        // Status 0 has no text and leaves the column empty, as does a status beyond the list.
        return TextOf(page, row.As<DownloadedFont>()->GetStatus(),
                      {0, IDS_FONTS_PRESENT, IDS_FONTS_MISSING, IDS_FONTS_RESIDENT});
    case FontDisplay::kBarCode:
        return SymbologyName(page, *row.As<DataFont>());
    case FontDisplay::kRfid:
        return TagTypeName(*row.As<DataFont>());
    case FontDisplay::kMagStripe:
        return page.GetString(IDS_FONTS_TRACK)
               << L' ' << static_cast<DataFont_MagStripe*>(row.As<DataFont>())->GetTrackNumber();
    case FontDisplay::kOptional:
        return row.As<OptionalFontInfo>()->Description;
    default:
        // Only the two alias kinds come here, and both hold an AliasFont. A new kind without a
        // case of its own would get a null pointer at this point.
        return StripFontPrefix(row.As<AliasFont>()->TargetName);
    }
}

OString FontTexts::StripFontPrefix(const OString& name) const {
    const OString prefix = page.GetModel()->GetFontPrefix();
    // A name without the model's prefix is returned as it is. With the prefix "ABC", the name "ABC
    // Sans" becomes "Sans".
    return name.StartsWith(prefix) ? name.Mid(prefix.GetLength()).TrimLeft(L" -") : name;
}

OString FontTexts::TagTypeName(const DataFont& font) {
    // The printer is asked when the first tag name is needed, and the answer serves for the life
    // of this object. That is why this function and its callers cannot be const.
    if (!tagNames)
        tagNames = ParseRFIDTagTypes(AskEscape(page.GetUI()->GetPrinterStream(), kEscapeRfidTagTypes));
    const auto found =
        std::ranges::find(*tagNames, static_cast<const DataFont_RFID&>(font).GetTagType(), &RFIDTagName::type);
    // A tag type that the printer did not name gives an empty text: the details column stays
    // blank, and the description leaves out the line.
    return found == tagNames->end() ? OString() : found->name;
}

OString FontTexts::Decimal(double value) const {
    OString text = FontNumbers::FormatDecimal(value);
    // Puts the locale's separator in place of the point, so 10.5 reads "10,5" where a comma is
    // used.
    text.Replace(L".", page.GetLocale()->GetDecimal());
    return text;
}

OString FontTexts::DescribeFont(const FontDisplay& row) {
    DetailLines lines(page);
    // The overload is chosen at compile time for each pointer type, so a new type in ListedFont
    // does not build until it has a Describe.
    std::visit([&](const auto* font) { Describe(lines, *font); }, row.font);
    return lines.Text();
}

void FontTexts::Describe(DetailLines& lines, const ResidentFontInfo& font) const {
    // A typeface that ends in an asterisk is described as downloaded, though its row keeps the
    // resident type. The test needs the full typeface and not the name shown in the row.
    const int origin = font.typeface.EndsWith(L"*") ? IDS_FONTS_DOWNLOADED : IDS_FONTS_RESIDENT;
    lines.Add(IDS_FONTS_TYPE_LABEL, page.GetString(origin) + L' ' + FormatName(page, font.isBitmap));
}

void FontTexts::Describe(DetailLines& lines, const DownloadedFont& font) const {
    OString type = page.GetString(IDS_FONTS_DOWNLOADED_AS);
    // The format name replaces the placeholder in the translated sentence. Types 3 and 4 have no
    // name and leave the place empty.
    type.Replace(L"%s",
                 TextOf(page, font.GetType(),
                        {IDS_FONTS_UNKNOWN_FORMAT, IDS_FONTS_TRUE_TYPE, IDS_FONT_BITMAP, 0, 0, IDS_FONTS_OUTLINE}));
    lines.Add(IDS_FONTS_TYPE_LABEL, type);

    // The type goes in before the call, so that the parameters are asked for this type of font.
    // They then supply the name of the location.
    FontDownloadParameters parameters{.Type = font.GetType()};
    page.GetUI()->FontDownload_GetParameters(parameters);
    lines.AddUnlessEmpty(IDS_FONT_LOCATION_LABEL, parameters.GetLocationName(font.GetLocation()));
    lines.AddUnlessEmpty(IDS_FONT_ID_LABEL, font.GetFileID());
    // The path and the file name exclude each other: a known path is shown alone, and the bare
    // name appears only without one.
    if (font.GetFilePath().IsEmpty())
        lines.AddUnlessEmpty(IDS_FONT_FILE_NAME_LABEL, font.GetFileName());
    else
        lines.Add(IDS_FONTS_PATH_LABEL, font.GetFilePath());
    if (font.GetMemoryUsed() > 0)
        lines.Add(IDS_FONTS_MEMORY_LABEL, OString::FromNumber(font.GetMemoryUsed()));
}

void FontTexts::Describe(DetailLines& lines, const DataFont& font) {
    // Tracks have lines of their own and return early, so they get no character set or code page.
    if (font.GetKind() == DataFont::kMagStripe)
        return DescribeTrack(lines, font);
    if (font.GetKind() == DataFont::kRfid) {
        lines.Add(IDS_FONTS_TYPE_LABEL, L"RFID");
        lines.AddUnlessEmpty(IDS_FONTS_TAG_TYPE_LABEL, TagTypeName(font));
    } else {
        // With the other two kinds ruled out, the cast holds, by the same rule that KindOf uses.
        const auto& barCode = static_cast<const DataFont_BarCode&>(font);
        lines.Add(IDS_FONTS_TYPE_LABEL, page.GetString(IDS_FONTS_BAR_CODE));
        lines.Add(IDS_FONTS_SYMBOLOGY_LABEL, SymbologyName(page, font));
        lines.Add(IDS_FONTS_X_DIMENSION_LABEL,
                  page.GetUI()->GetLocale().xdimension_to_string(barCode.get_x(), barCode.GetResolution()));
    }
    DescribeEncoding(lines, font);
}

void FontTexts::DescribeEncoding(DetailLines& lines, const DataFont& font) const {
    // For a Unicode font the encoding is shown by name, and anything but CP_UTF8 reads as UTF-7.
    // For other fonts the number itself is shown, such as 1252.
    const OString unicodeForm = font.GetEncoding() == CP_UTF8 ? L"UTF-8" : L"UTF-7";
    lines.Add(IDS_FONT_CHARACTER_SET_LABEL,
              font.IsUnicode() ? L"Unicode" : page.GetString_CharSet(font.GetFontCharSet()));
    lines.Add(IDS_FONT_CODE_PAGE_LABEL, font.IsUnicode() ? unicodeForm : OString::FromNumber(font.GetEncoding()));
}

void FontTexts::DescribeTrack(DetailLines& lines, const DataFont& font) const {
    const auto& stripe = static_cast<const DataFont_MagStripe&>(font);
    lines.Add(IDS_FONTS_TYPE_LABEL, page.GetString(IDS_FONTS_MAG_STRIPE));
    lines.Add(IDS_FONTS_TRACK_LABEL, OString::FromNumber(stripe.GetTrackNumber()));
    // Format 0 is ISO and 1 is JIS2. Any other number is worded as unknown, so the line is there
    // in any case.
    lines.Add(IDS_FONTS_TRACK_FORMAT_LABEL,
              TextOf(page, stripe.GetTrackFormat(), {IDS_MAG_FONT_ISO, IDS_MAG_FONT_JIS2}, IDS_UNKNOWN));
    lines.Add(IDS_FONTS_INPUT_LABEL,
              TextOf(page, stripe.GetInputEncoding(), {IDS_INPUT_TEXT, IDS_INPUT_HEXADECIMAL}, IDS_UNKNOWN));
}

void FontTexts::Describe(DetailLines& lines, const AliasFont& font) const {
    const bool isAlias = font.Type == AliasFont::kAlias;
    lines.Add(IDS_FONTS_TYPE_LABEL, page.GetString(isAlias ? IDS_FONTS_ALIAS : IDS_FONTS_SUBSTITUTION));
    lines.Add(isAlias ? IDS_FONTS_PRINTER_FONT_LABEL : IDS_FONTS_PRINTED_IN_LABEL, font.TargetName);
    if (isAlias) {
        // Method 0 offers the alias as a bitmap font, any other as a scalable one. Substitutions
        // have neither this line nor a nominal width.
        lines.Add(IDS_FONTS_OFFERED_AS_LABEL, FormatName(page, font.EnumerationMethod == 0));
        lines.Add(IDS_FONTS_NOMINAL_WIDTH_LABEL, ScaleFactorToPercentage(font.NominalWidth));
    }
    lines.Add(IDS_FONTS_SCALE_X_LABEL, ScaleFactorToPercentage(font.ScaleX));
    lines.Add(IDS_FONTS_SCALE_Y_LABEL, ScaleFactorToPercentage(font.ScaleY));
}

void FontTexts::Describe(DetailLines& lines, const OptionalFontInfo& font) const {
    FontDownloadParameters parameters;
    page.GetUI()->OptionalFont_GetParameters(parameters);
    lines.Add(IDS_FONTS_TYPE_LABEL, page.GetString(IDS_FONTS_OPTIONAL));
    lines.Add(IDS_PROVIDER, font.Provider);
    lines.AddUnlessEmpty(IDS_DESCRIPTION, font.Description);
    lines.Add(IDS_FONTS_FORMAT, FormatName(page, font.IsBitmap()));
    lines.AddCharacterSet(font);
    // The base point size is given only for a custom bitmap font.
    if (font.IsCustomFont() && font.IsBitmap())
        lines.Add(IDS_FONTS_POINT_SIZE_LABEL, FontNumbers::FormatDecimal(font.BasePointSizeFloat));
    lines.AddStorage(font, parameters);
    // What follows belongs to custom fonts, so the description of a predefined font ends here.
    if (!font.IsCustomFont())
        return;
    lines.Add(IDS_FONTS_SCREEN_FONT_LABEL, FontName(page, font.ScreenFontName, {font.Weight, font.Italic}));
    lines.Add(IDS_FONTS_NOMINAL_WIDTH_LABEL, ScaleFactorToPercentage(font.NominalWidthScale));
    lines.Add(IDS_FONTS_SCALE_X_LABEL, ScaleFactorToPercentage(font.HorizontalScale));
    lines.Add(IDS_FONTS_SCALE_Y_LABEL, ScaleFactorToPercentage(font.VerticalScale));
}
