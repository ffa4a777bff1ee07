/*
 * Exercises the export of a printer's settings to a text file, their import and reset, and the
 * setup calls that give a printer its defaults or upgrade it. A typical test changes settings,
 * exports them to a temporary folder, alters the text, imports it and compares the counts, the
 * refusals and the printer's state. An export holds the values of its moment, so several tests set
 * a different live value afterwards, which shows whether the file or the printer won. Several
 * loops share one printer between their cases and end each round with a reset, or one case's
 * settings would count for the next.
 */
#include "comm/policy/network_policy.h"
#include "core/base/ofile.h"
#include "core/fonts/alias_font.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/fonts/data_font_mag_stripe.h"
#include "core/fonts/data_font_rfid.h"
#include "core/fonts/downloaded_font.h"
#include "core/fonts/optional_font.h"
#include "core/media/preset.h"
#include "core/media/stock.h"
#include "core/printer/driver_settings.h"
#include "core/printer/kds.h"
#include "core/printer/printer_info.h"
#include "frame/settings_file.h"
#include "core/base/driver_utility.h"
#include "core/base/handles.h"
#include "support/own_family.h"
#include "support/plain_user.h"
#include "support/sample_ui.h"
#include "support/scripted_monitor.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"

#include <gmock/gmock.h>

using namespace std::string_literals;

namespace {

// What an import carried, with what it refused.
struct Imported : KDSettingsResult {
    // Filled through its own argument of Settings_Import, apart from the counts in the base.
    // Comparing an Imported with a KDSettingsResult therefore says nothing about refusals; they
    // need a check of their own.
    KdsRefusals refused;
};

// Google Test builds a new fixture for each test, so a test starts without what another one
// customized here. Import leads to ImportInto, which leads to ImportPath; a test enters at the
// level that fits what it has: text, another printer's UI, or a file already written.
struct SettingsFiles : SampleUITest {
    Imported Import(std::string_view text, int filter = kSettingsAll) { return ImportInto(UI(), text, filter); }

    // The text goes out under one fixed name, so a test that needs an earlier file again must keep
    // it under another name. A string_view carries its length, so the zero bytes of UTF-16 text
    // are part of what is written.
    Imported ImportInto(prtui& ui, std::string_view text, int filter = kSettingsAll) {
        return ImportPath(ui, folder.Write("in.kds", text), filter);
    }

    static Imported ImportPath(prtui& ui, const OString& path, int filter = kSettingsAll) {
        Imported imported;
        // A marker that the import has to overwrite. Where a test expects 0 stocks, an import that
        // returned early and left the result untouched would show 99 instead.
        imported.stocks = 99;
        ui.Settings_Import(path, filter, &imported, &imported.refused);
        return imported;
    }

    // Each refusal as "section: reason".
    static std::vector<std::string> Refusals(const Imported& imported) {
        // The lines keep the order and the number of the refusals, so a test can use ElementsAre
        // to demand exactly these and Contains where others may come along.
        std::vector<std::string> lines;
        for (const KdsRefusal& refusal : imported.refused)
            lines.push_back((refusal.section + ": " + refusal.reason).ToUTF8());
        return lines;
    }

    // Copies the base part and drops the refusals, so that two imports, or an import and an
    // expected result, compare by their counts.
    static KDSettingsResult Counts(const Imported& imported) { return imported; }

    // Makes one recognizable change in several groups (stocks, current settings, presets, data
    // fonts, driver settings, network policy), so that an export of everything has something to
    // show for each. Later tests look for these very values: height 99000, "Mirrored", 12 copies,
    // offset 1500, access level 2.
    void Customize() {
        UI().GetStocks().Find("4 x 4")->SetHeight(99000);
        UI().GetWorkingSettings().SetMirror(true);
        auto* preset = new Preset(UI().GetPrtConfigDependencies());
        preset->SetName("Mirrored");
        preset->SetDevMode(UI().GetWorkingDevMode());
        UI().GetPresets().AddTail(preset);
        // Set after the preset took its copy of the current settings, so the preset is mirrored
        // but lacks the 12 copies. The two then differ, and an import that mixed them up would be
        // noticed.
        UI().GetWorkingSettings().SetCopies(12);
        UI().GetDataFontManager().Add(std::make_unique<DataFont_BarCode>())->SetFontName("Shipping code");
        printer.Registry().SetLong("Settings:Horizontal Offset", 1500);
        UI().GetNetworkPolicy().SetLocalAccessLevel(2);
        // Saving comes last so that it covers the changes above.
        UI().Settings_Save();
    }

    TempFolder folder;
};

}  // namespace

// The counts of both directions are compared first, then the contents group by group, since equal
// counts alone would not show that the values arrived.
TEST_F(SettingsFiles, EverythingMovesToAnotherPrinterAndAResetUndoesIt) {
    Customize();
    KDSettingsResult exported, imported;
    UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, &exported);
    EXPECT_THAT(folder.Read("all.kds"),
                testing::StartsWith("<driver version='6.6'>\r\n\r\n<stock model='Corvane Label'>"));

    // The same model under another printer name: the sections fit it, while its registry values
    // and its settings are its own.
    const SamplePrinter second("Label", {}, "Second Label");
    const auto other = MakeUI(second);
    other->Settings_Import(folder.Path("all.kds"), kSettingsAll, &imported);
    EXPECT_EQ(imported, exported);
    EXPECT_EQ(other->GetStocks().GetCRC32(), UI().GetStocks().GetCRC32());
    // GetHead finds the preset that Customize appended at the tail, which holds only while the
    // list was empty before.
    EXPECT_EQ(other->GetPresets().FindName("Mirrored")->GetDevMode(), UI().GetPresets().GetHead()->GetDevMode());
    EXPECT_EQ(other->GetDataFontManager().GetCRC32(0), UI().GetDataFontManager().GetCRC32(0));
    EXPECT_EQ(other->GetWorkingSettings(), UI().GetWorkingSettings());
    // Read through a new PrinterInfo and not from the UI object, so the 12 copies must have
    // reached the printer itself.
    EXPECT_EQ(PrinterInfo(second.Name()).GetDevMode()->dmCopies, 12);
    EXPECT_EQ(second.Registry().GetLong("Settings:Horizontal Offset"), 1500);
    EXPECT_EQ(other->GetNetworkPolicy().GetLocalAccessLevel(), 2);

    // A reset goes back to the defaults, not to the state before the import. The height returns
    // from 99000 to 101600, and stocks and presets that belong to the defaults appear.
    other->Settings_Reset(kSettingsAll);
    EXPECT_EQ(other->GetStocks().Find("4 x 4")->GetHeight(), 101600);
    EXPECT_NE(other->GetStocks().Find("4 x 8"), nullptr) << "from the defaults file";
    EXPECT_EQ(other->GetPresets().GetCount(), 2) << "the standard ones";
    EXPECT_EQ(other->GetDataFontManager().GetCount(), 0);
    EXPECT_EQ(PrinterInfo(second.Name()).GetDevMode()->dmCopies, 1);
    // The value has to be gone, not merely set to 0: ValueExists would still be true for a stored
    // zero.
    EXPECT_FALSE(second.Registry().ValueExists("Settings:Horizontal Offset"));
    EXPECT_EQ(other->GetNetworkPolicy().GetLocalAccessLevel(), 1);
}

