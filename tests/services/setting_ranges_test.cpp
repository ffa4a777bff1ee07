#include "comm/policy/network_policy.h"
#include "core/base/base64.h"
#include "core/base/ofile.h"
#include "core/encoders/mag_stripe_settings.h"
#include "core/encoders/mifare_security.h"
#include "core/encoders/rfid_settings.h"
#include "core/imaging/color_settings.h"
#include "core/logging/log.h"
#include "core/media/card_coverage.h"
#include "core/media/card_ribbon.h"
#include "core/printer/printer_cleaning.h"
#include "core/printer/printhead_settings.h"
#include "core/printer/setting_values.h"
#include "core/printer/user_info.h"
#include "frame/settings_file.h"
#include "support/sample_ui.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

namespace {

struct SettingRanges : SampleUITest {
    // The printer's whole export, with the line of the value `name` given the data `data` ("dword:0000FFFF").
    std::string ExportWith(const OString& name, const OString& data) {
        UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, nullptr);
        OString text = OString::FromUTF8(folder.Read("all.kds"));
        const OString start = "\"" + name + "\"=";
        const int at = text.Find(start);
        EXPECT_GE(at, 0) << name.ToUTF8();
        return (text.Left(at) + start + data + text.Mid(text.Find(L'\r', at))).ToUTF8();
    }

    std::string Export() {
        UI().Settings_Export(folder.Path("all.kds"), kSettingsAll, nullptr);
        return folder.Read("all.kds");
    }

    // An export with the line of a row's value, below its own key, given the data `data`: the names of the parts'
    // keys repeat ("Enabled").
    static std::string Substitute(const std::string& exported, const SettingValue& row, const OString& data) {
        const OString text = OString::FromUTF8(exported), root = row.root;
        const int section = text.Find(root == "NETWORK:"    ? "<network>"
                                      : root == "SECURITY:" ? "<security>"
                                                            : "<settings");
        const int heading = text.Find("\r\n[" + Concrete(row.key) + "]\r\n", section);
        const OString start = "\"" + Concrete(row.name) + "\"=";
        const int at = text.Find(start, heading);
        EXPECT_TRUE(section >= 0 && heading >= 0 && at >= 0) << PathOf(row).ToUTF8();
        return (text.Left(at) + start + data + text.Mid(text.Find(L'\r', at))).ToUTF8();
    }

    std::string ExportWith(const SettingValue& row, const OString& data) { return Substitute(Export(), row, data); }

    // A name for the part of a key or a name that the data chooses: "Logging/1", "Sector 1".
    static OString Concrete(const char* pattern) {
        OString named = pattern;
        named.Replace("*", "1");
        return named;
    }

    // Stores a value that the row allows, of the type that it takes.
    void Plant(const SettingValue& row, const OString& path) {
        const PrinterRegistry& registry = printer.Registry();
        switch (row.type) {
        case SettingType::kDecimal:
            registry.SetString(path, "1.5");
            break;
        case SettingType::kText:
            registry.SetString(path, "A text");
            break;
        case SettingType::kTexts:
            registry.SetMultiString(path, {"A", "B"});
            break;
        case SettingType::kBytes:
            registry.SetBinary(path, ByteVector{1, 2, 3});
            break;
        default:
            registry.SetDWORD(path, row.type == SettingType::kChoice ? row.choices.front()
                                    : row.Allows(0)                  ? 0
                                                                     : row.minimum);
        }
    }

    static OString PathOf(const SettingValue& row) {
        return OString(row.root) + (*row.key ? Concrete(row.key) + "/" : OString()) +
               ORegistry::EscapeName(Concrete(row.name));
    }

    SettingsImport Import(const std::string& text) {
        return NextUI().ImportSettings(folder.Write("in.kds", text), kSettingsAll);
    }

    static std::string Reasons(const SettingsImport& imported) {
        std::string reasons;
        for (const KdsRefusal& refusal : imported.refused)
            reasons += (refusal.section + ": " + refusal.reason).ToUTF8() + "\n";
        return reasons;
    }

    TempFolder folder;
};

OString Dword(long value) {
    return "dword:" + OString::Hex(static_cast<uint32_t>(value), 8);
}

}  // namespace

