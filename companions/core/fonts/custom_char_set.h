#pragma once

#include "core/fonts/font_list.h"
#include "core/fonts/font_utility.h"

// An encoding that the user made from a code page.
struct CORE_API CustomCharSetInfo : KdsRecord {
    CustomCharSetInfo() = default;
    CustomCharSetInfo(OString name, uint16_t sourceCodePage, EncodingTable table)
        : Name(std::move(name)), SourceCodePage(sourceCodePage), Table(std::move(table)) {}

    OString Name;
    uint16_t SourceCodePage = 0;
    EncodingTable Table;

    const wchar_t* GetTag() const override { return L"characterset"; }
    std::unique_ptr<CustomCharSetInfo> Clone() const { return std::make_unique<CustomCharSetInfo>(*this); }
    const OString& GetItemName() const { return Name; }

private:
    void Exchange(KdsFields& fields) override;
};

class CORE_API CustomCharSetManager : public FontList<CustomCharSetInfo> {
public:
    void Load(const PrinterModel* model);
    // What another writer changed meanwhile that this list changed too is kept and told.
    KdsConflicts Save(const PrinterModel* model) const;

    // Always 256 characters; all unmapped for an unknown name.
    EncodingTable GetEncodingTable(const OString& name) const;
};
