#include "core/base/ofile.h"
#include "core/printer/user_info.h"
#include "frame/settings_file.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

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
