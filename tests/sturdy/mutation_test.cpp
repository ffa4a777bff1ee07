// Damaged copies of every kind of input that comes from outside the library. None may crash it or hang it, and one
// that is refused stores nothing.

#include <psapi.h>

#include <map>
#include <set>

#include "controls/automation/printer_instance_context_manager.h"
#include "comm/policy/network_policy.h"
#include "core/base/base64.h"
#include "core/base/lz77.h"
#include "core/base/ofile.h"
#include "core/base/regex.h"
#include "core/base/resource_file.h"
#include "core/fonts/data_font_bar_code.h"
#include "core/media/preset.h"
#include "core/monitor/xpml_pipe.h"
#include "core/printer/printer_device.h"
#include "core/printer/user_info.h"
#include "family/ui/sample_config.h"
#include "family/ui/sheet_exports.h"
#include "fonts/character_set_file.h"
#include "fonts/device_fonts.h"
#include "fonts/metrics/font_metrics_data.h"
#include "fonts/rfid_tag_tables.h"
#include "core/printer/setting_values.h"
#include "core/registry/registry_path.h"
#include "frame/settings_file.h"
#include "graphics/pictures.h"
#include "printticket/values/property_bag.h"
#include "sturdy/campaign.h"
#include "sturdy/regex_reference.h"
#include "sturdy/stored_settings.h"
#include "support/ticket_module.h"
#include "support/child_test.h"
#include "support/monitored_printer.h"
#include "support/plain_user.h"
#include "support/registry_link.h"
#include "support/sample_ui.h"
#include "support/scripted_monitor.h"
#include "support/temp_folder.h"
#include "support/ticket_text.h"
#include "support/zip_builder.h"

using namespace Corvane::PrintTicketLib;

namespace {

std::string Text(ByteSpan bytes) {
    return std::string(AsText(bytes));
}

std::wstring Wide(const std::string& narrow) {
    return OString::FromUTF8(narrow).c_str();
}

// Outside bytes padded to the length that their DEVMODE claims, as the caller of a DEVMODE promises.
ByteVector AsCallerBuffer(const std::string& bytes) {
    ByteVector buffer(bytes.begin(), bytes.end());
    if (buffer.size() >= offsetof(DEVMODEW, dmFields)) {
        const auto* head = reinterpret_cast<const DEVMODEW*>(buffer.data());
        buffer.resize(std::max<size_t>(buffer.size(), size_t{head->dmSize} + head->dmDriverExtra));
    }
    buffer.resize(std::max(buffer.size(), sizeof(DEVMODEW)));
    return buffer;
}

// The elements that the sample family's tickets hold, as a start for mutations.
std::string SampleTicket() {
    return TicketText(Parameter("psk:JobCopiesAllDocuments", "4", "integer") +
                      Feature("psk:PageMediaSize", "psk:StockUSER",
                              ValueElement("ScoredProperty", "psk:MediaSizeWidth", "50800", "integer") +
                                  ValueElement("ScoredProperty", "psk:MediaSizeHeight", "25400", "integer")) +
                      Feature("psk:PageOrientation", "psk:Landscape") +
                      Parameter("corvane.driver.unique:JobUniqueParameter_Darkness", "12", "integer"))
        .GetAsStdString();
}

// The memory that a process holds now.
int64_t HeldBy(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(GetProcessMemoryInfo(process, &counters, sizeof counters));
    return static_cast<int64_t>(counters.PagefileUsage);
}

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class Mutation : public SampleUITest {
protected:
    std::string Stored() { return StoredSettings(printer.Name()); }
};

using MutationShard = Sharded<Mutation>;
using ShardOf = Sharded<testing::Test>;

}  // namespace

TEST_P(MutationShard, Tickets) {
    const TicketModule module(printer.Name());
    ASSERT_TRUE(module.IsOpen());
    const TicketModule::Answer defaults = module.Ask(kRequestDefaultTicket);
    const TicketModule::Answer capabilities = module.Ask(kRequestCapabilities);
    const DevMode defaultDevMode = printer.DefaultDevMode();
    const ByteSpan defaultBytes = DevModeBytes(defaultDevMode.GetDevMode());
    const ByteVector devMode(defaultBytes.begin(), defaultBytes.end());
    const TicketModule::Answer converted = module.Ask(kRequestDevmodeToTicket, nullptr, devMode);
    ASSERT_FALSE(defaults.ticket.empty());
    const std::vector<std::string> corpus = {OString(defaults.ticket).ToUTF8(), OString(converted.ticket).ToUTF8(),
                                             SampleTicket(), OString(capabilities.ticket).ToUTF8().substr(0, 4000)};
    // Each ticket goes to one of the slower requests, chosen by its bytes, and to the quick ticket command.
    const unsigned short requests[] = {kRequestValidation, kRequestCapabilities, kRequestTicketToDevmode};
    RunCampaign("tickets", corpus, Mutator(XmlTokens()), Rounds(60), [&](const std::string& text) {
        const std::wstring ticket = Wide(text);
        const unsigned short request = requests[std::hash<std::string>()(text) % std::size(requests)];
        const TicketModule::Answer made = module.Ask(request, &ticket);
        if (!made.devMode.empty()) {
            EXPECT_TRUE(DevMode::IsValid(SampleConfigDependencies(), AsDevMode(made.devMode)));
        }
        const std::string before = Stored();
        const TicketModule::Answer command = module.Ask(kRequestTicketCommand, &ticket);
        if (command.status != kRequestSucceeded) {
            EXPECT_EQ(Stored(), before) << "A refused ticket command stored something";
        }
    });
}