TEST_F(SettingsFiles, TheFilterChoosesTheGroups) {
    // A filter of 0 chooses no group, which leaves the header line and the blank line after it.
    // The null result pointer is allowed here: a caller need not ask for counts.
    UI().Settings_Export(folder.Path("none.kds"), 0, nullptr);
    EXPECT_EQ(folder.Read("none.kds"), "<driver version='6.6'>\r\n\r\n");

    // An older form of file, which opens with KFM1 in place of the driver line and names no model.
    const std::string stocks = "KFM1\n<stock>\nName=Tiny\nID=400\nWidth=20000\nHeight=10000\n</stock>\n";
    // The file holds just a stock and the filter asks for presets, so the counts stay at zero. The
    // stock is passed over without being counted, and the marker 99 has to be cleared too.
    EXPECT_EQ(Import(stocks, kSettingsPresets), KDSettingsResult());
    // The other fields keep their defaults, so the comparison also demands that nothing besides
    // the one stock is reported.
    KDSettingsResult oneStock;
    oneStock.stocks = 1;
    EXPECT_EQ(Import(stocks, kSettingsStocks), oneStock);
}

// The folder "missing" was not created, so the file can't be opened. The result starts at 99 to
// show that a failed export clears the counts and doesn't leave what the caller had in them.
TEST_F(SettingsFiles, AnExportThatCannotBeWrittenReportsNothing) {
    KDSettingsResult result;
    result.stocks = 99;
    UI().Settings_Export(folder.Path("missing\\all.kds"), kSettingsAll, &result);
    EXPECT_EQ(result, KDSettingsResult());
}

TEST_F(SettingsFiles, DamagedSectionsChangeNothing) {
    // These two values are the witnesses for the loop below: they are set once, so damage done by
    // one text would show in the checks that follow it.
    UI().GetWorkingSettings().SetCopies(12);
    UI().GetNetworkPolicy().SetTCPTimeout(4321);
    // The texts break at different stages: nothing at all, a header cut after two characters, a
    // default preset without Data or with too little of it, a network section with a stray line,
    // an empty one, and one that isn't closed.
    for (const char* text :
         {"", "<d", "<preset default='true'>\n</preset>\n", "<preset default='true'>\nData=AAAA\n</preset>\n",
          "<network>\n[]\nnonsense\n</network>\n", "<network>\n</network>\n", "<network>\n[]\n"}) {
        EXPECT_EQ(Counts(Import(text)), KDSettingsResult()) << text;
        EXPECT_EQ(UI().GetWorkingSettings().GetCopies(), 12) << text;
        EXPECT_EQ(UI().GetNetworkPolicy().GetTCPTimeout(), 4321u) << text;
    }
}

