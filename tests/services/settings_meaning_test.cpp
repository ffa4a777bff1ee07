#include "core/base/ofile.h"
#include "core/printer/setting_values.h"
#include "core/printer/user_info.h"
#include "frame/settings_file.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

struct SettingsMeaning : SampleUITest {
    std::string Export() {
        EXPECT_FALSE(UI().ExportSettingsFile(folder.Path("all.kds"), kSettingsAll).value_or(SettingsExport()).tooLarge);
        return folder.Read("all.kds");
    }

    SettingsImport Import(const std::string& text) {
        return NextUI().ImportSettings(folder.Write("in.kds", text), kSettingsAll);
    }

    // A file of the given sections alone.
    static std::string File(const std::string& sections) {
        return std::string(kSettingsFileHeader) + "\r\n\r\n" + sections;
    }

    std::string DriverSection(const std::string& lines) {
        return "<settings model='" + UI().GetModel()->GetModelName().ToUTF8() + "'>\r\n" + lines +
               "\r\n</settings>\r\n";
    }

    static std::string Reasons(const SettingsImport& imported) {
        std::string reasons;
        for (const KdsRefusal& refusal : imported.refused)
            reasons += (refusal.section + ": " + refusal.reason).ToUTF8() + "\n";
        return reasons;
    }

    TempFolder folder;
};

}  // namespace

// What a file doesn't name keeps what was stored: a heading alone, or a section of only headings, is refused as an
// empty section is, and a section that names some values leaves the others. Each case stands beside the one just
// inside its rule.
TEST_F(SettingsMeaning, ASectionChangesOnlyWhatItNames) {
    const struct Case {
        const char* name;
        const char* sections;  // the file's sections; "DRIVER(...)" is the driver's section of the printer's model
        const char* reason;    // a refusal that the import gives, empty for none
        const char* path;
        long stored;  // what `path` holds afterwards
    } kCases[] = {
        {"a security heading alone", "<security>\r\n[]\r\n</security>",
         "security settings: the section holds no value; none of the security settings changed",
         "SECURITY:Local Access Level", UserInfo::kAdministrator},
        {"an empty security section", "<security>\r\n</security>", "security settings: the section holds no key",
         "SECURITY:Local Access Level", UserInfo::kAdministrator},
        {"a security section of one value",
         "<security>\r\n[]\r\n\"Network Access Level\"=dword:00000002\r\n</security>", "",
         "SECURITY:Local Access Level", UserInfo::kAdministrator},
        {"the value that it names", "<security>\r\n[]\r\n\"Network Access Level\"=dword:00000002\r\n</security>", "",
         "SECURITY:Network Access Level", 2},
        {"a network heading alone", "<network>\r\n[]\r\n</network>",
         "network settings: the section holds no value; none of the network settings changed",
         "NETWORK:XPML Server Port", 65535},
        {"network headings alone", "<network>\r\n[]\r\n[/]\r\n</network>", "the section holds no value",
         "NETWORK:XPML Server Port", 65535},
        {"a network section of one value", "<network>\r\n[]\r\n\"Connection Retries\"=dword:00000003\r\n</network>", "",
         "NETWORK:XPML Server Port", 65535},
        {"a value named in two sections of its kind",
         "<network>\r\n[]\r\n\"XPML Server Port\"=dword:0000138a\r\n</network>\r\n<network>\r\n[]\r\n\"XPML "
         "Server Port\"=dword:0000138b\r\n</network>",
         "network settings: the value \"XPML Server Port\" is given more than once", "NETWORK:XPML Server Port", 65535},
        {"values named in two sections of their kind",
         "<network>\r\n[]\r\n\"XPML Server Port\"=dword:0000138a\r\n</network>\r\n<network>\r\n[]\r\n"
         "\"Connection Retries\"=dword:00000003\r\n</network>",
         "", "NETWORK:XPML Server Port", 5002},
        {"a driver heading alone", "DRIVER([Status])",
         "driver settings: the section holds no value; none of the driver settings changed",
         "Settings:Status/Monitoring Mode", 2},
        {"a driver section of one value", "DRIVER([Status]\r\n\"Show Icon\"=dword:00000001)", "",
         "Settings:Status/Monitoring Mode", 2},
        {"a value named once", "DRIVER([Status]\r\n\"Show Icon\"=dword:00000001)", "", "Settings:Status/Show Icon", 1},
        // A value named twice is refused, whatever the case of its name, and keeps what was stored.
        {"a value named twice",
         "DRIVER([Status]\r\n\"Show Icon\"=dword:00000001\r\n\"show icon\"=dword:00000000\r\n\"Monitoring "
         "Mode\"=dword:00000003)",
         "driver settings: the value \"Show Icon\" is given more than once in its key and keeps the one it had",
         "Settings:Status/Show Icon", 0},
        {"the other values of its key",
         "DRIVER([Status]\r\n\"Show Icon\"=dword:00000001\r\n\"Show Icon\"=dword:00000000"
         "\r\n\"Monitoring Mode\"=dword:00000003)",
         "given more than once", "Settings:Status/Monitoring Mode", 3},
        {"a value named twice below two headings of its key",
         "DRIVER([Status]\r\n\"Send Timeout\"=dword:00001000\r\n[STATUS]\r\n\"Send Timeout\"=dword:00002000)",
         "\"Send Timeout\" is given more than once", "Settings:Status/Send Timeout", 3000},
        {"a value of a key named twice",
         "DRIVER([Status]\r\n\"Send Timeout\"=dword:00001000\r\n[STATUS]\r\n\"Response Timeout\"=dword:00002000)", "",
         "Settings:Status/Send Timeout", 0x1000},
        {"a security value named twice",
         "<security>\r\n[]\r\n\"Local Access Level\"=dword:00000001\r\n\"LOCAL ACCESS LEVEL\"=dword:00000001\r\n"
         "\"Network Access Level\"=dword:00000002\r\n</security>",
         "security settings: the value \"Local Access Level\" is given more than once", "SECURITY:Local Access Level",
         UserInfo::kAdministrator},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        printer.SetAccessLevel(UserInfo::kAdministrator);
        PrinterRegistry& registry = printer.Registry();
        registry.SetDWORD("SECURITY:Local Access Level", UserInfo::kAdministrator);
        registry.SetDWORD("SECURITY:Network Access Level", UserInfo::kUser);
        registry.SetDWORD("NETWORK:XPML Server Port", 65535);
        registry.SetDWORD("Settings:Status/Monitoring Mode", 2);
        registry.SetDWORD("Settings:Status/Show Icon", 0);
        registry.SetDWORD("Settings:Status/Send Timeout", 3000);
        std::string sections = test.sections;
        if (sections.starts_with("DRIVER("))
            sections = DriverSection(sections.substr(7, sections.size() - 8));
        const SettingsImport imported = Import(File(sections));
        if (*test.reason)
            EXPECT_THAT(Reasons(imported), HasSubstr(test.reason));
        else
            EXPECT_EQ(Reasons(imported), "");
        EXPECT_EQ(registry.GetLong(test.path, -1), test.stored);
    }
}