// Every number, flag and choice of the table at the ends of its range, just inside them and just outside, and data of
// the wrong type: what lies outside is refused, named with its range, and keeps what was stored; a refused network or
// security value keeps its whole section, a driver value only itself. The driver's values go in one file for each
// round, since each of them stands alone.
TEST_F(SettingRanges, AFilesValueOutsideItsRangeIsRefusedAndNamedWithIt) {
    const auto groupOf = [](const OString& root) {
        return root == "NETWORK:" ? "network settings" : root == "SECURITY:" ? "security settings" : "driver settings";
    };
    std::vector<std::pair<const SettingValue*, std::vector<long>>> rows;
    size_t rounds = 0;
    for (const SettingValue& row : SettingValues()) {
        if (!row.IsNumber())
            continue;
        std::vector<long> values = {-1, 0, 1, 2, 0x00FFFFFFL};
        if (row.type == SettingType::kNumber)
            values.insert(values.end(), {row.minimum, row.minimum + 1, row.maximum - 1, row.maximum, row.minimum - 1});
        if (row.type == SettingType::kNumber && row.maximum < LONG_MAX)
            values.push_back(row.maximum + 1);
        values.insert(values.end(), row.choices.begin(), row.choices.end());
        if (row.type == SettingType::kChoice)
            values.push_back('A');
        std::ranges::sort(values);
        values.erase(std::ranges::unique(values).begin(), values.end());
        rounds = std::max(rounds, values.size());
        const long first = row.type == SettingType::kChoice ? row.choices.front() : row.Allows(0) ? 0 : row.minimum;
        printer.Registry().SetDWORD(PathOf(row), first);
        rows.emplace_back(&row, std::move(values));
    }
    // Each round's rows: all of the driver's in one file, each of the others in a file of its own.
    // A value given as nothing is given as a text.
    using Given = std::vector<std::pair<const SettingValue*, std::optional<long>>>;
    const auto runRound = [&](const Given& given) {
        std::string text = Export();
        std::vector<long> before;
        for (const auto& [row, value] : given) {
            text = Substitute(text, *row, value ? Dword(*value) : OString("text:\"12\""));
            before.push_back(printer.Registry().GetLong(PathOf(*row), -1));
        }
        const SettingsImport imported = Import(text);
        const std::string reasons = Reasons(imported);
        for (size_t i = 0; i < given.size(); ++i) {
            const auto& [row, value] = given[i];
            const OString path = PathOf(*row);
            SCOPED_TRACE(path.ToUTF8() + " = " + (value ? std::to_string(*value) : "a text"));
            if (value && row->Allows(*value)) {
                EXPECT_THAT(reasons, testing::Not(testing::HasSubstr("\"" + std::string(row->name) + "\"")));
                EXPECT_EQ(printer.Registry().GetLong(path, -1), *value);
                continue;
            }
            const std::string what = value ? std::to_string(*value) + " is outside its range" : "is no number";
            EXPECT_THAT(reasons,
                        testing::HasSubstr(std::string(groupOf(row->root)) + ": the value \"" + row->name + "\" " +
                                           what + " (it takes " + row->DescribeRange().ToUTF8() + ")"));
            EXPECT_EQ(printer.Registry().GetLong(path, -1), before[i]);
            if (given.size() == 1) {
                EXPECT_EQ(imported.result.networkSettings, OString(row->root) != "NETWORK:");
                EXPECT_EQ(imported.securitySettings, OString(row->root) != "SECURITY:");
            }
            EXPECT_TRUE(imported.result.driverSettings);
        }
    };
    // The last round gives data of another type, which is no number at all.
    for (size_t round = 0; round <= rounds; ++round) {
        Given driver;
        for (const auto& [row, values] : rows) {
            if (round < rounds && round >= values.size())
                continue;
            const std::optional<long> value = round < rounds ? std::optional(values[round]) : std::nullopt;
            if (OString(row->root) == "Settings:")
                driver.emplace_back(row, value);
            else
                runRound({{row, value}});
        }
        runRound(driver);
    }
    EXPECT_THAT(Reasons(Import(ExportWith("Folder", Dword(7)))),
                testing::HasSubstr("driver settings: the value \"Folder\" is no text (it takes a text)"));
}