// An administrator copies settings to a second printer with a damaged file: the import names each refused section and
// why, a damaged section keeps its whole group as it was, and a damaged value keeps only itself.
TEST_F(SettingsFiles, ADamagedFileSaysWhatItRefusedAndKeepsThoseGroups) {
    Customize();
    UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, nullptr);
    const OString exported = OString::FromUTF8(folder.Read("all.kds"));
    // Works on a fresh copy of the export, so the cases don't add up. The check on Replace
    // matters: if the pattern were not found, the case would import an undamaged file. Replace
    // acts on each occurrence, so "</stock>" changes in the whole file.
    const auto changed = [&](const char* from, const char* to) {
        OString text = exported;
        EXPECT_TRUE(text.Replace(from, to)) << from;
        return text.ToUTF8();
    };
    const std::string stock = "<stock model='Corvane Label'>\r\nName=Wide\r\nID=300\r\nWidth=20000\r\nHeight=9000\r\n"
                              "</stock>\r\n";
    // Kept as bytes and not as an OString, because a lone FF byte is no valid UTF-8 and must reach
    // the file as it is.
    std::string flipped = exported.ToUTF8();
    // "Name=4 x 6" is 10 characters long and so is its replacement, in which the byte FF stands
    // for the x. The refusal shows that byte as U+FFFD.
    flipped.replace(flipped.find("Name=4 x 6"), 10, "Name=4 \xFF 6");
    // A preset before "Mirrored" whose opening line lost its space.
    std::string presetCut = exported.ToUTF8();
    // The current settings open with "<preset default=", so this search passes them over and finds
    // a named preset. The inserted line has a tab where the space should be.
    presetCut.insert(presetCut.find("<preset model="), "<preset\tmodel='Corvane Label'>\r\nName=Cut\r\n</preset>\r\n");
    std::string copies;
    // One stock text is 86 bytes long, so this makes a file of 172,000 bytes in which one name
    // comes 2000 times. It has no driver settings, which is why its case lists kDriver as kept.
    for (int i = 0; i < 2000; ++i)
        copies += stock;

    // The groups that keep what they had, whether refused or not in the file.
    enum Kept { kStocks = 1, kPresets = 2, kDriver = 4 };
    // The bits of kept are not read alike. A set kStocks or kPresets adds checks, and a clear one
    // checks nothing, but kDriver is checked both ways: when it is clear, the horizontal offset
    // has to have come in from the file.
    const struct {
        std::string text;
        const char* refusal;
        int kept;
    } cases[] = {
        {changed("</stock>", "</stok>"), "no closing line </stock>", kStocks},
        {copies, "more than one stock of this name; no stock changed", kStocks | kDriver},
        {exported.ToUTF8().substr(0, 1900), "no closing line", kStocks | kDriver},
        {changed("Name=Mirrored\r\nDescription=\r\nData=", "Name=Mirrored\r\nDescription=\r\nData=A"),
         "preset \"Mirrored\": its name or its settings are missing or damaged; no preset changed", kPresets},
        {flipped, "stock \"4 \uFFFD 6\": the section holds bytes that are no text", kStocks},
        {exported.ToUTF8() + "<stock", "stock: its opening line is damaged; no stock changed", kStocks},
        {changed("<stock model='Corvane Label'>\r\nName=4 x 6", "<stock!model='Corvane Label'>\r\nName=4 x 6"),
         "stock \"4 x 6\": its opening line is damaged; no stock changed", kStocks},
        {presetCut, "preset \"Cut\": its opening line is damaged; no preset changed", kPresets},
        {"KFM1\n<stock>\nName=Tiny\nID=400\nWidth=20000\nHeight=10000\n</stock>\n<stock\nName=Cut\n",
         "stock \"Cut\": its opening line is damaged; no stock changed", kStocks | kDriver},
        {changed("<driver version='6.6'>", "<driver version='99.0'>"), "the file: it was written by a later driver",
         kStocks | kPresets | kDriver},
        {changed("<driver version='6.6'>", "<driver version='abc'>"), "the file: its version 'abc' is no number",
         kStocks | kPresets | kDriver},
        {changed("<driver version='6.6'>", "<driver version='7.x'>"), "the file: its version '7.x' is no number",
         kStocks | kPresets | kDriver},
        {changed("<driver version='6.6'>", "<driver build='6.6'>"), "the file: it names no version",
         kStocks | kPresets | kDriver},
    };
    // One printer serves all the cases, while each case opens a new UI on it.
    const SamplePrinter second("Label", {}, "Second Label");
    for (const auto& [text, refusal, kept] : cases) {
        const auto other = MakeUI(second);
        // Taken before the import, so the later comparison is with what this printer had, not with
        // a fixed list of default stocks.
        const unsigned long stocksBefore = other->GetStocks().GetCRC32();
        const Imported result = ImportInto(*other, text);
        // Damage may draw further refusals, for instance when "</stock>" is changed throughout the
        // file, so it is enough that one line holds the expected words.
        EXPECT_THAT(Refusals(result), testing::Contains(testing::HasSubstr(refusal))) << refusal;
        if (kept & kStocks) {
            EXPECT_EQ(result.stocks, 0) << refusal;
            EXPECT_EQ(other->GetStocks().GetCRC32(), stocksBefore) << refusal;
        }
        if (kept & kPresets) {
            EXPECT_EQ(other->GetPresets().FindName("Mirrored"), nullptr) << refusal;
        }
        // Customize put this value into the export, and a reset printer doesn't have it. If it
        // exists after the import, the driver settings of the file were taken.
        EXPECT_EQ(second.Registry().ValueExists("Settings:Horizontal Offset"), !(kept & kDriver)) << refusal;
        // Removes the offset, the preset and the stocks again. Without it a case that expects
        // kDriver to be kept would find the offset of the case before.
        other->Settings_Reset(kSettingsAll);
    }

    // One bad value of the driver settings refuses itself, and the other values of its group come in.
    DriverSettings settings;
    // The line to damage must match the export to the last digit, so the timeout is loaded from
    // the registry that the export came from and written as eight hex digits; a timeout of 16
    // would be dword:00000010.
    settings.Load(printer.Registry());
    const OString timeout = "\"Response Timeout\"=dword:" + OString::Hex(settings.GetResponseTimeout(), 8);
    // Planted after the resets of the loop and before the import. It stands for the value the
    // second printer had, and finding 1234 afterwards proves that the damaged line neither changed
    // nor cleared it.
    second.Registry().SetLong("Settings:Status/Response Timeout", 1234);
    const auto other = MakeUI(second);
    const Imported result = ImportInto(*other, changed(timeout.ToUTF8().c_str(), "\"Response Timeout\"=dword:ZZZZ"));
    EXPECT_EQ(second.Registry().GetLong("Settings:Status/Response Timeout"), 1234);
    EXPECT_THAT(
        Refusals(result),
        testing::ElementsAre("driver settings: the value \"Response Timeout\" is damaged and keeps the one it had"));
    // The flag still tells of success, because the group was taken apart from the one value. A
    // network section behaves otherwise and is refused as a whole.
    EXPECT_TRUE(result.driverSettings);
    EXPECT_EQ(second.Registry().GetLong("Settings:Horizontal Offset"), 1500);
    EXPECT_NE(other->GetStocks().Find("4 x 4"), nullptr);
}

// A file in UTF-16, of either byte order and with or without a byte-order mark, imports as its UTF-8 form does.
TEST_F(SettingsFiles, AFileInUtf16ImportsAsInUtf8) {
    Customize();
    UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, nullptr);
    // Decoded to wide characters first, so that the loop below can write each of them out as two
    // bytes.
    const OString text = OString::FromUTF8(folder.Read("all.kds"));
    const Imported expected = Import(text.ToUTF8());
    // The test stops here if the UTF-8 form has refusals, because the comparisons below would then
    // measure against a faulty example.
    ASSERT_THAT(Refusals(expected), testing::IsEmpty());
    for (const bool bigEndian : {false, true}) {
        for (const bool mark : {false, true}) {
            // The mark is FE FF for big-endian and FF FE for little-endian text. Without it the
            // import has to find the byte order from the text itself.
            std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
            for (const wchar_t character : text.View()) {
                // Splits a 16-bit character: "<" is 003C, which gives the bytes 00 3C in
                // big-endian and 3C 00 in little-endian order.
                const char high = static_cast<char>(character >> 8), low = static_cast<char>(character & 0xFF);
                // The braces matter: they make a string of these two characters, a zero among
                // them. With parentheses the first would be taken as a repeat count.
                bytes += bigEndian ? std::string{high, low} : std::string{low, high};
            }
            const Imported imported = Import(bytes);
            EXPECT_THAT(Refusals(imported), testing::IsEmpty()) << bigEndian << mark;
            EXPECT_EQ(Counts(imported), Counts(expected)) << bigEndian << mark;
        }
    }
}