// A stored value that no import would take is exported as the driver reads it, so that the export imports whole; one
// inside its range goes out as it is.
TEST_F(SettingsMeaning, AStoredValueOutsideItsRangeIsExportedAsItIsRead) {
    const struct Case {
        const char* path;
        long planted;
        long exported;
    } kCases[] = {
        {"SECURITY:Local Access Level", 9, UserInfo::kAdministrator},
        {"SECURITY:Local Access Level", UserInfo::kAdministrator, UserInfo::kAdministrator},
        {"NETWORK:XPML Server Port", 70000, 65535},
        {"NETWORK:XPML Server Port", 65535, 65535},
        {"Settings:Status/Show Icon", 5, 1},
        {"Settings:Status/Show Icon", 0, 0},
        {"Settings:Status/Monitoring Mode", -4, 0},
        {"Settings:Cleaning/Reminder Frequency", 100, 120},
        {"Settings:Cleaning/Reminder Frequency", 60, 60},
        // 0 is the model's own resolution, beside the range.
        {"Settings:Specifications/X Resolution", 0, 0},
        {"Settings:Specifications/X Resolution", 10, 24},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(std::string(test.path) + " = " + std::to_string(test.planted));
        printer.SetAccessLevel(UserInfo::kAdministrator);
        printer.Registry().SetDWORD(test.path, test.planted);
        const std::string exported = Export();
        const SettingsImport imported = Import(exported);
        EXPECT_EQ(Reasons(imported), "");
        EXPECT_EQ(printer.Registry().GetLong(test.path, -1), test.exported);
        EXPECT_EQ(Export(), exported);
    }
}