TEST_P(MutationShard, DevModes) {
    const TicketModule module(printer.Name());
    DevMode changed = printer.DefaultDevMode();
    changed.SetCopies(7);
    changed.SetOrientation(DevMode::kLandscape180);
    changed.SetMirror(true);
    DEVMODEW bare{};
    bare.dmSize = sizeof(DEVMODEW);
    bare.dmFields = DM_COPIES | DM_ORIENTATION;
    bare.dmCopies = 3;
    const std::vector<std::string> corpus = {Text(DevModeBytes(printer.DefaultDevMode().GetDevMode())),
                                             Text(DevModeBytes(changed.GetDevMode())),
                                             Text(AsBytes(&bare, sizeof bare))};
    std::wstring name(printer.Name().View());
    RunCampaign("DEVMODEs", corpus, Mutator(), Rounds(250), [&](const std::string& bytes) {
        module.Ask(kRequestDevmodeToTicket, nullptr, AsBytes(bytes));

        ByteVector in = AsCallerBuffer(bytes);
        const DEVMODEW* caller = reinterpret_cast<const DEVMODEW*>(in.data());
        if (DevMode::IsValid(SampleConfigDependencies(), caller)) {
            DevMode merged = printer.DefaultDevMode();
            merged.Merge(caller, printer.Model());
            EXPECT_TRUE(DevMode::IsValid(SampleConfigDependencies(), merged.GetDevMode()));
        }

        // As DocumentProperties gives it to the driver: every other input with a buffer of the driver's size, the
        // rest with one that may be shorter, which must not be written past.
        constexpr unsigned char kUntouched = 0xCD;
        const size_t full = DevMode::GetDefaultDevModeSize(SampleConfigDependencies());
        const size_t capacity = bytes.size() % 2 ? full : bytes.size() % (full + 1);
        ByteVector out(full + 16, kUntouched);
        DOCUMENTPROPERTYHEADER header{sizeof(header),
                                      0,
                                      printer.Handle(),
                                      name.data(),
                                      reinterpret_cast<DEVMODEW*>(in.data()),
                                      reinterpret_cast<DEVMODEW*>(out.data()),
                                      static_cast<DWORD>(capacity),
                                      DM_IN_BUFFER | DM_OUT_BUFFER};
        if (DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)) == IDOK && capacity == full) {
            EXPECT_TRUE(DevMode::IsValid(SampleConfigDependencies(), AsDevMode(out)));
        }
        EXPECT_TRUE(std::all_of(out.begin() + capacity, out.end(), [](unsigned char b) { return b == kUntouched; }))
            << "Written past a buffer of " << capacity << " bytes";
    });
}

TEST(MutationOf, BagRecords) {
    PropertyBag inner;
    inner.SetName("Inner");
    inner.Set("Count", 12);
    inner.Set("Wide", L"w\u00E9");
    inner.Set("Big", 1LL << 40);
    PropertyBag bag;
    bag.SetName("Outer");
    bag.Set("Narrow", "text");
    bag.Set("Flag", true);
    bag.Set("Ratio", 2.5);
    bag.Set("Child", inner);
    bag.Set("Empty", XmlString());
    const PropertyBag::Bytes record = bag.Serialize();
    const std::vector<std::string> corpus = {Text(record), Text(inner.Serialize()),
                                             PropertyBag::PropertyBagDataToString(record).GetAsStdString()};
    RunCampaign("bag records", corpus, Mutator(), Rounds(2000), [&](const std::string& bytes) {
        PropertyBag read;
        const size_t used = read.Unserialize(AsBytes(bytes));
        EXPECT_LE(used, bytes.size());
        // What was read writes out as a record that reads back the same.
        const PropertyBag::Bytes again = read.Serialize();
        PropertyBag reread;
        reread.Unserialize(again);
        EXPECT_EQ(reread.Serialize(), again);
        read.GetValueAsString();
        for (const PropertyBag& child : read.GetProperties())
            child.GetValueAsString();
        PropertyBag fromText;
        fromText.Unserialize(PropertyBag::StringToPropertyBagData(XmlString(bytes)));
    });
}