// The values that are no numbers, and the numbers in keys that the data names: each at its range's ends, just inside
// and just outside, and as data of another type. What is refused is named with its range and keeps what was stored.
TEST_F(SettingRanges, ATextListOrBytesValueIsCheckedByItsRow) {
    const auto bytes = [](size_t count) { return "3:" + OString(Base64::Encode(ByteVector(count, 7))); };
    const OString list = "7:" + OString(Base64::Encode(ByteWriter().WideText("CP437").U16(0).U16(0).Take()));
    const struct Case {
        const char* key;
        const char* name;
        OString data;
        const char* refusal;  // what follows the value's name, empty when it is stored
    } kCases[] = {
        {"", "See Through Sensor Level", "text:\"0\"", ""},
        {"", "See Through Sensor Level", "text:\"3.3\"", ""},
        {"", "Reflect Sensor Level", "text:\"0.1\"", ""},
        {"", "Reflect Sensor Level", "text:\"3.4\"", "\"3.4\" is outside its range"},
        {"", "Reflect Sensor Level", "text:\"-1\"", "\"-1\" is outside its range"},
        // The page cuts a level to three characters, so a fourth is none that it stored.
        {"", "See Through Sensor Level", "text:\"1.25\"", "\"1.25\" is outside its range"},
        {"", "See Through Sensor Level", "dword:00000001", "is no text"},
        // The page keeps any three characters that read as a level, a quote among them.
        {"", "See Through Sensor Level", "text:\"1\\\"\"", ""},
        {"", "Current DevMode", bytes(2 * 0xFFFF), ""},
        {"", "Current DevMode", bytes(2 * 0xFFFF + 1), "of 131071 bytes is too long"},
        {"", "Current DevMode", "text:\"DM\"", "is no bytes"},
        {"Encoders", "epcgen2", bytes(64 * 1024), ""},
        {"Encoders", "epcgen2", bytes(64 * 1024 + 1), "of 65537 bytes is too long"},
        {"Encoders/MIFARE", "Sector 15", bytes(1), ""},
        {"Encoders/MIFARE", "Sector 15", "dword:00000001", "is no bytes"},
        {"Fonts", "Encoding", list, ""},
        {"Fonts", "Encoding", "text:\"CP437\"", "is no list of texts"},
        {"Passthrough", "Starting Escape Sequence", "text:\"${\"", ""},
        {"Passthrough", "Starting Escape Sequence", bytes(2), "is no text"},
        {"Logging/Night shift", "FieldNames", list, ""},
        {"Logging/Night shift", "LogType", "dword:00000002", ""},
        {"Logging/Night shift", "LogType", "dword:00000003", "3 is outside its range"},
        {"Logging/Night shift", "EventsFilter", "dword:FFFFFFFF", ""},
        {"Card/Overlay Front", "Area", "dword:00000004", ""},
        {"Card/Inhibitor Back", "Area", "dword:00000005", "5 is outside its range"},
        {"Color", "Head 4 Color", "dword:00FFFFFF", ""},
        {"Color", "Head 4 Color", "dword:01000000", "16777216 is outside its range"},
        {"", "Heat Rate Adjustment:TT Low", "dword:FFFFFFF6", ""},
        {"", "Heat Rate Adjustment:TT Low", "dword:FFFFFFF5", "-11 is outside its range"},
        {"Passthrough", "Add CR/LF", "dword:00000002", "2 is outside its range"},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(std::string(test.key) + "/" + test.name + " = " + test.data.ToUTF8());
        const SettingValue* row = FindSettingValue("Settings:", test.key, test.name);
        ASSERT_NE(row, nullptr);
        // What was stored before, in the form that its part gives it.
        const OString key = OString("Settings:") + test.key;
        const OString path = key + (*test.key ? "/" : "") + ORegistry::EscapeName(test.name);
        Plant(*row, path);
        const auto lineOf = [&] {
            OStringArray now;
            printer.Registry().Export(key, now);
            const auto found = std::ranges::find_if(
                now, [&](const OString& line) { return line.StartsWith("\"" + OString(test.name) + "\"="); });
            return found == now.end() ? OString() : *found;
        };
        const OString before = lineOf();
        std::string text = Export();
        const int at = static_cast<int>(
            text.find("\"" + std::string(test.name) + "\"=", text.find("[" + std::string(test.key) + "]\r\n")));
        ASSERT_GE(at, 0);
        text.replace(at, text.find('\r', at) - at, "\"" + std::string(test.name) + "\"=" + test.data.ToUTF8());
        const std::string reasons = Reasons(Import(text));
        if (!*test.refusal) {
            EXPECT_EQ(reasons, "");
            EXPECT_EQ(lineOf(), "\"" + OString(test.name) + "\"=" + test.data);
            continue;
        }
        EXPECT_THAT(reasons, testing::HasSubstr("driver settings: the value \"" + std::string(test.name) + "\" " +
                                                test.refusal + " (it takes " + row->DescribeRange().ToUTF8() + ")"));
        EXPECT_EQ(lineOf(), before);
    }
}