// A model whose stocks come from its description names each stock section of a file that it can't take.
TEST_F(SettingsFiles, AModelWithoutStockImportRefusesEachStock) {
    UI().Settings_Export(folder.Path("label.kds"), kSettingsAll, nullptr);
    // The number of stock sections in the file, and so the number of refusals that must come back,
    // one for each.
    const int stocks = UI().GetStocks().GetCount();
    for (const char* sample : {"Card", "Tape"}) {
        const SamplePrinter own(sample);
        const auto ui = MakeUI(own);
        const unsigned long before = ui->GetStocks().GetCRC32();
        // Only stocks are asked for, so that the file's other groups, written for a Label, play no
        // part in the result.
        const Imported imported = ImportPath(*ui, folder.Path("label.kds"), kSettingsStocks);
        const OString why = "takes no stocks from a file";
        EXPECT_EQ(std::ranges::count_if(imported.refused,
                                        [&](const KdsRefusal& refusal) {
                                            // Both ends are checked: the section has to be a named
                                            // stock and the reason has to be the model's, so a
                                            // stock refused for some other fault would not be
                                            // counted.
                                            return refusal.section.StartsWith("stock \"") &&
                                                   refusal.reason.EndsWith(why);
                                        }),
                  stocks)
            << sample;
        EXPECT_THAT(Refusals(imported),
                    testing::Contains(testing::StartsWith("stock \"4 x 6\": the Corvane " + std::string(sample))));
        EXPECT_EQ(imported.stocks, 0) << sample;
        // A file of stocks alone, as older drivers wrote them, too.
        const Imported old = ImportInto(*ui, "KFM1\n<stock>\nName=Tiny\nID=400\nWidth=20000\nHeight=10000\n</stock>\n");
        // This stock names no model, so the refusal comes from what the receiving printer can
        // take, not from a mismatch between two models.
        EXPECT_THAT(Refusals(old), testing::ElementsAre("stock \"Tiny\": the Corvane " + std::string(sample) +
                                                        " takes no stocks from a file"));
        // Compared after both imports, so neither of them may have touched the stocks.
        EXPECT_EQ(ui->GetStocks().GetCRC32(), before) << sample;
    }
}

// No section that an export writes, on any sample printer and with fonts of every kind, is unknown to the import.
TEST_F(SettingsFiles, EverySamplePrintersExportImportsWhole) {
    for (const char* sample : {"Label", "RFID", "Card", "Tape", "Color"}) {
        const SamplePrinter own(sample);
        const auto ui = MakeUI(own);
        ui->GetDataFontManager().Add(std::make_unique<DataFont_BarCode>())->SetFontName("Bar code");
        ui->GetDataFontManager().Add(std::make_unique<DataFont_RFID>())->SetFontName("Tag");
        ui->GetDataFontManager().Add(std::make_unique<DataFont_MagStripe>())->SetFontName("Track");
        ui->GetAliasFontManager().Add(std::make_unique<AliasFont>())->SourceName = "Alias";
        // Add takes over the font and returns a plain pointer to it for filling in. The manager
        // stays the owner, so the pointer must not be deleted here.
        AliasFont* substitution = ui->GetAliasFontManager().Add(std::make_unique<AliasFont>());
        substitution->SourceName = "Arial";
        // Aliases and substitutions live in the same manager, and Type tells them apart. The alias
        // above keeps the Type it was built with.
        substitution->Type = AliasFont::kSubstitution;
        DownloadedFont* downloaded = ui->GetDownloadedFontManager().Add(std::make_unique<DownloadedFont>());
        downloaded->SetFaceName("Arial");
        downloaded->SetFileName("ARIALR");
        ui->GetOptionalFontManager().Add(std::make_unique<OptionalFontInfo>())->FontName = "Optional";

        KDSettingsResult exported;
        ui->Settings_Export(folder.Path("all.kds"), kSettingsAll, &exported);
        // The text goes back into the printer that wrote it, so a refusal can't be blamed on
        // another model.
        const Imported imported = ImportInto(*ui, folder.Read("all.kds"));
        EXPECT_THAT(Refusals(imported), testing::IsEmpty()) << sample;
        // Catches what the empty refusal list can't: a section that was skipped without a word
        // would make the import count fewer than the export.
        EXPECT_EQ(imported, exported) << sample;
    }
}

// A section that can't be read, or can't be taken, is refused alone: the rest of the file comes in.
TEST_F(SettingsFiles, ADamagedFontOrAnUnknownSectionIsRefusedAlone) {
    Customize();
    // A second bar code font behind "Shipping code". The cases damage the first one, and this one
    // shows that the import goes on after it.
    UI().GetDataFontManager().Add(std::make_unique<DataFont_BarCode>())->SetFontName("Pallet code");
    KDSettingsResult exported;
    UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, &exported);
    const std::string text = folder.Read("all.kds");
    // Puts the lines before the first place where the marker stands, so "Multiline=" hits the font
    // "Shipping code". If the marker is missing, insert throws and the test fails, so a case can't
    // run on unchanged text.
    const auto inserted = [&](const char* before, const std::string& lines) {
        std::string changed = text;
        changed.insert(changed.find(before), lines);
        return changed;
    };
    // A damaged font is missing from the counts, while an extra section that is refused changes
    // nothing in them. The cases therefore expect either this result or the full one.
    KDSettingsResult oneFontLess = exported;
    --oneFontLess.dataFonts;

    const struct {
        std::string text;
        const char* refusal;
        // A reference to one of the two results above, which have to stay alive and unchanged
        // while the cases are used.
        const KDSettingsResult& counts;
    } cases[] = {
        {inserted("Multiline=", "Mils=wide\r\n"),
         "barfont \"Shipping code\": its Mils \"wide\" is damaged or out of range", oneFontLess},
        {inserted("Multiline=", "a line of nothing\r\n"),
         "barfont \"Shipping code\": its line \"a line of nothing\" is no Name=value", oneFontLess},
        {inserted("<settings ", "<aliasfont>\r\n</aliasfont>\r\n"), "aliasfont: it has no Name", exported},
        {inserted("<settings ", "<fontsubstitution>\r\nName=\r\nPrinterFont=Mono\r\n</fontsubstitution>\r\n"),
         "fontsubstitution: it has no Name", exported},
        {inserted("<settings ", "<aliasfont>\r\nName=Narrow\r\nScaleX=0.7\r\nhalf as wide\r\n</aliasfont>\r\n"),
         "aliasfont \"Narrow\": its line \"half as wide\" is no Name=value", exported},
        {inserted("<settings ", "<encoder model='Corvane Label'>\r\nName=Next year's\r\n</encoder>\r\n"),
         "encoder \"Next year's\": unknown section", exported},
        {inserted("<settings ", "<>\r\n"), "<>: unknown section", exported},
        {inserted("<settings ", "<stocks>\r\nName=Bulk\r\n</stocks>\r\n"), "stocks \"Bulk\": unknown section",
         exported},
    };
    const SamplePrinter second("Label", {}, "Second Label");
    for (const auto& [file, refusal, counts] : cases) {
        const auto other = MakeUI(second);
        const Imported result = ImportInto(*other, file);
        // Exactly one refusal with exactly this text, so damage in one section may not spread into
        // complaints about its neighbours.
        EXPECT_THAT(Refusals(result), testing::ElementsAre(refusal));
        EXPECT_EQ(Counts(result), counts) << refusal;
        // FindItem gives an index, and a negative one means that the font isn't there.
        EXPECT_GE(other->GetDataFontManager().FindItem("Pallet code"), 0) << refusal;
        EXPECT_EQ(second.Registry().GetLong("Settings:Horizontal Offset"), 1500) << refusal;
        other->Settings_Reset(kSettingsAll);
    }
}