TEST_P(MutationShard, SettingsFiles) {
    UI().GetStocks().Find("4 x 4")->SetHeight(99000);
    UI().GetWorkingSettings().SetCopies(12);
    auto* preset = new Preset(UI().GetPrtConfigDependencies());
    preset->SetName("Mirrored");
    preset->SetDevMode(UI().GetWorkingDevMode());
    UI().GetPresets().AddTail(preset);
    UI().GetDataFontManager().Add(std::make_unique<DataFont_BarCode>())->SetFontName("Shipping code");
    UI().Settings_Save();
    const TempFolder folder;
    std::vector<std::string> corpus = {"KFM1\n<stock>\nName=Tiny\nID=400\nWidth=20000\nHeight=10000\n</stock>\n"};
    for (int filter : {int{kSettingsAll}, kSettingsPresets | kSettingsDevMode, kSettingsDataFonts | kSettingsDriver,
                       kSettingsNetwork | kSettingsStocks}) {
        UI().Settings_Export(folder.Path("all.kds"), filter, nullptr);
        corpus.push_back(folder.Read("all.kds"));
    }
    const OString path = folder.Path("in.kds");
    std::vector<std::string> tokens = {"<driver version='6.6'>",
                                       "<stock>",
                                       "</stock>",
                                       "<preset>",
                                       "</preset>",
                                       "<network>",
                                       "</network>",
                                       "Data=",
                                       "Name=",
                                       "=",
                                       "\n",
                                       "[",
                                       "]",
                                       "[/]",
                                       "/",
                                       "KPR1",
                                       "KBF1",
                                       "KFM1"};
    // Every value of the table at the ends of its range and just past them, and every choice with one that is none.
    for (const SettingValue& row : SettingValues()) {
        if (row.type == SettingType::kDecimal) {
            for (const char* level : {"0", "3.3", "3.4", "-1", "1.25"})
                tokens.push_back("\n\"" + std::string(row.name) + "\"=text:\"" + level + "\"\n");
        }
        if (!row.IsNumber())
            continue;
        const long top = row.type == SettingType::kFlag ? 1 : row.maximum;
        std::vector<long> values = {row.minimum - 1, row.minimum, top};
        if (top < LONG_MAX)
            values.push_back(top + 1);
        if (row.type == SettingType::kChoice) {
            values.assign(row.choices.begin(), row.choices.end());
            values.push_back('A');
        }
        for (const long value : values)
            tokens.push_back("\n\"" + std::string(row.name) +
                             "\"=dword:" + OString::Hex(static_cast<uint32_t>(value), 8).ToUTF8() + "\n");
    }
    RunCampaign("settings files", corpus, Mutator(tokens), Rounds(40), [&](const std::string& bytes) {
        OFile::WriteAll(path, AsBytes(bytes));
        const std::string before = Stored();
        const SettingsImport imported = UI().ImportSettings(path.c_str(), kSettingsAll);
        if (imported.result == KDSettingsResult() && !imported.securitySettings) {
            EXPECT_EQ(Stored(), before) << "A refused settings file stored something";
        }
        // Whatever came in lies inside the table.
        for (const SettingValue& row : SettingValues()) {
            const OString value =
                OString(row.root) + (*row.key ? OString(row.key) + "/" : OString()) + ORegistry::EscapeName(row.name);
            // A key that the data names has no one path to look at.
            if (OString(row.key).Contains("*") || !printer.Registry().ValueExists(value))
                continue;
            if (row.type == SettingType::kDecimal) {
                const double level = printer.Registry().GetString(value).ToDouble();
                EXPECT_TRUE(level >= row.minimum / 10.0 && level <= row.maximum / 10.0) << value.ToUTF8();
            }
            if (row.IsNumber()) {
                EXPECT_TRUE(row.Allows(printer.Registry().GetLong(value, 0))) << value.ToUTF8() << " is out of range";
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Split, MutationShard, testing::Range(0, kCampaignShards));

namespace {

// The values of the driver's, network and security trees, each line by its key and name in lower case.
std::map<std::wstring, OString> TreeValues(const PrinterRegistry& registry) {
    std::map<std::wstring, OString> values;
    for (const char* root : {"Settings:", "NETWORK:", "SECURITY:"}) {
        OStringArray lines;
        registry.Export(root, lines);
        OString heading;
        for (const OString& line : lines) {
            if (line.StartsWith("["))
                heading = OString(line).MakeLower();
            else if (const int end = line.Find("\"="); line.StartsWith("\"") && end > 0)
                values[std::wstring((heading + "\n" + OString(line.Left(end)).MakeLower()).View())] = line;
        }
    }
    return values;
}

// What a file's tree sections name, in the form of TreeValues' keys.
std::set<std::wstring> NamedValues(const std::string& file) {
    const std::pair<const char*, const char*> kSections[] = {
        {"<settings", "Settings:"}, {"<network>", "NETWORK:"}, {"<security>", "SECURITY:"}};
    std::set<std::wstring> named;
    OStringArray lines = OStringArray::FromSplit(OString::FromUTF8(file), "\r\n");
    const char* root = nullptr;
    OString heading;
    for (OString& line : lines) {
        line.Trim();
        if (line.StartsWith("</")) {
            root = nullptr;
        } else if (line.StartsWith("<")) {
            root = nullptr;
            heading.Empty();
            for (const auto& [opening, own] : kSections)
                root = line.StartsWith(opening) ? own : root;
        } else if (root && line.StartsWith("[")) {
            OStringArray absolute{TidyHeading(line)};
            PrinterRegistry::RelativeToAbsolute(absolute, root);
            heading = absolute[0].MakeLower();
        } else if (const int end = line.Find("\"="); root && !heading.IsEmpty() && line.StartsWith("\"") && end > 0) {
            named.insert(std::wstring((heading + "\n" + OString(line.Left(end)).MakeLower()).View()));
        }
    }
    return named;
}

}  // namespace

// A file's driver, network and security sections with values and headings dropped: whatever the file doesn't name
// keeps the value that was stored, and nothing that it doesn't name appears.
TEST_P(MutationShard, PartialSettingsSections) {
    printer.SetAccessLevel(UserInfo::kAdministrator);
    PrinterRegistry& registry = printer.Registry();
    registry.SetDWORD("SECURITY:Local Access Level", UserInfo::kPowerUser);
    registry.SetDWORD("NETWORK:XPML Server Port", 9100);
    registry.SetDWORD("Settings:Status/Monitoring Mode", 2);
    registry.SetDWORD("Settings:Cleaning/Reminder Count", 40);
    const TempFolder folder;
    UI().Settings_Export(folder.Path("all.kds"), kSettingsDriver | kSettingsNetwork, nullptr);
    const std::string exported = folder.Read("all.kds");
    const OString path = folder.Path("in.kds");
    RunCampaign("partial settings sections", Rounds(40), [&](Random& random) {
        // Each line inside a tree section is dropped at the round's rate; some rounds keep only the headings.
        const int rate = std::uniform_int_distribution(1, 8)(random);
        const bool headingsOnly = std::uniform_int_distribution(0, 7)(random) == 0;
        std::string variant;
        bool inside = false;
        for (size_t start = 0; start < exported.size();) {
            const size_t end = std::min(exported.find('\n', start), exported.size() - 1) + 1;
            const std::string line = exported.substr(start, end - start);
            start = end;
            if (line.starts_with("<"))
                inside = !line.starts_with("</") && !line.starts_with("<driver");
            const bool value = line.starts_with("\"");
            if (inside && !line.starts_with("<") &&
                ((headingsOnly && value) || std::uniform_int_distribution(0, rate)(random) == 0))
                continue;
            variant += line;
        }
        OFile::WriteAll(path, AsBytes(variant));
        const auto before = TreeValues(registry);
        UI().ImportSettings(path.c_str(), kSettingsDriver | kSettingsNetwork);
        const auto after = TreeValues(registry);
        const std::set<std::wstring> named = NamedValues(variant);
        for (const auto& [key, line] : before) {
            if (named.contains(key))
                continue;
            const auto now = after.find(key);
            EXPECT_TRUE(now != after.end() && now->second == line)
                << OString(key.c_str()).ToUTF8() << " was not named and became "
                << (now == after.end() ? std::string("absent") : now->second.ToUTF8());
        }
        for (const auto& [key, line] : after)
            EXPECT_TRUE(before.contains(key) || named.contains(key)) << line.ToUTF8() << " appeared unnamed";
    });
}

TEST(MutationOf, CharacterSetFiles) {
    CharacterSetFile file;
    file.sourceCodePage = 1252;
    for (int i = 0; i < kEncodingTableSize; ++i)
        file.table.Add(static_cast<uint16_t>(0x2500 + i));
    CharacterSetFile subset = file;
    subset.selection = PrintablePositions();
    const std::vector<std::string> corpus = {Text(file.ToBytes()), Text(subset.ToBytes())};
    RunCampaign(".kcs files", corpus, Mutator(), Rounds(2000), [&](const std::string& bytes) {
        const auto read = CharacterSetFile::Parse(AsBytes(bytes));
        if (!read)
            return;
        const auto again = CharacterSetFile::Parse(read->ToBytes());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->table, read->table);
        EXPECT_EQ(again->sourceCodePage, read->sourceCodePage);
        EXPECT_EQ(again->selection, read->selection);
    });
}

TEST(MutationOf, Bitmaps) {
    const ByteVector rows4 = {0x01, 0x23, 0, 0, 0x45, 0x67, 0, 0};
    const std::vector<std::string> corpus = {
        Text(MakeBitmapFile(3, 2, 1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0})),
        Text(MakeBitmapFile(4, -2, 4, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0x111111, 0x222222, 0x333333},
                            rows4)),
        Text(MakeBitmapFile(2, 2, 8, {0x102030, 0x405060, 0x708090}, {0, 1, 0, 0, 2, 1, 0, 0})),
        Text(MakeBitmapFile(2, 1, 24, {}, {1, 2, 3, 4, 5, 6, 0, 0})),
        Text(MakeBitmapFile(1, 2, 16, {0xF800, 0x07E0, 0x001F}, {0x1F, 0xF8, 0, 0, 0xE0, 0x07, 0, 0})),
        Text(MakeBitmapFile(1, 1, 32, {0xFF0000, 0x00FF00, 0x0000FF}, {9, 8, 7, 0}))};
    RunCampaign("BMPs", corpus, Mutator(), Rounds(3000), [&](const std::string& bytes) {
        const auto bitmap = BitmapFile::Parse(AsBytes(bytes));
        if (!bitmap)
            return;
        const OSize size = bitmap->GetSize();
        ASSERT_LE(int64_t{size.cx} * size.cy, int64_t{8} * static_cast<int64_t>(bytes.size()));
        unsigned sum = 0;
        for (int row = 0; row < size.cy; ++row) {
            for (int x = 0; x < size.cx; ++x)
                sum += bitmap->GetColor(x, row).rgbtGreen;
        }
        (void)sum;
    });
}

TEST(MutationOf, Archives) {
    const TempFolder folder;
    const std::vector<std::string> corpus = {BuildZip("Sample.txt", std::string(500, 'x') + "end"), BuildZip("a", ""),
                                             BuildZip("Model.ini", "[Model]\nName=Label\nDpi=203\n")};
    const OString path = folder.Path("in.ddz");
    RunCampaign("archives", corpus, Mutator(), Rounds(1500), [&](const std::string& bytes) {
        OFile::WriteAll(path, AsBytes(bytes));
        OResourceFile archive;
        if (!archive.Load(path))
            return;
        OStringArray names;
        archive.Enumerate(names);
        for (const OString& name : names) {
            const auto read = archive.Read(name);
            if (read) {
                EXPECT_EQ(read->size(), archive.Find(name)->GetSize());
            }
            archive.ExtractFile(name, folder.Path("out"), OResourceFile::kTemporary);
        }
    });
}

TEST(MutationOf, FontMetrics) {
    SamplePrinter printer("Label", {{"YResolution", "254"}});
    const auto describe = [&](const OString& font, const OString& facts) {
        for (const OString& fact : OStringArray::FromSplit(facts, " "))
            printer.SetFact("Metrics/" + font + "." + fact.Left(fact.Find(L'=')), fact.Mid(fact.Find(L'=') + 1));
    };
    describe("Small", "Resolution=254 CellHeight=12 InternalLeading=2 AverageWidth=6 MaximumWidth=9 FirstChar=65 "
                      "Widths=4,0,8 LargestMagnification=3");
    describe("Large", "Resolution=254 CellHeight=30 InternalLeading=5 AverageWidth=15 FirstChar=65 Widths=10 "
                      "LargestMagnification=2 HalfSteps=true");
    describe("Japanese", "Resolution=254 CellHeight=12 InternalLeading=2 CharSet=128 AverageWidth=5 MaximumWidth=12 "
                         "Widths=1 LargestMagnification=3");
    describe("Outline", "Scalable=true Resolution=254 CellHeight=1000 AverageWidth=500 FirstChar=65 Widths=700");
    std::vector<std::string> corpus;
    for (const char* font : {"Small", "Large", "Japanese", "Outline"}) {
        OBuffer<unsigned char> block;
        ASSERT_TRUE(printer.Model()->GetPFM(font, block)) << font;
        corpus.push_back(Text(block.Bytes()));
    }
    RunCampaign("font metrics", corpus, Mutator(), Rounds(2000), [&](const std::string& bytes) {
        for (const bool adjust : {false, true}) {
            const auto font = FontMetricsData::Parse(AsBytes(bytes), 203, adjust);
            if (!font)
                continue;
            for (const long height : {0L, 1L, 100L, 2540L, 1000000L}) {
                const FontMetricsData::Size size = font->GetClosestSize(height);
                for (int byte = 0; byte < 256; ++byte)
                    font->ScaleWidth(font->GetWidth(static_cast<uint8_t>(byte)), size, adjust);
            }
        }
    });
}

TEST(MutationOf, EscapeAnswers) {
    const SamplePrinter rfid("RFID");
    const auto device = PrinterDevice::Open(rfid.Name());
    ASSERT_TRUE(device);
    const ByteVector types = AskEscape(device.get(), kEscapeRfidTagTypes);
    const std::vector<RFIDTagName> known = ParseRFIDTagTypes(types);
    ASSERT_FALSE(known.empty());
    const ByteVector formats =
        AskEscape(device.get(), kEscapeRfidTagFormats, ByteWriter().I32(known.front().type).Data());
    const std::vector<std::string> corpus = {
        Text(types), Text(formats), Text(ByteWriter().U16(0).U16(6).U16(10).CString("Text").Zeros(511).Data()),
        Text(ByteWriter().Zeros(4).U16(DeviceFontProperties::kResident).U8(1).Zeros(5).U16(2).U16(3).U32(100).Data())};
    RunCampaign("escape answers", corpus, Mutator(), Rounds(3000), [&](const std::string& bytes) {
        for (const RFIDTagName& tag : ParseRFIDTagTypes(AsBytes(bytes)))
            tag.name.GetLength();
        ParseRFIDTagFormats(AsBytes(bytes));
        if (const auto encoding = DeviceEncodingInfo::Parse(AsBytes(bytes))) {
            EXPECT_LE(encoding->table.GetSize(), kEncodingTableSize);
        }
        DeviceFontProperties::Parse(AsBytes(bytes));
    });
}

TEST_P(ShardOf, XpmlReplies) {
    ScriptedMonitor monitor;
    const SamplePrinter printer;
    SampleUI ui;
    PrinterInstanceContextManager& manager = *PrinterInstanceContextManager::GetInstance();
    void* const context = manager.CreatePrinterInstanceContext(printer.Name(), &ui);
    const std::vector<std::string> corpus = {"7.0.1;8.1;1;1;USB;1", "7.0.1;;0;1;COM;0;1", "Ready;1;2;1;0",
                                             "a<b;4294967295;12;;7", std::string("One\0Two\0Three\0", 14)};
    RunCampaign("XPML replies", corpus, Mutator({";", std::string(1, '\0'), "&lt;", "<", "'", "4294967295", "-1", ""}),
                Rounds(150), [&](const std::string& reply) {
                    monitor.AnswerState(reply);
                    monitor.Answer("Status Details", reply);
                    NetworkPolicy policy(printer.Name());
                    policy.RefreshNetworkState();
                    policy.XPML_GetState("OS");
                    UniqueHeap<unsigned char> block;
                    unsigned long size = 0;
                    manager.GetPrinterStatus(context, nullptr, block.put(), &size, 0);
                });
    manager.DestroyPrinterInstanceContext(context);
}

TEST(MutationOf, PipeRequests) {
    MonitoredPrinter printer;
    printer.SetMonitoring(0);
    const std::string type = "<port action='get' name='type' />";
    const std::vector<std::string> corpus = {
        type,
        "<state name='Status Details' action='get' language='sys'/>;<state name='Printer Contacted' action='get' />",
        "<xpml>" + type + type + "</xpml>",
        "<encode out='base64'>" + type + "</encode>",
        "<settings action='update'><encode in='base64;lz77'>AAAA</encode></settings>",
        "<request query='q' id='1' get='status' />",
        "<port action='get' name='type'><encode in='base64;lz77'>" +
            Base64::Encode(LZ77::Encode(AsBytes(std::string(size_t{1} << 20, 'A')))) + "</encode></port>",
        "<state name='Total Count' action='get'/>",
        "<query id='q' name='Test'><request id='1' name='one' parameters='write=false;read=false;'>" +
            Base64::Encode(AsBytes(std::string("^INFO"))) + "</request></query>",
        "<query id='q' action='retry' />;<query id='q' get='requests' />",
        Repeated(type, 4096),
        Repeated("<;", 5000)};
    ASSERT_TRUE(printer.MonitorHandle());
    const int64_t held = HeldBy(printer.MonitorHandle());
    RunCampaign("pipe requests", corpus, Mutator(XmlTokens()), Rounds(300), [&](const std::string& command) {
        ASSERT_TRUE(AskXpmlPipe(printer.Name(), command)) << "The monitor gave no reply";
    });
    EXPECT_EQ(AskXpmlPipe(printer.Name(), type), "USB");
    // One sender's queries, with all their responses, keep at most 16 MiB; the heap may hold on to as much again of
    // the last commands' blocks and expansions, so the monitor grows by less than 64 MiB in all.
    EXPECT_LT(HeldBy(printer.MonitorHandle()) - held, int64_t{64} << 20);
}

namespace {

// A printer of its own, since every round prints a page, which no other test may find at the sample printer.
const OString kLinkedPrinter = "Campaign Label";

bool PlantLink(const OString& name, const OString& target) {
    const OString keys = "SOFTWARE\\Corvanix\\Drivers\\Printers\\" + kLinkedPrinter + "\\";
    return PlantRegistryLink(keys + name, keys + target);
}

// Links below every root that someone besides administrators may write, to the keys that they must not reach.
bool PlantLinks() {
    return PlantLink("Local\\Odometer", "Admin") && PlantLink("Data\\Links", "Secrets") &&
           PlantLink("Data\\Stock\\Shortcut", "Admin") && PlantLink("Data\\Presets", "Secrets");
}

std::string Encoded(std::string_view lines) {
    return "<encode in='base64;lz77'>" + Base64::Encode(LZ77::Encode(AsBytes(lines))) + "</encode>";
}

std::string Update(std::string_view lines) {
    return "<settings action='update'>" + Encoded(lines) + "</settings>";
}

// An update that says how the keys were pulled, so that only what changed since is taken.
std::string Merge(std::string_view lines, std::string_view pulled) {
    return "<settings action='update'>" + Encoded(lines) + "<pulled>" + Encoded(pulled) + "</pulled></settings>";
}

// Updates and unrestricts of every kind, through the links too.
std::vector<std::string> SettingsChanges() {
    using namespace std::string_literals;
    return {Update("[Settings]\0\"Darkness\"=dword:0000001e\0"s),
            Update("[Security]\0\"Local Access Level\"=dword:00000000\0"s),
            Update("[Settings]\0\"Darkness\"=dword:00000002\0[Security]\0\"Network Access Level\"=dword:00000000\0"s),
            Update("[Presets]\0\"Key\"=text:\"planted\"\0[Stock/Shortcut]\0\"Journal\"=text:\"planted\"\0"s),
            Update("[Links]\0\"Key\"=text:\"planted\"\0[]\0\"Version\"=dword:00000009\0"s),
            Merge("[Presets]\0\"Key\"=text:\"planted\"\0[Stock]\0"s,
                  "[Presets]\0\"Key\"=text:\"secret\"\0[Stock/Shortcut]\0\"Journal\"=text:\"kept\"\0"s),
            "<settings action='unrestrict' />",
            "<settings action='request'>\"Presets\",1;\"Stock\",1;</settings>"};
}

// What only administrators and the system may change: the keys' values and their access lists.
std::string Trusted(const PrinterRegistry& registry) {
    OStringArray lines;
    for (const char* root : {"ADMIN:", "SECRETS:"}) {
        registry.Export(root, lines);
        lines.Add(registry.GetKeySecurity(root));
    }
    return lines.Join("\n").ToUTF8();
}

}  // namespace

// An administrator's updates and unrestricts go through no link; a plain user's change nothing at all.
TEST(MutationOf, PipeSettingsChanges) {
    const MonitoredPrinter printer("Label", {}, kLinkedPrinter);
    const PrinterRegistry& server = printer.Registry();
    // The links go as the links, and the printer's keys with them.
    const ScopeExit removeLinks(
        [&] { server.Delete("LOCAL_MACHINE:SOFTWARE/Corvanix/Drivers/Printers/" + kLinkedPrinter, true); });
    server.SetString("ADMIN:Journal", "kept");
    server.SetString("SECRETS:Key", "secret");
    server.SetKeySecurity("LOCAL:", ORegistry::kUsersWrite);
    server.SetKeySecurity("DATA:", ORegistry::kUsersRead);
    server.SetInt("SECURITY:Local Access Level", UserInfo::kUser);
    const std::string trusted = Trusted(server);
    RunCampaign("settings changes", SettingsChanges(), Mutator(XmlTokens()), Rounds(100, 3000),
                [&](const std::string& command) {
                    ASSERT_TRUE(PlantLinks());
                    ASSERT_TRUE(AskXpmlPipe(printer.Name(), command)) << "The monitor gave no reply";
                    ASSERT_TRUE(PrintPacket(printer.Name(), "^PRINT 1\r\n"));
                    ASSERT_EQ(Trusted(server), trusted);
                });

    ASSERT_TRUE(PlantLinks());
    server.SetInt("SECURITY:Local Access Level", UserInfo::kUser);
    const auto shared = [&] {
        OStringArray lines;
        server.Export("DATA:", lines);
        return lines.Join("\n").ToUTF8() + server.GetKeySecurity("DATA:").ToUTF8();
    };
    const std::string before = shared();
    ExpectPassesInChild("DISABLED_PlainUser.ChangesSettingsThroughThePipe", PlainUserToken().get());
    EXPECT_EQ(shared(), before);
    EXPECT_EQ(Trusted(server), trusted);
}

TEST(DISABLED_PlainUser, ChangesSettingsThroughThePipe) {
    RunCampaign("a plain user's settings changes", SettingsChanges(), Mutator(XmlTokens()), Rounds(100, 3000),
                [&](const std::string& command) {
                    ASSERT_TRUE(AskXpmlPipe(kLinkedPrinter, command)) << "The monitor gave no reply";
                });
}

// Whole blocks as they travel, damaged in their lengths too, from a client that hangs up at once.
TEST(MutationOf, PipeFrames) {
    MonitoredPrinter printer;
    printer.SetMonitoring(0);
    const std::string type = "<port action='get' name='type' />";
    const auto frame = [&](std::string_view command) {
        const ByteVector request = ByteWriter().String(printer.Name()).Block(AsBytes(command)).Take();
        return std::string(AsText(ByteWriter().Block(request).Take()));
    };
    const std::vector<std::string> corpus = {frame(type), frame("<request query='q' id='1' get='status' />")};
    RunCampaign("pipe frames", corpus, Mutator(), Rounds(300), [&](const std::string& bytes) {
        UniqueHandle pipe;
        for (int tries = 0; !pipe && tries < 100; ++tries) {
            pipe.reset(CreateFileW(kXpmlPipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            if (!pipe)
                WaitNamedPipeW(kXpmlPipeName, kXpmlTimeout);
        }
        ASSERT_TRUE(pipe) << "The monitor no longer takes callers";
        DWORD written = 0;
        WriteFile(pipe.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    });
    EXPECT_EQ(AskXpmlPipe(printer.Name(), type), "USB");
}

// What printers answer to the status poll, in pieces, run on or broken. Each poll ends, and the monitor still answers.
TEST(MutationOf, PrinterReplies) {
    MonitoredPrinter printer;
    printer.SetMonitoring(1, 300);
    const std::string status = "<state name='Status Details' action='get' language='sys'/>";
    const std::vector<std::string> corpus = {"\x02"
                                             "0,1,2,3,job\x03",
                                             "\x02"
                                             "4,0,0,0,\x03\r\n",
                                             "\x02"
                                             "1,2,3,4," +
                                                 std::string(4096, 'x'),
                                             "\x02\x02\x02,,,\x03"};
    RunCampaign("printer replies", corpus, Mutator({"\x02", "\x03", ",", "\r\n", "4294967295", "-1"}),
                Rounds(20, 10000), [&](const std::string& reply) {
                    printer.Machine().SetAnswer("^STATUS", reply);
                    ASSERT_TRUE(AskXpmlPipe(printer.Name(), status)) << "The monitor gave no reply";
                });
    printer.Machine().SetAnswer("^STATUS", corpus.front());
    EXPECT_EQ(printer.AwaitXpml(status, "Ready"), "Ready");
}

// The core's matcher finds what JavaScript's engine finds, groups and all, for the patterns that plug-ins use. Node.js
// answers the cases of many rounds in one run, before the rounds are run again to compare.
TEST(MutationOf, RegExSubjects) {
    const wchar_t* patterns[] = {L"\x02(\\d+),(\\d+),(\\d+),(\\d+),([^\x03]*)\x03", L"(\\w+)=([^;]*);?",
                                 L"^(OK|ERR)\\s*(\\d{1,3})?", L"[,;]", L"(a|ab)(c|bcd)?(d*)"};
    const std::vector<std::string> corpus = {"\x02"
                                             "12,0,7,3,job one\x03",
                                             "a=1;b=;c=x y", "OK 200", "ERR", "abcd,abd;ac"};
    const Mutator mutator({"\x02", "\x03", ",", ";", "=", " ", "9"});
    ReferenceMatcher reference;
    size_t next = 0;
    const auto gather = [&](Random& random) {
        const OString subject = OString::FromUTF8(mutator.Mutate(corpus, random));
        for (const wchar_t* pattern : patterns)
            reference.Add(pattern, {subject.begin(), subject.end()}, false);
    };
    const auto answer = [&] {
        ASSERT_NO_FATAL_FAILURE(reference.Run());
        next = 0;
    };
    RunBatchedCampaign("regular expression subjects", Rounds(2000), 5000, gather, answer, [&](Random& random) {
        const OString subject = OString::FromUTF8(mutator.Mutate(corpus, random));
        for (const wchar_t* pattern : patterns) {
            ASSERT_LT(next, reference.Size());
            const ReferenceMatcher::Answer& expected = reference[next++];
            ASSERT_EQ(expected.kind, ReferenceMatcher::Answer::kAnswered) << OString(pattern).ToUTF8();
            OStringArray groups;
            ASSERT_EQ(RegEx::Match(subject, pattern, groups), expected.count > 0) << OString(pattern).ToUTF8();
            ASSERT_EQ(groups, expected.groups) << OString(pattern).ToUTF8();
        }
    });
}

TEST_P(ShardOf, CommandScripts) {
    const SamplePrinter printer;
    SampleUI ui;
    PrinterInstanceContextManager& manager = *PrinterInstanceContextManager::GetInstance();
    void* const context = manager.CreatePrinterInstanceContext(printer.Name(), &ui);
    const std::vector<std::string> corpus = {
        R"(<CommandScript>
        <Command Action="ConfigureStatusMonitoring"><MonitoringMode>continuous</MonitoringMode>
            <DisplayOptions><ShowWindowOnError>no</ShowWindowOnError></DisplayOptions>
            <Verification><VerifyPageComplete>true</VerifyPageComplete></Verification></Command>
        <Command Action="ConfigureStatusMonitoring"><MonitoringMode>Often</MonitoringMode>
            <PollingInterval><WhenIdle>750ms</WhenIdle></PollingInterval></Command>
        </CommandScript>)",
        R"(<CommandScript><Command Action="ConfigureStatusMonitoring"><MonitoringMode>Disabled</MonitoringMode>)"
        R"(</Command></CommandScript>)"};
    RunCampaign("command scripts", corpus, Mutator(XmlTokens()), Rounds(150), [&](const std::string& script) {
        const std::string before = StoredSettings(printer.Name());
        UniqueHeap<unsigned char> block;
        unsigned long size = 0;
        const int succeeded =
            manager.ExecuteCommandScript(context, AsBytes(script).data(), script.size(), block.put(), &size, 0);
        if (succeeded == 0) {
            EXPECT_EQ(StoredSettings(printer.Name()), before) << "A refused script stored something";
        }
    });
    manager.DestroyPrinterInstanceContext(context);
}

INSTANTIATE_TEST_SUITE_P(Split, ShardOf, testing::Range(0, kCampaignShards));