// A printer whose parts each stored their settings, in the form that each part gives them, exports a file that
// imports whole, and the import gives back what was exported.
TEST_F(SettingRanges, WhatEveryPartStoresImportsWhole) {
    PrinterModel* model = UI().GetModel();
    PrinterRegistry& registry = printer.Registry();
    ColorSettings color;
    color.Initialize(model);
    color.SaveChanges(model);
    RibbonSettings(model).Save(model);
    TransferFilmSettings(model).Save(model);
    const OSize card(860, 540);
    for (const char* panel : {"Overlay", "Inhibitor"}) {
        for (const CardSide side : {kCardFront, kCardBack})
            CardCoverageSettings(panel, side, model, card).Save(model, card);
    }
    PrinterCleaningSettings().Save(registry, false);
    PrintheadSettings(model).Save(model);
    MagStripeSettings(model).Save(model);
    MifareSecurity mifare;
    mifare.Save(registry);
    mifare.SaveSectorData(registry, MifareSecurity::kSectorCount - 1);
    RFIDSettings rfid;
    rfid.EPCGen2_SetLockPassword("0BADF00D");
    rfid.Save(registry);
    Log log(printer.Name());
    log.SetLogName("Night shift");
    log.SetEventsFilter(Log::kAllEvents);
    ASSERT_TRUE(log.SaveToRegistry(registry));
    registry.SetInt("Settings:Heat Rate Adjustment:DT High", -10);
    registry.SetWORD("Settings:Config Set", 3);
    registry.SetString("Settings:Reflect Sensor Level", "3.3");
    registry.SetLong("Settings:Horizontal Offset", -25400);
    registry.SetMultiString("Settings:Fonts/Encoding", {"CP437", "CP850"});
    registry.SetString("Settings:Fonts/Scalable:: Percentages", "50,75");
    registry.SetString("Settings:Smart Card/Contact Encoder", "Reader 1");
    registry.SetBool("Settings:Passthrough/Add CR//LF", true);

    const std::string exported = Export();
    // The encoder's password stays in its secret key: no export holds it.
    EXPECT_EQ(exported.find("0BADF00D"), std::string::npos);
    EXPECT_EQ(Reasons(Import(exported)), "");
    EXPECT_EQ(Export(), exported);

    // Nor does a file set it: a password in the record that a file brings is not read.
    const std::string record = "\n<epcgen2>\nLockPassword=11111111\n</epcgen2>";
    const std::string planted = "\"epcgen2\"=3:" + Base64::Encode(AsBytes(record));
    std::string text = exported;
    const size_t at = text.find("\"epcgen2\"=");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\r', at) - at, planted);
    EXPECT_EQ(Reasons(Import(text)), "");
    rfid.Load(registry);
    EXPECT_EQ(rfid.EPCGen2_GetLockPassword(), "0BADF00D");
}