// What an export writes, its import takes whole, also where the printer's settings hide stocks: the user-defined stock,
// which they disable, and stored stocks wider than the paper that their override restates. The hidden stocks are left
// out of the file and stay stored.
TEST_F(SettingsMeaning, AnExportImportsWholeWhereTheSettingsHideStocks) {
    printer.SetAccessLevel(UserInfo::kAdministrator);
    PrinterRegistry& registry = printer.Registry();
    UI().Settings_Save();
    ASSERT_TRUE(UI().GetStocks().Find("4 x 6"));
    registry.SetDWORD("Settings:Disable User-Defined Paper Size", 1);
    registry.SetDWORD("Settings:Specifications/Override", 1);
    registry.SetDWORD("Settings:Specifications/Maximum Paper Width", 80000);
    NextUI();
    const std::string exported = Export();
    EXPECT_THAT(exported, HasSubstr("Name=2 x 1"));
    EXPECT_THAT(exported, Not(HasSubstr("Name=USER")));
    EXPECT_THAT(exported, Not(HasSubstr("Name=4 x 6")));
    const SettingsImport imported = Import(exported);
    EXPECT_EQ(Reasons(imported), "");
    EXPECT_GT(imported.result.stocks, 0);
    EXPECT_EQ(registry.GetLong("Settings:Specifications/Maximum Paper Width", -1), 80000);
    EXPECT_TRUE(NextUI().GetStocks().Find("4 x 6"));
    EXPECT_EQ(Export(), exported);
}

// A sensor level goes out as the page reads it, and bytes longer than the table allows are left out, so that the
// import keeps what the printer holds: either way the export imports whole and reads as the stored value did.
TEST_F(SettingsMeaning, AStoredTextOrBytesOutsideItsRangeIsExportedAsItIsRead) {
    const OString levelPath = "Settings:See Through Sensor Level";
    const SettingValue& levels = SettingValueOf("Settings:", "", "See Through Sensor Level");
    const auto readLevel = [&] { return levels.NearestText(printer.Registry().GetString(levelPath, levels.fallback)); };
    const struct LevelCase {
        const char* planted;
        const char* read;
    } kLevels[] = {
        {"9.9", "1.5"}, {"3.4", "1.5"}, {"3.3", "3.3"}, {"1.55", "1.5"}, {".5", "0.5"}, {"-1", "1.5"}, {"0", "0"},
    };
    for (const LevelCase& test : kLevels) {
        SCOPED_TRACE(test.planted);
        printer.Registry().SetString(levelPath, test.planted);
        EXPECT_EQ(readLevel(), test.read);
        const SettingsImport imported = Import(Export());
        EXPECT_EQ(Reasons(imported), "");
        EXPECT_EQ(readLevel(), test.read);
    }
    // A level stored as a number is no text: the page reads its default.
    printer.Registry().SetDWORD(levelPath, 5);
    EXPECT_EQ(Reasons(Import(Export())), "");
    EXPECT_EQ(printer.Registry().GetString(levelPath), levels.fallback);
    EXPECT_EQ(readLevel(), levels.fallback);

    const struct BytesCase {
        const char* key;
        const char* name;
    } kBytes[] = {{"", "Current DevMode"}, {"Encoders", "pjm"}};
    for (const BytesCase& test : kBytes) {
        SCOPED_TRACE(test.name);
        const OString path = OString("Settings:") + test.key + (*test.key ? "/" : "") + test.name;
        const SettingValue& row = SettingValueOf("Settings:", test.key, test.name);
        for (const long size : {row.maximum + 1, row.maximum}) {
            SCOPED_TRACE(size);
            const ByteVector planted(static_cast<size_t>(size), uint8_t{0x5A});
            printer.Registry().SetBinary(path, planted);
            const std::string exported = Export();
            EXPECT_EQ(exported.find("\"" + std::string(test.name) + "\"=") != std::string::npos, size <= row.maximum);
            const SettingsImport imported = Import(exported);
            EXPECT_EQ(Reasons(imported), "");
            EXPECT_EQ(printer.Registry().GetBinary(path), planted);
        }
    }
}