// A hand-edited stock file: a stock with a wrong field is named with the field and its fault, and the others of the
// file come in.
TEST_F(SettingsFiles, ABadStockIsRefusedAloneWithItsFieldAndFault) {
    // The good stock comes first and the bad one second. The text passed in holds the bad stock's
    // lines without a line break at the end, which is added here.
    const auto file = [](const std::string& bad) {
        return "KFM1\n<stock>\nName=Good\nID=400\nWidth=20000\nHeight=10000\n</stock>\n<stock>\n" + bad +
               "\n</stock>\n";
    };
    // Begins with a line break and ends without one, so it can follow "ID=401" directly and more
    // fields can be appended to it.
    const std::string sized = "\nWidth=20000\nHeight=10000";
    // The two sides of the limit: 31 characters are accepted at the end of this test, 32 are
    // refused in the cases.
    const std::string longest(Stock::kLongestName, 'x'), tooLong(Stock::kLongestName + 1, 'x');
    // The fields are tried in turn, and the refusals tell apart a text that is no number, a wrong
    // sign and a number out of range. IDs are held in a short, whose largest value is 32767, so
    // 40000 can't be one, and 256 is DMPAPER_USER in Windows.
    const struct {
        std::string lines;
        std::string refusal;
    } cases[] = {
        {"ID=401" + sized, "stock: it has no Name"},
        {"Name=" + tooLong + "\nID=401" + sized, "stock \"" + tooLong + "\": its Name is longer than 31 characters"},
        {"Name=" + std::string(100'000, 'x') + "\nID=401" + sized, "its Name is longer than 31 characters"},
        {"Name=Bad\nID=401\nWidth=abc\nHeight=10000", "stock \"Bad\": its Width \"abc\" is no whole number"},
        {"Name=Bad\nID=401\nWidth=-5\nHeight=10000", "stock \"Bad\": its Width -5 is not above 0"},
        {"Name=Bad\nID=401\nWidth=20000\nHeight=0", "stock \"Bad\": its Height 0 is not above 0"},
        {"Name=Bad\nID=401\nWidth=100000000\nHeight=10000", "stock \"Bad\": its Width 100000000 is out of range"},
        // The most negative number has no magnitude of its own, as 2147483648 read into a long has none.
        {"Name=Bad\nID=401\nWidth=-2147483648\nHeight=10000", "stock \"Bad\": its Width -2147483648 is out of range"},
        {"Name=Bad\nID=401\nWidth=2147483648\nHeight=10000", "stock \"Bad\": its Width 2147483648 is out of range"},
        {"Name=Bad\nID=0" + sized, "stock \"Bad\": its ID 0 is no stock number"},
        {"Name=Bad\nID=40000" + sized, "stock \"Bad\": its ID 40000 is out of range"},
        {"Name=Bad\nID=256" + sized, "stock \"Bad\": its ID 256 is that of the user-defined stock"},
        {"Name=Bad\nID=401\nWidth=20000\nHeight=10000\nwide labels", "stock \"Bad\": its line \"wide labels\" is no"},
        {"Name=Bad\nID=401" + sized + "\nLeftMargin=-5000", "stock \"Bad\": its LeftMargin -5000 is below 0"},
        {"Name=Bad\nID=401" + sized + "\nStockBottomMargin=-1", "stock \"Bad\": its StockBottomMargin -1 is below 0"},
        {"Name=Bad\nID=401" + sized + "\nXResolution=-203",
         "stock \"Bad\": its XResolution -203 is outside 0 (the model's) or 24 to 9600 dots per inch"},
        {"Name=Bad\nID=401" + sized + "\nYResolution=9601", "stock \"Bad\": its YResolution 9601 is outside"},
    };
    for (const auto& [lines, refusal] : cases) {
        const Imported result = Import(file(lines));
        // A part of the line is enough because some cases give just the telling words. The message
        // is cut to 60 characters, since one case has a name of 100,000.
        EXPECT_THAT(Refusals(result), testing::ElementsAre(testing::HasSubstr(refusal))) << lines.substr(0, 60);
        EXPECT_EQ(result.stocks, 1) << refusal;
        ASSERT_NE(UI().GetStocks().Find("Good"), nullptr) << refusal;
        EXPECT_EQ(UI().GetStocks().Find("Bad"), nullptr) << refusal;
        // Takes "Good" out again. If it stayed, the next case would find it even when its own
        // import had brought nothing.
        UI().Settings_Reset(kSettingsStocks);
    }
    // The longest name that a DEVMODE holds comes in.
    EXPECT_THAT(Refusals(Import(file("Name=" + longest + "\nID=401" + sized))), testing::IsEmpty());
    EXPECT_NE(UI().GetStocks().Find(longest.c_str()), nullptr);
    // And so do a stock at the ends of the ranges of its margins and resolutions.
    EXPECT_THAT(Refusals(Import(file("Name=Edge\nID=402" + sized +
                                     "\nLeftMargin=0\nTopMargin=1\nXResolution=24\n"
                                     "YResolution=9600"))),
                testing::IsEmpty());
    EXPECT_NE(UI().GetStocks().Find("Edge"), nullptr);
}

// A stock that an administrator writes by hand without an ID is a new one, which takes a free number, or the one of
// its name; the file's other stock edits come in with it.
TEST_F(SettingsFiles, AHandWrittenStockWithoutAnIdTakesAFreeNumber) {
    // The file gives "4 x 6" the ID that it already has, so this section edits an existing stock
    // and doesn't add one.
    const short taken = UI().GetStocks().Find("4 x 6")->GetID();
    const short fourByFour = UI().GetStocks().Find("4 x 4")->GetID();
    // Three ways for a stock to get its number: "4 x 6" states it, "Tiny" has none and is new, and
    // "4 x 4" has none but exists already. "Tiny" comes before "4 x 4" in the file and still must
    // not take the number of that stock.
    const Imported result = Import("KFM1\n<stock>\nName=4 x 6\nID=" + std::to_string(taken) +
                                   "\nWidth=101600\nHeight=88000\n</stock>\n<stock>\nName=Tiny\nWidth=20000\n"
                                   "Height=10000\n</stock>\n<stock>\nName=4 x 4\nWidth=101600\nHeight=99000\n"
                                   "</stock>\n");
    EXPECT_THAT(Refusals(result), testing::IsEmpty());
    // An edited stock counts as much as a new one: two edits and one addition make 3.
    EXPECT_EQ(result.stocks, 3);
    EXPECT_EQ(UI().GetStocks().Find("4 x 6")->GetHeight(), 88000);
    const Stock* const tiny = UI().GetStocks().Find("Tiny");
    ASSERT_NE(tiny, nullptr);
    // The braces refuse a narrowing conversion, so this would stop compiling if the constant no
    // longer fitted a short.
    EXPECT_GE(tiny->GetID(), short{Stock::kFirstId});
    // "Tiny" matches itself, so 1 means that its number is unique, and 2 or more that it collided
    // with another stock.
    EXPECT_EQ(
        std::ranges::count_if(UI().GetStocks(), [&](const Stock* stock) { return stock->GetID() == tiny->GetID(); }),
        1);
    EXPECT_EQ(UI().GetStocks().Find("4 x 4")->GetHeight(), 99000);
    EXPECT_EQ(UI().GetStocks().Find("4 x 4")->GetID(), fourByFour);
}

// Label and RFID share their settings; a Card's sections stay out of a Label printer and are named.
TEST_F(SettingsFiles, OnlyModelsThatShareSettingsTakeEachOthersSections) {
    const SamplePrinter card("Card"), rfid("RFID");
    const auto cardUI = MakeUI(card);
    auto* preset = new Preset(cardUI->GetPrtConfigDependencies());
    preset->SetName("Card's");
    preset->SetDevMode(cardUI->GetWorkingDevMode());
    cardUI->GetPresets().AddTail(preset);
    cardUI->Settings_Export(folder.Path("card.kds"), kSettingsAll, nullptr);
    // A copy held by value, so that it keeps the old settings even if the import changes the UI's
    // own object.
    const DevMode before = UI().GetWorkingSettings();
    Imported result = ImportPath(UI(), folder.Path("card.kds"));
    EXPECT_THAT(Refusals(result),
                testing::Contains("the printer's current settings: it was written for the Corvane Card, which shares "
                                  "no settings with the Corvane Label"));
    EXPECT_THAT(Refusals(result),
                testing::Contains(testing::StartsWith("driver settings: it was written for the Corvane Card")));
    EXPECT_EQ(UI().GetWorkingSettings(), before);
    EXPECT_EQ(UI().GetStocks().Find("CR-80"), nullptr);

    // Marks the Label's settings. The same 7 proves below that the RFID model took them, and at
    // the end that the Card's settings didn't replace them.
    UI().GetWorkingSettings().SetCopies(7);
    UI().Settings_Export(folder.Path("label.kds"), kSettingsAll, nullptr);
    const auto rfidUI = MakeUI(rfid);
    result = ImportPath(*rfidUI, folder.Path("label.kds"));
    EXPECT_THAT(Refusals(result), testing::IsEmpty());
    EXPECT_EQ(rfidUI->GetWorkingSettings().GetCopies(), 7);

    // An empty reason means that the section is taken. The first four lines are: no model named,
    // the printer's own model in other letter case, a model that shares its settings, and a prefix
    // without a model.
    const struct {
        const char* line;
        const char* why;
    } lines[] = {
        {"<stock>", ""},
        {"<stock model='corvane label'>", ""},
        {"<stock model='Corvane RFID'>", ""},
        {"<stock prefix='CVS'>", ""},
        {"<stock model='Corvane Tape'>",
         "it was written for the Corvane Tape, which shares no settings with the Corvane Label"},
        {"<stock prefix='XYZ'>", "it was written for the models of XYZ"},
    };
    // Asks the rule directly, without a file. The printers above have shown that the import acts
    // on it.
    for (const auto& [line, why] : lines)
        EXPECT_EQ(WhyNotImportSection(line, *printer.Model()), why) << line;
    // A DEVMODE names the model that wrote it, so Card's settings are refused as such in sections that name no model.
    std::string unnamed = folder.Read("card.kds");
    // The searched text is 21 characters long with its leading space, so "<stock model='Corvane
    // Card'>" becomes "<stock>". Each pass removes one occurrence, and the loop ends when none is
    // left.
    for (size_t at; (at = unnamed.find(" model='Corvane Card'")) != std::string::npos;)
        unnamed.erase(at, 21);
    result = ImportPath(UI(), folder.Write("unnamed.kds", unnamed));
    const std::string another = "of another model than the Corvane Label, which shares no settings with it";
    EXPECT_THAT(Refusals(result), testing::Contains("the printer's current settings: they are " + another));
    EXPECT_THAT(Refusals(result),
                testing::Contains("preset \"Card's\": its settings are " + another + "; no preset changed"));
    EXPECT_EQ(UI().GetWorkingSettings().GetCopies(), 7);
}

// Current settings given twice are as a value named twice: nobody can tell which the file meant, so neither comes in.
TEST_F(SettingsFiles, CurrentSettingsGivenTwiceStayAsTheyWere) {
    // Exports the current settings with the given number of copies and cuts their section out of
    // the file, so that several such sections can be joined under one header.
    const auto current = [&](int copies) {
        UI().GetWorkingSettings().SetCopies(copies);
        UI().Settings_Export(folder.Path("current.kds"), kSettingsDevMode, nullptr);
        const std::string text = folder.Read("current.kds");
        const size_t start = text.find("<preset default='true'"), end = text.find("</preset>");
        EXPECT_NE(end, std::string::npos);
        // "</preset>" is 9 characters long, so end + 9 is the place just behind it, and the
        // difference to start is the length of the whole section.
        return text.substr(start, end + 9 - start) + "\r\n";
    };
    const std::string three = current(3), five = current(5);
    const std::string head = std::string(kSettingsFileHeader) + "\r\n\r\n";
    // Neither 3 nor 5, so the number of copies afterwards tells which won: the first section, the
    // second, or what the printer had.
    UI().GetWorkingSettings().SetCopies(9);
    Imported result = ImportPath(UI(), folder.Write("twice.kds", head + three + five));
    EXPECT_THAT(
        Refusals(result),
        testing::ElementsAre("the printer's current settings: the file gives them 2 times; they stay as they were"));
    EXPECT_FALSE(result.devMode);
    EXPECT_EQ(UI().GetWorkingSettings().GetCopies(), 9);

    // The counter-check: the same section alone is taken, so its repetition was the reason for the
    // refusal above.
    result = ImportPath(UI(), folder.Write("once.kds", head + five));
    EXPECT_THAT(Refusals(result), testing::IsEmpty());
    EXPECT_TRUE(result.devMode);
    EXPECT_EQ(UI().GetWorkingSettings().GetCopies(), 5);
}

TEST_F(SettingsFiles, ANetworkSectionStaysUnderItsRootAndRestartsOnANewPort) {
    // Has to stand before the imports, because it records the commands that they send to the
    // monitor.
    const ScriptedMonitor monitor;
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 6000);
    UI().Settings_Export(folder.Path("network.kds"), kSettingsNetwork, nullptr);
    const std::string text = folder.Read("network.kds");
    // The file says 6000 and the printer now says 7000, so each import below shows whether it
    // moved the port.
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 7000);

    OString legacy = text, hostile = text;
    legacy.Replace("XPML Server Port", "TCP Port");
    // With the value under its other name the section is still taken, but it brings no server
    // port. The port stays at 7000, and as nothing moved, no restart is sent.
    EXPECT_TRUE(Import(legacy.Narrow()).networkSettings);
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPPort(), 7000u);
    EXPECT_THAT(monitor.Commands("restart"), testing::IsEmpty());

    Import(text);
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPPort(), 6000u);
    // The list covers both imports so far: one restart in total, for the change from 7000 to 6000.
    EXPECT_THAT(monitor.Commands("restart"), testing::ElementsAre("<network action='restart'/>"));

    // The key in brackets is relative to the root of the network settings, and "[]" is that root
    // itself. A full path in its place must not lead the import to write elsewhere in the
    // registry.
    ASSERT_GT(hostile.Replace("[]", "[Global:Planted]"), 0);
    Import(hostile.Narrow());
    EXPECT_FALSE(printer.Registry().KeyExists("Global:Planted"));

    // A later section keeps the port that was here before the file, not the one an earlier section brought.
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 7000);
    // The first section brings 6000 and the second names no server port. The second therefore puts
    // back the 7000 from before the file, and the last section decides.
    Import(text + legacy.Narrow());
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPPort(), 7000u);

    // The flag tells of the network section alone: a good security section after an unclosed one doesn't set it.
    OString unclosed = text;
    // Makes sure that a security section really follows the network section, since the case is
    // about a good section after an unclosed one.
    ASSERT_THAT(text, testing::HasSubstr("\r\n<security>\r\n"));
    // Exactly one closing line may go, or the text would be damaged in more places than the test
    // means.
    ASSERT_EQ(unclosed.Replace("</network>", ""), 1);
    const Imported security = Import(unclosed.Narrow());
    EXPECT_FALSE(security.networkSettings);
    EXPECT_THAT(Refusals(security),
                testing::ElementsAre("network settings: the section has no closing line </network>"));
}

