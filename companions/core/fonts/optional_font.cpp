/*
 * Keeps the list of optional fonts, predefined and custom, under a stored path of its own.
 * Exchange ties the fields to their stored keys, Fault judges an imported record before it enters
 * the list, and FontName alone, in any case, identifies a font there. Load fills the list, an
 * import changes it in memory, and Save merges the changes into what is stored.
 */
#include "core/fonts/optional_font.h"

#include "core/fonts/char_sets.h"
#include "core/fonts/font_utility.h"

#include <cmath>

namespace {
constexpr wchar_t kStoredFonts[] = L"DATA:Optional Fonts/List";
}

void OptionalFontInfo::Exchange(KdsFields& fields) {
    // Store falls back on this key when the list was never loaded from the path, so a save can
    // still match records by it.
    fields.Field(L"Name", FontName);
    fields.Field(L"Provider", Provider);
    fields.Field(L"Type", Type);
    fields.Field(L"Custom", Custom);
    fields.Field(L"Description", Description);
    fields.Field(L"CharacterSet", CharacterSetName);
    fields.Field(L"FontGroup", FontGroup);
    fields.Field(L"CodePage", Codepage);
    fields.Field(L"SourceCodePage", SourceCodepage);
    fields.Field(L"FileName", FileName);
    fields.Field(L"FontID", FontID);
    fields.Field(L"Location", Location);
    fields.Field(L"ScreenFont", ScreenFontName);
    fields.Field(L"Italic", Italic);
    fields.Field(L"Weight", Weight);
    fields.Field(L"BasePointSize", BasePointSizeFloat);
    fields.Field(L"NominalWidth", NominalWidthScale);
    fields.Field(L"ScaleX", HorizontalScale);
    fields.Field(L"ScaleY", VerticalScale);
    fields.Field(L"Encoding", Encoding);
}

OString OptionalFontInfo::Fault() const {
    // A type of 0 is refused here, unlike in a downloaded font.
    if (Type != kScalableFont && Type != kBitmapFont)
        return OString("its Type ") << Type << " is neither " << int{kScalableFont} << " nor " << int{kBitmapFont};
    if (Weight > FontUtility::kHeaviestWeight)
        return OString("its Weight ") << Weight << " is outside 0 to " << FontUtility::kHeaviestWeight;
    // The negated test also catches NaN, and isfinite catches infinity, which is above 0.
    if (!(BasePointSizeFloat > 0) || !std::isfinite(BasePointSizeFloat))
        return "its BasePointSize is not above 0";
    // A code page of 0 is a character set of the user's own, and the Windows table's pages include the symbol one,
    // which no text is converted with.
    for (const auto& [key, page] : {std::pair{"CodePage", Codepage}, {"SourceCodePage", SourceCodepage}}) {
        if (page == 0 || LocaleUtility::CodePageToCharSet(page) != LocaleUtility::kUnknownCharSet)
            continue;
        if (OString why = FontUtility::WhyNotCodePage(key, page); !why.IsEmpty())
            return why;
    }
    for (const auto& [key, scale] :
         {std::pair{"NominalWidth", NominalWidthScale}, {"ScaleX", HorizontalScale}, {"ScaleY", VerticalScale}}) {
        // The scales are factors, so 0.025 to 40 passes, and a ScaleX of 50 is refused as 5000%.
        if (const OString why = FontUtility::WhyNotScale(key, scale); !why.IsEmpty())
            return why;
    }
    return {};
}

void OptionalFontManager::Load(const PrinterModel* model) {
    Clear();
    LoadKind<OptionalFontInfo>(model, kStoredFonts);
}

KdsConflicts OptionalFontManager::Save(const PrinterModel* model) const {
    return Store(model, kStoredFonts);
}

int OptionalFontManager::ExportOptionalFont(OFile& file, const PrinterModel*) const {
    return ExportKind(file, OptionalFontInfo().GetTag());
}

int OptionalFontManager::ImportOptionalFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return ImportKind<OptionalFontInfo>(file, model, {}, refusals);
}

std::vector<const OptionalFontInfo*> OptionalFontManager::GetPredefinedOptionalFonts() const {
    std::vector<const OptionalFontInfo*> predefined;
    // The list still owns these fonts: a pointer is valid only until its font is deleted, replaced
    // or loaded anew.
    std::ranges::copy_if(All(), std::back_inserter(predefined), std::not_fn(&OptionalFontInfo::IsCustomFont));
    return predefined;
}