// An export that would be larger than any import reads is refused and leaves no file; one of the bound exactly is
// written.
TEST_F(SettingsMeaning, AnExportOverTheImportsBoundIsRefused) {
    const OString folderPath = "Settings:Printer Code/Folder";
    printer.Registry().SetString(folderPath, "");
    const size_t base = Export().size();
    const size_t room = kLargestSettingsFile - base;
    printer.Registry().SetString(folderPath, OString(std::string(room, 'f')));
    // A file of the bound imports, as the import's own test shows.
    EXPECT_EQ(Export().size(), kLargestSettingsFile);

    printer.Registry().SetString(folderPath, OString(std::string(room + 1, 'f')));
    const OString path = folder.Path("big.kds");
    const std::optional<SettingsExport> refused = UI().ExportSettingsFile(path, kSettingsAll);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->tooLarge);
    EXPECT_EQ(refused->result, KDSettingsResult());
    EXPECT_FALSE(OFile::Exists(path));
}

namespace {

// A preset of the name, with the printer's current settings that an export holds.
std::string PresetNamed(const std::string& exported, const std::string& name) {
    const size_t at = exported.find("<preset default='true'");
    const size_t data = exported.find("\r\nData=", at), end = exported.find("</preset>", at) + 9;
    const std::string head = exported.substr(at, data - at);
    return "<preset" + head.substr(head.find(' ', 8)) + "\r\nName=" + name + exported.substr(data, end - data) + "\r\n";
}

}  // namespace