// A network section changes the printer's link as a whole: one damaged line leaves every network setting as it was,
// the server port too, and is named.
TEST_F(SettingsFiles, ADamagedNetworkLineKeepsTheWholeSection) {
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 6000);
    UI().GetNetworkPolicy().SetTCPTimeout(4321);
    UI().Settings_Export(folder.Path("network.kds"), kSettingsNetwork, nullptr);
    OString text = OString::FromUTF8(folder.Read("network.kds"));
    // Both live values now differ from those in the file: port 7000 against 6000, timeout 1234
    // against 4321. A value that was taken in spite of the damage can be told at once.
    printer.Registry().SetDWORD(ClientUtility::kTcpPortPath, 7000);
    UI().GetNetworkPolicy().SetTCPTimeout(1234);

    const int port = text.Find("\"XPML Server Port\"=dword:");
    ASSERT_GE(port, 0);
    const OString damaged = "\"XPML Server Port\"=dword:ZZZZ";
    // Replaces the line from its name up to the carriage return, whatever digits it holds. Port
    // 6000 is exported as dword:00001770 and becomes dword:ZZZZ, and the line break stays in
    // place.
    text = text.Left(port) + damaged + text.Mid(text.Find(L'\r', port));
    const Imported result = Import(text.ToUTF8());
    EXPECT_FALSE(result.networkSettings);
    EXPECT_THAT(Refusals(result), testing::ElementsAre("network settings: the line " + damaged.ToUTF8() +
                                                       " is damaged; none of the network settings changed"));
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPPort(), 7000u);
    // The timeout's own line in the file is sound and reads 4321, so 1234 here shows that the good
    // values of the section were held back too.
    EXPECT_EQ(UI().GetNetworkPolicy().GetTCPTimeout(), 1234u);
}

