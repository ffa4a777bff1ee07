#pragma once

#include "core/fonts/font_list.h"

// A second name for a printer font, or a Windows font that is printed in one.
struct CORE_API AliasFont : KdsRecord {
    enum Kind : uint16_t { kAlias = 0, kSubstitution = 1 };

    OString SourceName;
    OString TargetName;
    uint16_t Type = kAlias;
    // 1 when an alias of a bitmap font is offered as a scalable font.
    uint16_t EnumerationMethod = 0;
    float ScaleX = 1;
    float ScaleY = 1;
    float NominalWidth = 1;
    // Of a substitution's Windows font.
    uint16_t Weight = FW_NORMAL;
    bool Italic = false;
    OString DisplayName;

    const wchar_t* GetTag() const override { return Type == kSubstitution ? L"fontsubstitution" : L"aliasfont"; }
    std::unique_ptr<AliasFont> Clone() const { return std::make_unique<AliasFont>(*this); }
    // Each style of a Windows font has a substitution of its own. Empty for a font without a name.
    OString GetItemName() const {
        return SourceName.IsEmpty() ? OString() : GetTag() + SourceName << L'|' << Weight << L'|' << Italic;
    }
    const OString& GetFullName() const { return DisplayName.IsEmpty() ? SourceName : DisplayName; }
    // A scale outside what the metrics page takes, a way of offering the font that is none, or a weight that
    // Windows has not.
    OString Fault() const override;

private:
    void Exchange(KdsFields& fields) override;
};

class CORE_API AliasFontManager : public FontList<AliasFont> {
public:
    void Load(const PrinterModel* model);
    // What another writer changed meanwhile that this list changed too is kept and told.
    KdsConflicts Save(const PrinterModel* model) const;
    int ExportAliasFont(OFile& file, const PrinterModel* model) const;
    int ExportFontSubstitution(OFile& file, const PrinterModel* model) const;
    int ImportAliasFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);
    int ImportFontSubstitution(OFile& file, const PrinterModel* model, KdsRefusals* refusals = nullptr);
};