// Nothing of a file is dropped, hidden or merged without a word: each case beside the one just inside its rule.
TEST_F(SettingsMeaning, WhatAnImportLeavesOutItNames) {
    const std::string exported = Export();
    const auto stock = [](const std::string& fields) {
        return "<stock>\r\nName=Bulk\r\n" + fields + "\r\n</stock>\r\n";
    };
    const auto alias = [](const std::string& name, const std::string& fields = "") {
        return "<aliasfont>\r\nName=" + name + "\r\nPrinterFont=Mono\r\n" + fields + (fields.empty() ? "" : "\r\n") +
               "</aliasfont>\r\n";
    };
    const std::string sheet = "Type=256\r\nWidth=100000\r\nHeight=150000\r\n";
    const struct Case {
        const char* name;
        std::string sections;
        const char* reason;  // the one refusal, empty for none
        int stocks, presets, aliases;
    } kCases[] = {
        {"a stock named as the user-defined one", stock("Width=50000\r\nHeight=50000").replace(14, 4, "user"),
         "stock \"user\": it is named as the user-defined stock \"USER\", which only a stock with User=1 replaces", 0,
         0, 0},
        {"a stock of another name", stock("Width=50000\r\nHeight=50000").replace(14, 4, "user 2"), "", 1, 0, 0},
        {"a stock wider than the printer", stock("Width=500000\r\nHeight=50000"),
         "stock \"Bulk\": its size 500000 x 50000 is outside the 10000 to 118000 x 5000 to 1000000 microns that the "
         "Corvane Label takes",
         0, 0, 0},
        {"a stock as wide as the printer", stock("Width=118000\r\nHeight=50000"), "", 1, 0, 0},
        {"a stock too short", stock("Width=50000\r\nHeight=4999"), "its size 50000 x 4999 is outside", 0, 0, 0},
        {"a stock just long enough", stock("Width=50000\r\nHeight=5000"), "", 1, 0, 0},
        {"a stock wider than the printer with its margins",
         stock("Width=100000\r\nHeight=50000\r\nLeftMargin=10000\r\nRightMargin=10000"),
         "stock \"Bulk\": its width with its margins, 120000, is more than the 118000 microns", 0, 0, 0},
        {"a stock as wide as the printer with its margins",
         stock("Width=100000\r\nHeight=50000\r\nLeftMargin=9000\r\nRightMargin=9000"), "", 1, 0, 0},
        {"a sheet whose margins leave nothing", stock(sheet + "LeftMargin=50000\r\nRightMargin=50000"),
         "stock \"Bulk\": its LeftMargin and RightMargin together, 100000, leave nothing of its Width 100000", 0, 0, 0},
        {"a sheet whose margins leave some", stock(sheet + "LeftMargin=50000\r\nRightMargin=49999"), "", 1, 0, 0},
        {"a stock with its Width twice", stock("Width=50000\r\nHeight=50000\r\nWidth=60000"),
         "stock \"Bulk\": its Width is given more than once", 0, 0, 0},
        {"a stock with its Width in another case", stock("Width=50000\r\nHeight=50000\r\nwidth=60000"),
         "stock \"Bulk\": its field width is none that it has", 0, 0, 0},
        {"a stock with its Width once", stock("Width=50000\r\nHeight=50000"), "", 1, 0, 0},
        {"a stock with a second Name", stock("Width=50000\r\nHeight=50000\r\nName=Other"),
         "stock \"Bulk\": its Name is given more than once", 0, 0, 0},
        {"a stock of no known type", stock("Width=50000\r\nHeight=50000\r\nType=7"),
         "stock \"Bulk\": its Type 7 is neither 0 (a roll) nor 256 (sheets)", 0, 0, 0},
        {"a stock of no known kind", stock("Width=50000\r\nHeight=50000\r\nKind=9"),
         "stock \"Bulk\": its Kind 9 is outside 0 to 3", 0, 0, 0},
        {"a stock of the last kind", stock("Width=50000\r\nHeight=50000\r\nKind=3"), "", 1, 0, 0},
        {"a stock of fewer than no rows of dots", stock("Width=50000\r\nHeight=50000\r\nRasterYDotCount=-1"),
         "stock \"Bulk\": its RasterYDotCount -1 is outside 0 to 18897, the dots of its Height at 9600 dpi", 0, 0, 0},
        {"a stock of more rows of dots than its height holds",
         stock("Width=50000\r\nHeight=50000\r\nRasterYDotCount=18898"), "its RasterYDotCount 18898 is outside", 0, 0,
         0},
        {"a stock of as many rows of dots as its height holds",
         stock("Width=50000\r\nHeight=50000\r\nRasterYDotCount=18897"), "", 1, 0, 0},
        {"a preset with a second Name", PresetNamed(exported, "Twice\r\nName=Other"),
         "preset \"Twice\": its Name is given more than once", 0, 0, 0},
        {"a preset with its Data twice", PresetNamed(exported, "Twice\r\nData=AAAA"),
         "preset \"Twice\": its Data is given more than once", 0, 0, 0},
        {"a preset of a colour", PresetNamed(exported, "Twice\r\nColour=red"),
         "preset \"Twice\": its field Colour is none that it has", 0, 0, 0},
        {"a preset with a description", PresetNamed(exported, "Twice\r\nDescription=Kept"), "", 0, 1, 0},
        {"presets of one name in two cases", PresetNamed(exported, "Twice") + PresetNamed(exported, "TWICE"),
         "preset \"TWICE\": the file holds more than one preset of this name; no preset changed", 0, 0, 0},
        {"presets of two names", PresetNamed(exported, "Twice") + PresetNamed(exported, "Twice 2"), "", 0, 2, 0},
        {"aliases of one name in two cases", alias("Narrow") + alias("NARROW"),
         "aliasfont \"NARROW\": the file holds more than one of this name; none of its kind changed", 0, 0, 0},
        {"aliases of two names", alias("Narrow") + alias("Narrower"), "", 0, 0, 2},
        {"an alias offered in no way", alias("Narrow", "EnumerationMethod=99"),
         "aliasfont \"Narrow\": its EnumerationMethod 99 is neither 0 nor 1", 0, 0, 0},
        {"an alias offered as scalable", alias("Narrow", "EnumerationMethod=1"), "", 0, 0, 1},
        {"an alias of no width", alias("Narrow", "ScaleX=0"),
         "aliasfont \"Narrow\": its ScaleX of 0% is outside 2.5% to 4000%", 0, 0, 0},
        {"an alias of the least width", alias("Narrow", "ScaleX=0.025"), "", 0, 0, 1},
        {"an alias of a negative height", alias("Narrow", "ScaleY=-3"), "its ScaleY of -300% is outside", 0, 0, 0},
        {"an alias far too wide", alias("Narrow", "NominalWidth=2147483648"), "its NominalWidth of", 0, 0, 0},
        {"an alias of the greatest width", alias("Narrow", "NominalWidth=40"), "", 0, 0, 1},
        {"an alias of a colour", alias("Narrow", "Colour=red"),
         "aliasfont \"Narrow\": its field Colour is none that it has", 0, 0, 0},
        {"an alias of two names", alias("Narrow", "Name=Wide"),
         "aliasfont \"Narrow\": its Name is given more than once", 0, 0, 0},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.name);
        const SettingsImport imported = Import(File(test.sections));
        const std::string reasons = Reasons(imported);
        if (*test.reason) {
            EXPECT_THAT(reasons, HasSubstr(test.reason));
            EXPECT_EQ(std::ranges::count(reasons, '\n'), 1) << reasons;
        } else {
            EXPECT_EQ(reasons, "");
        }
        EXPECT_EQ(imported.result.stocks, test.stocks);
        EXPECT_EQ(imported.result.presets, test.presets);
        EXPECT_EQ(imported.result.aliasFonts, test.aliases);
        UI().Settings_Reset(kSettingsAll);
    }
    // The fields of the other fonts mean what the pages let them mean too.
    const struct FontCase {
        const char* tag;
        const char* fields;
        const char* reason;
    } kFonts[] = {
        {"optionalfont", "Type=3", "optionalfont \"Gothic\": its Type 3 is neither 1 nor 2"},
        {"optionalfont", "Type=2", ""},
        {"optionalfont", "ScaleY=0.02", "optionalfont \"Gothic\": its ScaleY of 2% is outside 2.5% to 4000%"},
        {"optionalfont", "ScaleY=0.025", ""},
        {"optionalfont", "BasePointSize=0", "optionalfont \"Gothic\": its BasePointSize is not above 0"},
        {"optionalfont", "BasePointSize=0.5", ""},
        {"optionalfont", "Weight=1001", "its Weight 1001 is outside 0 to 1000"},
        {"optionalfont", "Weight=1000", ""},
        {"optionalfont", "CodePage=12345",
         "optionalfont \"Gothic\": its CodePage 12345 is no code page that this system converts with"},
        {"optionalfont", "CodePage=1250\r\nSourceCodePage=12345", "its SourceCodePage 12345 is no code page"},
        {"optionalfont", "CodePage=1250\r\nSourceCodePage=1250", ""},
        {"optionalfont", "CodePage=0\r\nSourceCodePage=850", ""},
        {"optionalfont", "CodePage=2\r\nSourceCodePage=65001", ""},
        {"barfont", "Name=Gothic Bar Code Font 1", "barfont \"Gothic Bar Code Font 1\": its Name is longer than 20"},
        {"barfont", "Name=Gothic Bar Code Font", ""},
        {"rfidfont", "FontRatio=15", "rfidfont \"Gothic\": its FontRatio 15 is none of -99, -25, -20, -10, 0, 10, 20"},
        {"rfidfont", "FontRatio=-99", ""},
        {"barfont", "Symbology=9999", "barfont \"Gothic\": its Symbology 9999 is none that the driver knows"},
        {"barfont", "Rotation=4", "barfont \"Gothic\": its Rotation 4 is outside 0 to 3"},
        {"barfont", "Rotation=3", ""},
        {"barfont", "HumanReadable=3", "its HumanReadable 3 is outside 0 to 2"},
        {"barfont", "HumanReadable=2", ""},
        {"barfont", "Mils=251", "its Mils 251 is outside 0 to 250"},
        {"barfont", "Mils=250", ""},
        {"barfont", "Mils=-1", "its Mils -1 is outside 0 to 250"},
        // Past 2000 dots per inch a dot is less than a mil, which the page offers as 0.
        {"barfont", "Mils=0", ""},
        {"magstripefont", "Track=4", "magstripefont \"Gothic\": its Track 4 is outside 1 to 3"},
        {"magstripefont", "Track=3", ""},
        {"magstripefont", "TrackFormat=2", "its TrackFormat 2 is outside 0 to 1"},
        {"magstripefont", "TrackFormat=1", ""},
        {"magstripefont", "InputEncoding=2", "its InputEncoding 2 is outside 0 to 1"},
        {"rfidfont", "InputEncoding=3", "rfidfont \"Gothic\": its InputEncoding 3 is outside 0 to 2"},
        {"rfidfont", "InputEncoding=2", ""},
        {"downloadedfont", "Type=3", "downloadedfont \"Gothic\": its Type 3 is neither 1 nor 2"},
        {"downloadedfont", "Type=2", ""},
        {"downloadedfont", "Status=4", "its Status 4 is outside 0 to 3"},
        {"downloadedfont", "Status=3", ""},
        {"downloadedfont", "Weight=1001", "its Weight 1001 is outside 0 to 1000"},
        {"downloadedfont", "PointSize=19", "its PointSize 19 is outside 20 to 3600 tenths of a point"},
        {"downloadedfont", "PointSize=20", ""},
        {"downloadedfont", "PointSize=3601", "its PointSize 3601 is outside"},
        {"downloadedfont", "PointSize=3600", ""},
        // Fields that no page bounds mean what the code that uses them can do.
        {"barfont", "CodePage=99999",
         "barfont \"Gothic\": its CodePage 99999 is no code page that this system converts with"},
        {"barfont", "CodePage=65001\r\nCharSet=1", ""},
        {"barfont", "CodePage=1250", "barfont \"Gothic\": its CharSet 0 is not 238, that of its CodePage 1250"},
        {"barfont", "CodePage=1250\r\nCharSet=238", ""},
        {"barfont", "Ratio=199",
         "its Ratio 199 is neither 0, for the printer's choice, nor within 200 to 300 hundredths"},
        {"barfont", "Ratio=200", ""},
        {"barfont", "Ratio=301", "its Ratio 301 is neither 0"},
        {"barfont", "Ratio=0", ""},
        {"barfont", "Resolution=23", "barfont \"Gothic\": its Resolution 23 is outside 24 to 9600"},
        {"barfont", "Resolution=24\r\nMils=0", ""},
        {"barfont", "Supplement=3", "its Supplement 3 is none of 0, 2, 5 and 65535 (automatic)"},
        {"barfont", "Supplement=5", ""},
        {"barfont", "Supplement=65535", ""},
        {"barfont", "SupplementGap=204", "its SupplementGap 204 is outside 0 to 203"},
        {"barfont", "SupplementGap=203", ""},
        {"barfont", "PostalOption=2", "its PostalOption 2 is outside 0 to 1"},
        {"barfont", "PostalOption=1", ""},
        {"barfont", "CodeSet=6", "its CodeSet 6 is outside 0 to 5"},
        {"barfont", "CodeSet=5", ""},
        {"rfidfont", "TagType=3", "rfidfont \"Gothic\": its TagType 3 is not one tag type"},
        {"rfidfont", "TagType=4096", ""},
        {"rfidfont", "Segment=3", "its Segment 3 is not one segment of a tag"},
        {"rfidfont", "Segment=8192", ""},
        {"rfidfont", "Segment=32768", "its Segment 32768 is not one segment of a tag"},
        {"rfidfont", "StartingBlock=-1", "its StartingBlock -1 is below 0"},
        {"rfidfont", "StartingBlock=0", ""},
        {"rfidfont", "TagType=4\r\nFormatScheme=8,3", "its FormatScheme is given for the TagType 4, which has none"},
        {"rfidfont", "TagType=4096\r\nFormatScheme=8,3,3,24,20,38", ""},
        {"rfidfont", "TagType=4096\r\nFormatScheme=8,x",
         "its FormatScheme \"8,x\" is not a list of bit widths above 0"},
        {"rfidfont", "TagType=4096\r\nFormatScheme=8,0", "is not a list of bit widths above 0"},
        {"downloadedfont", "CellHeight=10\r\nCharacterHeight=8\r\nInternalLeading=2\r\nAscent=8\r\nDescent=2", ""},
        {"downloadedfont", "CellHeight=10\r\nCharacterHeight=8\r\nInternalLeading=3",
         "its CharacterHeight and InternalLeading together, 11, are more than its CellHeight 10"},
        {"downloadedfont", "CellHeight=10\r\nAscent=8\r\nDescent=3",
         "its Ascent and Descent together, 11, are more than its CellHeight 10"},
        {"downloadedfont", "MaximumWidth=4\r\nAverageWidth=4\r\nSelectedMaximumWidth=4", ""},
        {"downloadedfont", "MaximumWidth=4\r\nAverageWidth=5",
         "its AverageWidth 5 or SelectedMaximumWidth 0 is more than its MaximumWidth 4"},
        {"downloadedfont", "Scale=1000", "its Scale of"},
        {"downloadedfont", "Scale=1639", ""},
        {"downloadedfont", "Scale=0", ""},
    };
    for (const FontCase& test : kFonts) {
        SCOPED_TRACE(std::string(test.tag) + " " + test.fields);
        const std::string name = test.tag == std::string("downloadedfont")       ? "FaceName=Gothic\r\nFullName=Gothic"
                                 : std::string(test.fields).starts_with("Name=") ? ""
                                                                                 : "Name=Gothic";
        const std::string tag = test.tag;
        const SettingsImport imported = Import(
            File("<" + tag + ">\r\n" + name + (name.empty() ? "" : "\r\n") + test.fields + "\r\n</" + tag + ">\r\n"));
        if (*test.reason)
            EXPECT_THAT(Reasons(imported), HasSubstr(test.reason));
        else
            EXPECT_EQ(Reasons(imported), "");
        const KDSettingsResult& result = imported.result;
        EXPECT_EQ(result.optionalFonts + result.dataFonts + result.downloadedFonts, *test.reason ? 0 : 1);
        UI().Settings_Reset(kSettingsAll);
    }
}