TEST_F(SettingsFiles, AnInstallGivesDefaultsAndAnUpgradeKeepsTheUsersSettings) {
    // The first argument is the setup log, and null means that there is none to write to.
    SampleUI().InitializeDefaultSettings(nullptr, printer.Handle(), false);
    EXPECT_NE(UI().GetStocks().Find("4 x 8"), nullptr);
    DriverSettings settings;
    settings.Load(printer.Registry());
    EXPECT_TRUE(settings.MonitorStatus());

    // The changes come after the installation, so the upgrade that follows has settings of the
    // user to keep.
    Customize();
    SampleUI().UpdateDriverSettings(nullptr, printer.Handle());
    EXPECT_NE(NextUI().GetPresets().FindName("Mirrored"), nullptr);
    EXPECT_EQ(UI().GetStocks().Find("4 x 4")->GetHeight(), 99000);

    // A null printer handle must be borne quietly. Nothing is checked afterwards; a crash or an
    // exception here would fail the test.
    SampleUI().InitializeDefaultSettings(nullptr, nullptr, false);
}

// An upgrade whose status archive and CPX3 library changed, each with the same size and a date older than the first
// install, replaces both files; a file that is in use stays as it was, and the setup log tells so.
TEST(DriverSetup, AnUpgradeReplacesTheHelperFilesWhoseMembersChanged) {
    // Keeps the entries in memory, so the test can read what the setup reported. The setup takes
    // the log as a shared pointer, and the test holds on to it for its own look.
    struct RecordingLog : OEventLog {
        RecordingLog() : OEventLog(L"Test", true, kDefaultMask) {}
        void Write(unsigned long, const OString& text) override { entries.push_back(text.Narrow()); }
        std::vector<std::string> entries;
    };
    const OwnFamily family("Corvane_Helpers");
    const OString driver = "Corvane Helpers";
    // Builds the members of a release's archive. The contents differ in one digit, such as "status
    // of release 1" and "status of release 2", so neither the size nor the unchanged date gives
    // the difference away. The suffix s makes a string of the literal; a bare literal plus a char
    // would move a pointer.
    const auto release = [](char number) {
        return std::vector<ZipMember>{{"Corvane Helpers.model", "Include = Corvane Label\r\nNeedsCPX3Files = 1\r\n"},
                                      {"Corvane_V3_Status.ddz", "status of release "s + number},
                                      {"CPXPrinter.dll", "library of release "s + number}};
    };
    const OString status = DriverUtility::GetDriverFile("Corvane_V3_Status.ddz"),
                  library = DriverUtility::GetCPXPrinterFile();
    const auto log = std::make_shared<RecordingLog>();
    family.InstallRelease(release('1'), kNewYear2020);
    family.InstallDriver(driver);
    {
        // Lives in a scope of its own, because Windows doesn't delete a driver that a printer
        // still uses. The printer has to be gone before DeletePrinterDriverW runs at the end.
        SamplePrinter printer("Label", {}, "Helpers Label");
        printer.GiveDriver(driver);
        SampleUI().UpdateDriverSettings(log, printer.Handle());
        EXPECT_EQ(ReadWholeFile(status), "status of release 1");
        EXPECT_EQ(ReadWholeFile(library), "library of release 1");

        family.InstallRelease(release('2'), kNewYear2020);
        SampleUI().UpdateDriverSettings(log, printer.Handle());
        EXPECT_EQ(ReadWholeFile(status), "status of release 2");
        EXPECT_EQ(ReadWholeFile(library), "library of release 2");
        // Checked before the blocked upgrade, so the entry found later can only come from that
        // one.
        EXPECT_THAT(log->entries, testing::Not(testing::Contains(testing::HasSubstr("Could not install"))));

        family.InstallRelease(release('3'), kNewYear2020);
        {
            // Opened with a share mode of 0, so nobody else can open, replace or delete the
            // library while the handle lives. The inner scope closes it again before the files are
            // read below.
            const UniqueHandle inUse(CreateFileW(library, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(inUse);
            SampleUI().UpdateDriverSettings(log, printer.Handle());
        }
        // The two files are handled independently: the status archive moves on to release 3
        // although the library could not be replaced and stays at 2.
        EXPECT_EQ(ReadWholeFile(status), "status of release 3");
        EXPECT_EQ(ReadWholeFile(library), "library of release 2");
        EXPECT_THAT(log->entries, testing::Contains(testing::HasSubstr("Could not install " + library.Narrow())));
    }
    OFile::Delete(status);
    OFile::Delete(library);
    // The function takes its driver name as a pointer to writable characters, hence the cast.
    DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(driver.c_str()));
}

TEST_F(SettingsFiles, AnInstallLetsNoPlainUserWriteWhatOthersTrust) {
    const PrinterRegistry& registry = printer.Registry();
    constexpr UsersMay kReadWrite{true, true, false}, kRead{true, false, false}, kNothing{};
    // Who may do what below each root: users read and write their own settings, read the shared
    // ones, and get no access to the secrets.
    const std::pair<const char*, UsersMay> keys[] = {
        {"LOCAL:", kReadWrite}, {"DATA:", kRead}, {"ADMIN:", kRead}, {"SECRETS:", kNothing}};
    // The first round checks the rights that an installation sets. The second opens the keys again
    // and checks that an upgrade puts them right.
    SampleUI().InitializeDefaultSettings(nullptr, printer.Handle(), false);
    for (const auto& [key, users] : keys)
        EXPECT_EQ(WhatUsersMay(registry, key), users) << key;

    // An upgrade mends the keys that an older driver left open, with all below them, takes back what the monitor let
    // anyone write of the shared settings, and leaves the users' own as they are.
    for (const auto& [key, users] : keys) {
        registry.SetKeySecurity(key, ORegistry::kUsersWrite);
        // Creates two levels of keys below the root. They come into being while it is open to
        // users, so mending the root alone would leave them as they are.
        registry.SetString(OString(key) + "Left Open/Below/Value", "planted");
    }
    SampleUI().UpdateDriverSettings(nullptr, printer.Handle());
    for (const auto& [key, users] : keys) {
        // "LOCAL:" belongs to the users and stays writable, so the rights of the keys below it are
        // not checked. Below the other three roots, both levels must end with the same rights as
        // their root.
        const bool ours = OString(key) != "LOCAL:";
        EXPECT_EQ(WhatUsersMay(registry, key), ours ? users : kReadWrite) << key;
        for (const OString& below : {OString(key) + "Left Open", OString(key) + "Left Open/Below"})
            EXPECT_TRUE(!ours || WhatUsersMay(registry, below) == users) << below.ToUTF8();
    }
}
