#include "core/fonts/data_font.h"

#include "core/fonts/char_sets.h"
#include "core/fonts/font_utility.h"

#include "core/fonts/data_font_bar_code.h"
#include "core/fonts/data_font_mag_stripe.h"
#include "core/fonts/data_font_rfid.h"

namespace {
constexpr wchar_t kStoredFonts[] = L"DATA:Data Fonts/List";
}

void DataFont::Exchange(KdsFields& fields) {
    fields.Field(L"Name", name);
    fields.Field(L"Multiline", multiline);
    fields.Field(L"CodePage", codePage);
    fields.Field(L"CharSet", charSet);
    fields.Field(L"FontRatio", ratio);
}

OString DataFont::Fault() const {
    if (name.GetLength() > kMaxNameLength)
        return OString("its Name is longer than ") << kMaxNameLength << " characters";
    if (std::ranges::count(kDataFontRatios, ratio) == 0) {
        OStringArray ratios;
        for (const int percent : kDataFontRatios)
            ratios.Add(OString::FromNumber(percent));
        return OString("its FontRatio ") << ratio << " is none of " << ratios.Join(", ");
    }
    // The text goes to the printer in this code page, so the system must convert with it.
    if (OString why = FontUtility::WhyNotCodePage("CodePage", codePage); !why.IsEmpty())
        return why;
    if (charSet != CharSetOfEncoding())
        return OString("its CharSet ") << charSet << " is not " << CharSetOfEncoding() << ", that of its CodePage "
                                       << codePage;
    return {};
}

uint8_t DataFont::CharSetOfEncoding() const {
    uint8_t own = LocaleUtility::CodePageToCharSet(codePage);
    if (own == LocaleUtility::kUnknownCharSet)
        own = LocaleUtility::OEMCodePageToCharSet(codePage);
    return own == LocaleUtility::kUnknownCharSet ? uint8_t{DEFAULT_CHARSET} : own;
}

OString DataFont::WhyNotWithin(const OString& key, long value, long lowest, long highest) {
    if (value >= lowest && value <= highest)
        return {};
    return OString("its ") << key << " " << value << " is outside " << lowest << " to " << highest;
}

void DataFontManager::Load(const PrinterModel* model) {
    Clear();
    LoadKind<DataFont_BarCode>(model, kStoredFonts);
    LoadKind<DataFont_RFID>(model, kStoredFonts);
    LoadKind<DataFont_MagStripe>(model, kStoredFonts);
}

KdsConflicts DataFontManager::Save(const PrinterModel* model) const {
    return Store(model, kStoredFonts);
}

int DataFontManager::ExportBarFont(OFile& file, const PrinterModel*) const {
    return ExportKind(file, DataFont_BarCode().GetTag());
}

int DataFontManager::ExportRFID(OFile& file, const PrinterModel*) const {
    return ExportKind(file, DataFont_RFID().GetTag());
}

int DataFontManager::ExportMagStripe(OFile& file, const PrinterModel*) const {
    return ExportKind(file, DataFont_MagStripe().GetTag());
}

int DataFontManager::ImportBarFont(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return ImportKind<DataFont_BarCode>(file, model, {}, refusals);
}

int DataFontManager::ImportRFID(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return ImportKind<DataFont_RFID>(file, model, {}, refusals);
}

int DataFontManager::ImportMagStripe(OFile& file, const PrinterModel* model, KdsRefusals* refusals) {
    return ImportKind<DataFont_MagStripe>(file, model, {}, refusals);
}