// A heading is read as the registry resolves it, so the table checks "[/]" and "[Status/]" as it checks "[]" and
// "[Status]"; a key that the table declares neither itself nor below it is named once, and nothing below it stored.
TEST_F(SettingRanges, AKeyIsCheckedAsTheRegistryNamesIt) {
    printer.Registry().SetDWORD("Settings:Cleaning/Reminder Count", 4);
    const struct Case {
        const char* section;  // the tag whose section the lines end
        const char* lines;
        const char* reason;  // the refusal, empty for none
        const char* path;    // what is then stored, or missing when `stored` is -1
        long stored;
    } kCases[] = {
        {"security", "[/]\r\n\"Local Access Level\"=dword:00000009",
         "security settings: the value \"Local Access Level\" 9 is outside its range", "SECURITY:Local Access Level",
         UserInfo::kUser},
        {"network", "[/]\r\n\"XPML Server Port\"=dword:00FFFFFF",
         "network settings: the value \"XPML Server Port\" 16777215 is outside", "NETWORK:XPML Server Port", 9100},
        {"settings", "[/Status]\r\n\"Monitoring Mode\"=dword:00000063",
         "driver settings: the value \"Monitoring Mode\" 99 is outside", "Settings:Status/Monitoring Mode", 1},
        {"settings", "[Status/]\r\n\"Monitoring Mode\"=dword:00000063", "\"Monitoring Mode\" 99 is outside",
         "Settings:Status/Monitoring Mode", 1},
        // A doubled slash is one inside a name: this is the key "/Status", which the driver doesn't have.
        {"settings", "[//Status]\r\n\"Monitoring Mode\"=dword:00000002", "the key [//Status] is no setting",
         "Settings:Status/Monitoring Mode", 1},
        {"settings", "[]\r\n\"TcpIp Status Port\"=dword:00010000",
         "driver settings: the value \"TcpIp Status Port\" 65536 is outside its range (it takes 0 (the model's) or 1 "
         "to 65535)",
         "Settings:TcpIp Status Port", -1},
        {"settings", "[]\r\n\"Unprintable Width\"=dword:FFFFEC78", "\"Unprintable Width\" -5000 is outside",
         "Settings:Unprintable Width", -1},
        {"settings", "[Statu]\r\n\"Monitoring Mode\"=dword:00000002",
         "driver settings: the key [Statu] is no setting of the printer and was not stored\n",
         "Settings:Statu/Monitoring Mode", -1},
        {"settings", "[Status/Extra]\r\n\"Anything\"=dword:00000002", "the key [Status/Extra] is no setting",
         "Settings:Status/Extra/Anything", -1},
        {"network", "[Proxy]\r\n\"Port\"=dword:00000002", "network settings: the key [Proxy] is no setting",
         "NETWORK:Proxy/Port", -1},
        {"security", "[/Lock]\r\n\"Local Access Level\"=dword:00000009", "the key [Lock] is no setting",
         "SECURITY:Lock/Local Access Level", -1},
        // A part's own key is checked by its rows, as the driver's own are, also where the data names the key.
        {"settings", "[Cleaning]\r\n\"Reminder Count\"=dword:00000007", "", "Settings:Cleaning/Reminder Count", 7},
        {"settings", "[Cleaning]\r\n\"Reminder Count\"=dword:00000000",
         "driver settings: the value \"Reminder Count\" 0 is outside its range (it takes 1 to 999999 pages)",
         "Settings:Cleaning/Reminder Count", 7},
        {"settings", "[Logging/Night shift]\r\n\"Format\"=dword:00000003", "", "Settings:Logging/Night shift/Format",
         3},
        {"settings", "[Logging/Night shift]\r\n\"Colour\"=dword:00000001",
         "driver settings: the value \"Colour\" is no setting of the printer and was not stored",
         "Settings:Logging/Night shift/Colour", -1},
        // A damaged value of a key that is not stored goes with its key, and leaves the key before it alone.
        {"settings", "[Cleaning]\r\n\"Reminder Count\"=dword:00000009\r\n[Statu]\r\n\"Reminder Count\"=dwor",
         "the key [Statu] is no setting", "Settings:Cleaning/Reminder Count", 9},
        {"settings", "[Logging]\r\n\"Format\"=dword:00000001", "the value \"Format\" is no setting",
         "Settings:Logging/Format", -1},
        {"settings", "[Logging/Night shift/Extra]\r\n\"Format\"=dword:00000001",
         "the key [Logging/Night shift/Extra] is no setting", "Settings:Logging/Night shift/Extra/Format", -1},
        {"settings", "[Card/Glitter Front]\r\n\"Area\"=dword:00000001", "the key [Card/Glitter Front] is no setting",
         "Settings:Card/Glitter Front/Area", -1},
        {"settings", "[Encoders/MIFARE]\r\n\"Sectors\"=dword:00000001", "the value \"Sectors\" is no setting",
         "Settings:Encoders/MIFARE/Sectors", -1},
        {"settings", "[Encoders/MIFARE]\r\n\"Sector 16\"=dword:00000001", "the value \"Sector 16\" is no setting",
         "Settings:Encoders/MIFARE/Sector 16", -1},
        // A slash doubled after a part's key makes a key of its own, which no row declares.
        {"settings", "[Logging///Night shift]\r\n\"Format\"=dword:00000001", "the key [Logging///Night shift] is no",
         "Settings:Logging///Night shift/Format", -1},
        {"settings", "[Cleaning]\r\n\"Reminder Frequency\"=dword:00000000", "", "Settings:Cleaning/Reminder Frequency",
         0},
        {"settings", "[Cleaning]\r\n\"Reminder Frequency\"=dword:00000064",
         "\"Reminder Frequency\" 100 is outside its range (it takes one of 0, 15, 60, 120, 240, 480, 1200, 2640, 9840)",
         "Settings:Cleaning/Reminder Frequency", 0},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.lines);
        printer.SetAccessLevel(UserInfo::kAdministrator);
        printer.Registry().SetDWORD("SECURITY:Local Access Level", UserInfo::kUser);
        printer.Registry().SetDWORD("NETWORK:XPML Server Port", 9100);
        printer.Registry().SetDWORD("Settings:Status/Monitoring Mode", 1);
        // The lines make a section alone: what it doesn't name keeps what was stored.
        const std::string section = test.section;
        const std::string head = section == "settings"
                                     ? "<settings model='" + UI().GetModel()->GetModelName().ToUTF8() + "'>"
                                     : "<" + section + ">";
        const std::string text =
            std::string(kSettingsFileHeader) + "\r\n\r\n" + head + "\r\n" + test.lines + "\r\n</" + section + ">\r\n";
        const std::string reasons = Reasons(Import(text));
        if (*test.reason)
            EXPECT_THAT(reasons, testing::HasSubstr(test.reason));
        else
            EXPECT_EQ(reasons, "");
        if (test.stored < 0)
            EXPECT_FALSE(printer.Registry().ValueExists(test.path));
        else
            EXPECT_EQ(printer.Registry().GetLong(test.path, -1), test.stored);
    }
}