// A file that an earlier driver wrote, before the fonts' fields were checked for their meaning: what it held as the
// pages make it comes in, and a field that was taken then and means nothing now (a character set that is not its code
// page's) refuses only its own font, named with the field, which keeps the font of that name as it was.
TEST_F(SettingsMeaning, AnEarlierDriversFontsComeInOrAreNamedByFontAndField) {
    constexpr const char* kEarlierExport = R"(<driver version='6.6'>

<barfont model='Corvane Label'>
Name=Shipping
Multiline=0
CodePage=1252
CharSet=0
FontRatio=0
Symbology=1
Rotation=0
Mils=10
Resolution=203
Ratio=300
HumanReadable=1
</barfont>

<barfont model='Corvane Label'>
Name=Polish
Multiline=0
CodePage=1250
CharSet=0
FontRatio=0
Symbology=3
Rotation=1
Mils=10
Resolution=203
Ratio=0
HumanReadable=0
</barfont>

<aliasfont model='Corvane Label'>
Name=Narrow
PrinterFont=Gothic
EnumerationMethod=0
ScaleX=0.5
ScaleY=1
NominalWidth=1
Weight=400
Italic=0
</aliasfont>

<downloadedfont model='Corvane Label'>
FullName=Gothic Bold
FaceName=Gothic
Type=1
Status=0
Location=0
PointSize=120
Weight=700
Italic=0
Scale=65536
CharSet=0
CellHeight=50
CharacterHeight=41
AverageWidth=20
MaximumWidth=60
SelectedMaximumWidth=0
Ascent=40
Descent=10
InternalLeading=9
</downloadedfont>

<optionalfont model='Corvane Label'>
Name=Courier
Type=1
CodePage=0
SourceCodePage=0
BasePointSize=12
</optionalfont>

)";
    std::string file = kEarlierExport;
    for (size_t at = 0; (at = file.find('\n', at)) != std::string::npos; at += 2)
        file.insert(at, "\r");
    const SettingsImport imported = Import(file);
    EXPECT_EQ(Reasons(imported), "barfont \"Polish\": its CharSet 0 is not 238, that of its CodePage 1250\n");
    EXPECT_EQ(imported.result.dataFonts, 1);
    EXPECT_EQ(imported.result.aliasFonts, 1);
    EXPECT_EQ(imported.result.downloadedFonts, 1);
    EXPECT_EQ(imported.result.optionalFonts, 1);

    // The same font with the character set of its code page, as the pages now store it, comes in.
    std::string mended = file;
    const std::string mismatched = "CodePage=1250\r\nCharSet=0";
    mended.replace(mended.find(mismatched), mismatched.size(), "CodePage=1250\r\nCharSet=238");
    const SettingsImport again = Import(mended);
    EXPECT_EQ(Reasons(again), "");
    EXPECT_EQ(again.result.dataFonts, 2);
}

