/*
 * Keeps aliases of printer fonts and substitutions for Windows fonts in one list, but stores,
 * exports and imports each kind separately. Each operation starts from a blank font of the wanted
 * kind, whose tag tells the two apart. Fault judges whether the values of a font can be used.
 */
#include "core/fonts/alias_font.h"

#include "core/fonts/font_utility.h"

namespace {

constexpr wchar_t kStoredAliases[] = L"DATA:Alias Fonts/List";
constexpr wchar_t kStoredSubstitutions[] = L"DATA:Font Substitutions/List";

// Setting Type is enough to pick the kind, because GetTag derives the tag from it.
AliasFont Blank(AliasFont::Kind kind) {
    AliasFont font;
    font.Type = kind;
    return font;
}

}  // namespace

// Type isn't among the fields: the kind of a loaded or imported font comes from the blank one that
// is passed along.
void AliasFont::Exchange(KdsFields& fields) {
    fields.Field(L"Name", SourceName);
    fields.Field(L"PrinterFont", TargetName);
    fields.Field(L"DisplayName", DisplayName);
    fields.Field(L"EnumerationMethod", EnumerationMethod);
    fields.Field(L"ScaleX", ScaleX);
    fields.Field(L"ScaleY", ScaleY);
    fields.Field(L"NominalWidth", NominalWidth);
    fields.Field(L"Weight", Weight);
    fields.Field(L"Italic", Italic);
}

// Returns the first fault found, worded to follow the font's name, or an empty string for a usable
// font.
OString AliasFont::Fault() const {
    constexpr uint16_t kLastEnumerationMethod = 1;
    if (EnumerationMethod > kLastEnumerationMethod)
        return OString("its EnumerationMethod ") << EnumerationMethod << " is neither 0 nor 1";
    // The weight is unsigned, so only the upper limit needs a test.
    if (Weight > FontUtility::kHeaviestWeight)
        return OString("its Weight ") << Weight << " is outside 0 to " << FontUtility::kHeaviestWeight;
    // The key goes along so that the reason can name the value at fault.
    for (const auto& [key, scale] : {std::pair{"ScaleX", ScaleX}, {"ScaleY", ScaleY}, {"NominalWidth", NominalWidth}}) {
        if (const OString why = FontUtility::WhyNotScale(key, scale); !why.IsEmpty())
            return why;
    }
    return {};
}

void AliasFontManager::Load(const PrinterModel* model) {
    // Cleared once, before both kinds, since they share the list; clearing between the two loads
    // would lose the aliases.
    Clear();
    LoadKind(model, kStoredAliases, Blank(AliasFont::kAlias));
    LoadKind(model, kStoredSubstitutions, Blank(AliasFont::kSubstitution));
}

KdsConflicts AliasFontManager::Save(const PrinterModel* model) const {
    KdsConflicts conflicts = Store(model, kStoredAliases, Blank(AliasFont::kAlias).GetTag());
    // The second store runs whatever conflicts the first one met, and the caller gets both sets in
    // one list, aliases first.
    std::ranges::move(Store(model, kStoredSubstitutions, Blank(AliasFont::kSubstitution).GetTag()),
                      std::back_inserter(conflicts));
    return conflicts;
}

// The model isn't used; the fonts come from this list as it stands, saved or not.
int AliasFontManager::ExportAliasFont(OFile& file, const PrinterModel*) const {
    return ExportKind(file, Blank(AliasFont::kAlias).GetTag());
}

int AliasFontManager::ExportFontSubstitution(OFile& file, const PrinterModel*) const {
    return ExportKind(file, Blank(AliasFont::kSubstitution).GetTag());
}

int AliasFontManager::ImportAliasFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return ImportKind(file, model, Blank(AliasFont::kAlias), refusals);
}

int AliasFontManager::ImportFontSubstitution(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return ImportKind(file, model, Blank(AliasFont::kSubstitution), refusals);
}