// A name that no row declares, as a misspelt one, is named and not stored; the rest of its section comes in.
TEST_F(SettingRanges, ANameThatTheTableDoesNotKnowIsNamedAndNotStored) {
    std::string text = ExportWith("Escape Character", Dword('~'));
    text.replace(text.find("\"Fix Bar Code Fonts"), 0, "\"Escape Charactr\"=dword:0000007E\r\n");
    text.replace(text.find("\"TCP Enabled\""), 0, "\"Server Port\"=dword:00001F90\r\n");
    const SettingsImport imported = Import(text);
    EXPECT_EQ(Reasons(imported),
              "driver settings: the value \"Escape Charactr\" is no setting of the printer and was not stored\n"
              "network settings: the value \"Server Port\" is no setting of the printer and was not stored\n");
    EXPECT_TRUE(imported.result.driverSettings);
    EXPECT_TRUE(imported.result.networkSettings);
    EXPECT_EQ(printer.Registry().GetLong("Settings:Escape Character", 0), '~');
    EXPECT_FALSE(printer.Registry().ValueExists("Settings:Escape Charactr"));
    EXPECT_FALSE(printer.Registry().ValueExists("NETWORK:Server Port"));

    UI().Settings_Export(folder.Path("again.kds"), kSettingsAll, nullptr);
    EXPECT_THAT(folder.Read("again.kds"), testing::Not(testing::HasSubstr("Charactr")));
}

