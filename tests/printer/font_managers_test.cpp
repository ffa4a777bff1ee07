/*
 * Saves font managers and loads them back, imports bar code fonts from a file, and fits data fonts
 * to a printer's model. ExpectKept does the round trip: it saves a manager through the sample
 * printer's model, loads a second one from that model and compares the two by count and CRC. The
 * import and validation tests check single values, since there it matters which value replaces
 * another.
 */
#include "core/base/ofile.h"
#include "core/fonts/alias_font.h"
#include "core/fonts/custom_char_set.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/fonts/data_font_mag_stripe.h"
#include "core/fonts/data_font_rfid.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "support/sample_printer.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The table gets i + by for each index, so Shifted(1) begins 1, 2, 3 and differs from a table that
// maps each index to itself.
EncodingTable Shifted(int by) {
    EncodingTable table;
    for (int i = 0; i < kEncodingTableSize; ++i)
        table.Add(i + by);
    return table;
}

// The manager owns the new font, so the reference lasts only as long as the manager keeps it. The
// cast holds because the object was made as a Font here.
template <class Font>
Font& AddNamed(DataFontManager& manager, const OString& name) {
    DataFont* font = manager.AddTail(std::make_unique<Font>());
    font->SetFontName(name);
    return static_cast<Font&>(*font);
}

template <class Manager>
void ExpectKept(const Manager& manager, const PrinterModel* model) {
    manager.Save(model);
    Manager loaded;
    loaded.Load(model);
    EXPECT_EQ(loaded.GetCount(), manager.GetCount());
    EXPECT_EQ(loaded.GetCRC32(), manager.GetCRC32());
    // Equal checksums would prove little if they ignored the records, so the checksum must also
    // differ from an empty manager's.
    EXPECT_NE(loaded.GetCRC32(), Manager().GetCRC32());
}

}  // namespace

TEST(FontManagers, KeepEveryKindOfRecord) {
    const SamplePrinter printer;

    DataFontManager data;
    // The name has outer blanks, non-ASCII letters and the marks = < > that also delimit records
    // in the import text.
    AddNamed<DataFont_BarCode>(data, L" Größe = <1> ").change_symbology(kPdf417);
    AddNamed<DataFont_RFID>(data, L"Tag").SetFormatScheme(L"8,3,3");
    AddNamed<DataFont_MagStripe>(data, L"Track").SetTrackNumber(3);
    ExpectKept(data, printer.Model());

    AliasFontManager aliases;
    AliasFont* alias = aliases.Add(std::make_unique<AliasFont>());
    alias->SourceName = L"Narrow";
    alias->ScaleX = 0.7551f;
    AliasFont* substitution = aliases.Add(std::make_unique<AliasFont>());
    substitution->SourceName = L"Arial";
    substitution->Type = AliasFont::kSubstitution;
    ExpectKept(aliases, printer.Model());

    DownloadedFontManager downloaded;
    DownloadedFont* font = downloaded.Add(std::make_unique<DownloadedFont>());
    font->SetFaceName(L"Arial");
    font->SetFileName(L"ARIALR");
    font->SetEncodingTable(Shifted(0x400));
    ExpectKept(downloaded, printer.Model());
    EXPECT_TRUE(downloaded.IsReservedFileName(L"arialr"));

    OptionalFontManager optional;
    optional.Add(std::make_unique<OptionalFontInfo>())->FontName = L"Mine";
    ExpectKept(optional, printer.Model());

    CustomCharSetManager sets;
    sets.Add(std::make_unique<CustomCharSetInfo>(L"Set", 1252, Shifted(1)));
    ExpectKept(sets, printer.Model());
}

TEST(FontManagers, ImportReplacesByNameAndADamagedRecordKeepsOnlyItself) {
    const SamplePrinter printer;
    const TempFolder folder;
    DataFontManager fonts;
    AddNamed<DataFont_BarCode>(fonts, L"Shelf");
    // SHELF has to match the font named Shelf despite its case; the second record is for another
    // model and is refused.
    const std::string good = "<barfont>\nName=SHELF\nSymbology=3\n</barfont>\n"
                             "<barfont model='Another'>\nName=Foreign\n</barfont>\n";
    const auto symbology = [&] { return static_cast<DataFont_BarCode*>(fonts.GetAt(0))->get_symbology(); };

    // A record of this name follows with a Mils that is no number; its refusal must leave this
    // font's symbology alone.
    AddNamed<DataFont_BarCode>(fonts, L"Damaged").change_symbology(kPdf417);
    OFile damaged(folder.Write(L"damaged.kds", good + "<barfont>\nName=Damaged\nMils=wide\n</barfont>\n"
                                                      "<barfont>\nName=Too large\nParameter1=70000\n</barfont>\n"
                                                      "<barfont>\nSymbology=3\n</barfont>\n"),
                  OFile::kRead);
    KdsRefusals refusals;
    // One of the five records is taken. It replaces Shelf instead of adding a font, so the count
    // stays 2.
    EXPECT_EQ(fonts.ImportBarFont(damaged, printer.Model(), &refusals), 1);
    ASSERT_EQ(fonts.GetCount(), 2);
    EXPECT_EQ(symbology(), kCode128);
    EXPECT_EQ(static_cast<DataFont_BarCode*>(fonts.GetAt(1))->get_symbology(), kPdf417);
    std::vector<OString> refused;
    for (const KdsRefusal& refusal : refusals)
        refused.push_back(refusal.section);
    EXPECT_THAT(refused,
                testing::ElementsAre("barfont \"Foreign\"", "barfont \"Damaged\"", "barfont \"Too large\"", "barfont"));

    // The first import already left kCode128 here, so without this change the second import could
    // do nothing and still pass.
    static_cast<DataFont_BarCode*>(fonts.GetAt(0))->change_symbology(kPdf417);
    OFile file(folder.Write(L"fonts.kds", good), OFile::kRead);
    EXPECT_EQ(fonts.ImportBarFont(file, printer.Model()), 1);
    ASSERT_EQ(fonts.GetCount(), 2);
    EXPECT_EQ(symbology(), kCode128);
}

TEST(DataFonts, ValidationReplacesWhatTheModelLacks) {
    const SamplePrinter printer("RFID", {{"BarCode.Symbologies", "15, 17"}});

    DataFont_BarCode barCode;
    barCode.set_mils(9999);
    barCode.Validate(printer.Model());
    EXPECT_EQ(barCode.get_symbology(), kMaxiCode);
    EXPECT_EQ(barCode.get_x(), 7);
    EXPECT_EQ(barCode.get_hr(), DataFont_BarCode::kNoText);

    barCode.change_symbology(kPdf417);
    barCode.SetParameter(5, 11);
    barCode.Validate(printer.Model());
    EXPECT_EQ(barCode.GetParameter(5), 3);
    // The unary plus passes a plain value, as EXPECT_EQ binds its arguments by reference and could
    // otherwise need a definition of the constant.
    EXPECT_EQ(barCode.GetParameter(1), +DataFont_BarCode::kAutomatic);

    DataFont_RFID rfid;
    rfid.ValidateRFIDData(printer.Model());
    EXPECT_EQ(rfid.GetTagType(), kTagEpcGen2);
    EXPECT_EQ(rfid.GetSegment(), kSegmentEpc);
    // Changing the tag type moves the segment from EPC to data by itself, with no further
    // validation call.
    rfid.SetTagType(kTagIso14443, printer.Model());
    EXPECT_EQ(rfid.GetSegment(), kSegmentData);
    EXPECT_EQ(rfid.GetStartingBlock(), 4);
}
