#pragma once

#include "core/fonts/font_list.h"
#include "core/fonts/font_utility.h"

// A font that the printer holds and that the user has declared: one that the model lists, or a custom one.
struct CORE_API OptionalFontInfo : KdsRecord {
    OString FontName;
    OString Provider;
    uint16_t Type = kScalableFont;
    bool Custom = false;
    OString Description;
    OString CharacterSetName;
    // Comma-separated names of the model's font groups that this font switches on.
    OString FontGroup;
    uint16_t Codepage = 0;
    uint16_t SourceCodepage = 0;
    OString FileName;
    OString FontID;
    long Location = 0;

    // How a custom font is shown and scaled; 1 is 100 %.
    OString ScreenFontName;
    bool Italic = false;
    uint16_t Weight = FW_NORMAL;
    float BasePointSizeFloat = 12;
    float NominalWidthScale = 1;
    float HorizontalScale = 1;
    float VerticalScale = 1;
    EncodingTable Encoding;

    const wchar_t* GetTag() const override { return L"optionalfont"; }
    // A type other than scalable or bitmap, a code page that text can't be converted with, a weight that Windows has
    // not, a size of no points or a scale outside what the pages take.
    OString Fault() const override;
    std::unique_ptr<OptionalFontInfo> Clone() const { return std::make_unique<OptionalFontInfo>(*this); }
    const OString& GetItemName() const { return FontName; }

    bool HasFontName() const { return !FontName.IsEmpty(); }
    bool HasDescription() const { return !Description.IsEmpty(); }
    bool IsBitmap() const { return Type == kBitmapFont; }
    bool IsCustomFont() const { return Custom; }
    // From the word that a model description uses.
    void SetType(const OString& word) { Type = word.EqualsNoCase(L"Bitmap") ? kBitmapFont : kScalableFont; }

    bool operator==(const OptionalFontInfo&) const = default;

private:
    void Exchange(KdsFields& fields) override;
};

class CORE_API OptionalFontManager : public FontList<OptionalFontInfo> {
public:
    void Load(const PrinterModel* model);
    // What another writer changed meanwhile that this list changed too is kept and told.
    KdsConflicts Save(const PrinterModel* model) const;
    int ExportOptionalFont(OFile& file, const PrinterModel* model) const;
    int ImportOptionalFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);

    // The fonts that came from the model's list.
    std::vector<const OptionalFontInfo*> GetPredefinedOptionalFonts() const;
};