// Driver sections are laid over the tree together: a value that two of them name (or one twice) is told once and keeps
// what was stored, whatever each says, and what no section names keeps its stored value too. Headings and sections
// repeated by the thousand change nothing else.
TEST_F(SettingRanges, AValueThatRepeatedSectionsNameKeepsItsStoredOne) {
    std::string text = ExportWith("Escape Character", Dword('~'));
    const size_t network = text.find("<network>\r\n") + std::string("<network>\r\n").size();
    for (int i = 0; i < 2000; ++i)
        text.insert(network, "[]\r\n");
    for (int i = 0; i < 2000; ++i)
        text += "<settings>\r\n[]\r\n\"Escape Character\"=dword:0000007E\r\n[Status]\r\n\"Response Timeout\"=dword:"
                "000004D2\r\n</settings>\r\n";
    text += "<settings>\r\n[Status]\r\n\"Response Timeout\"=dword:00000000\r\n[]\r\n\"Escape Character\"=dword:"
            "00000021\r\n</settings>\r\n";
    printer.Registry().SetLong("Settings:Status/Response Timeout", 5000);
    printer.Registry().SetLong("Settings:Escape Character", '#');
    printer.Registry().SetDWORD("NETWORK:Connection Timeout", 77);
    const SettingsImport imported = Import(text);
    const std::string reasons = Reasons(imported);
    for (const std::string name : {"Escape Character", "Response Timeout"}) {
        const std::string told = "driver settings: the value \"" + name + "\" is given more than once";
        const size_t at = reasons.find(told);
        EXPECT_NE(at, std::string::npos) << reasons;
        EXPECT_EQ(reasons.find(told, at + 1), std::string::npos) << reasons;
    }
    EXPECT_TRUE(imported.result.driverSettings);
    EXPECT_EQ(printer.Registry().GetLong("Settings:Escape Character", 0), '#');
    EXPECT_EQ(printer.Registry().GetLong("Settings:Status/Response Timeout", 0), 5000);
    EXPECT_TRUE(printer.Registry().ValueExists("Settings:Fix Bar Code Fonts In Office"));
    EXPECT_TRUE(imported.result.networkSettings);
    EXPECT_NE(printer.Registry().GetDWORD("NETWORK:Connection Timeout"), 77u);
    EXPECT_TRUE(printer.Registry().ValueExists("NETWORK:TCP Enabled"));
}

// A level past the administrators', as an older import stored it, shuts out no administrator of the computer: a power
// user is refused and told so, an administrator imports, and the file's own level then holds.
TEST_F(SettingRanges, AStoredLockIsOpenedByAnAdministratorsImport) {
    const std::string text = ExportWith("Local Access Level", Dword(UserInfo::kUser));
    for (const long lock : {4L, 9L}) {
        printer.Registry().SetDWORD("SECURITY:Local Access Level", lock);
        printer.SetAccessLevel(UserInfo::kPowerUser);
        const SettingsImport refused = Import(text);
        EXPECT_THAT(Reasons(refused), testing::HasSubstr("the file: only a user with the rights may change the "
                                                         "printer's settings; an administrator of the computer"));
        EXPECT_EQ(printer.Registry().GetLong("SECURITY:Local Access Level", -1), lock);

        printer.SetAccessLevel(UserInfo::kAdministrator);
        const SettingsImport imported = Import(text);
        EXPECT_EQ(Reasons(imported), "");
        EXPECT_TRUE(imported.securitySettings);
        EXPECT_EQ(printer.Registry().GetLong("SECURITY:Local Access Level", -1), UserInfo::kUser);
    }
}

// Nothing over the bound is read: the refusal comes first and states the bound.
TEST_F(SettingRanges, AFileOverTheBoundIsRefusedBeforeItIsRead) {
    const std::string text = ExportWith("Connection Retries", Dword(3));
    std::string big = text + std::string(kLargestSettingsFile - text.size() + 1, '\n');
    const SettingsImport imported = Import(big);
    EXPECT_EQ(Reasons(imported), "the file: it is larger than the 16 MiB that a settings file may hold\n");
    EXPECT_EQ(imported.result, KDSettingsResult());
    big.resize(kLargestSettingsFile);
    EXPECT_EQ(Reasons(Import(big)), "");
    EXPECT_EQ(printer.Registry().GetLong("NETWORK:Connection Retries", -1), 3);
}