// A file of one group that holds nothing readable after its signature is told, and one whose lines end with a lone
// CR reads as one whose lines end with CR LF.
TEST_F(SettingsMeaning, AFileThatHoldsNothingReadableIsTold) {
    for (const auto& [signature, what] : {std::pair{"DM", "preset"}, {"KBF1", "bar code font"}, {"KFM1", "stock"}}) {
        const std::string bytes = std::string(signature) + "\x9c\x01\xfe garbage \x7f\x80";
        EXPECT_EQ(Reasons(Import(bytes)), "the file: it holds no " + std::string(what) + " that could be read\n");
    }
    printer.Registry().SetDWORD("Settings:Status/Send Timeout", 3000);
    const std::string lines = File(DriverSection("[Status]\r\n\"Send Timeout\"=dword:00001000"));
    std::string lone = lines;
    std::erase(lone, '\n');
    for (const std::string& text : {lone, lines}) {
        const SettingsImport imported = Import(text);
        EXPECT_EQ(Reasons(imported), "");
        EXPECT_TRUE(imported.result.driverSettings);
        EXPECT_EQ(printer.Registry().GetLong("Settings:Status/Send Timeout", -1), 0x1000);
        printer.Registry().SetDWORD("Settings:Status/Send Timeout", 3000);
    }
}
