/*
 * Tests the value types behind print tickets: property bags and their byte records, bounded
 * numbers and lengths, the private block of a devmode, the shared module of strings, the trace log
 * and the stop watch. Most tests write a value in one form, read it back into a fresh object and
 * compare. MakeDevmode builds the input of both devmode tests, and the Measurements fixture fixes
 * the locale and loads the strings for the tests of lengths. The loaded strings, the trace log,
 * the environment and the current directory belong to the whole process, so the order of steps
 * within a test matters.
 */
#include "core/base/file_utility.h"
#include "core/base/ofile.h"
#include "core/base/process_utility.h"
#include "core/base/resource_file.h"
#include "core/registry/printer_registry.h"
#include "frame/prtlocale.h"
#include "printticket/regional_settings.h"
#include "printticket/values/devmode_parser.h"
#include "printticket/values/print_ticket_ids.h"
#include "printticket/values/print_ticket_measurement.h"
#include "printticket/values/print_ticket_resource_manager.h"
#include "printticket/values/stop_watch.h"
#include "printticket/values/trace_log.h"
#include "support/child_test.h"
#include "support/sample_printer.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "support/ticket_text.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>

using namespace Corvane::PrintTicketLib;
using Unit = Types::MeasurementType;
using Resources = PrintTicketResourceManager;
using namespace std::string_literals;
using testing::EndsWith;
using testing::HasSubstr;

namespace {

// The last eight bytes of the private part are a trailer: "kkk" at its start and the length code
// in its final two bytes. A privateSize below 8 would put the trailer over the public fields.
DevmodeWrapper MakeDevmode(WORD privateSize, WORD lengthCode) {
    PropertyBag::Bytes bytes(sizeof(DEVMODEW) + privateSize);
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmSpecVersion = devmode->dmDriverVersion = 1;
    devmode->dmSize = sizeof(DEVMODEW);
    devmode->dmDriverExtra = privateSize;
    std::memcpy(&bytes.back() - 7, "kkk", 3);
    std::memcpy(&bytes.back() - 1, &lengthCode, sizeof lengthCode);
    return DevmodeWrapper(devmode);
}

// Members are built in order, so the metric locale with a decimal point is in force before any
// string is loaded, and it is restored only after the resources are gone.
class Measurements : public testing::Test {
protected:
    Measurements() { resources.LoadResources(); }

    RegionalSettings metric{{LOCALE_IMEASURE, L"0"}, {LOCALE_SDECIMAL, L"."}, {LOCALE_ILZERO, L"1"}};
    Resources resources;
};

}  // namespace

TEST(PropertyBag, RecordHasItsFixedLayout) {
    PropertyBag bag;
    bag.SetName("A");
    bag.Set(5);
    // Twenty bytes, 0x14, in little-endian order: a header of 12, the name "A" with its terminator
    // as 4 bytes of UTF-16, and the value 5 in 4 bytes.
    EXPECT_EQ(bag.Serialize(), (PropertyBag::Bytes{0x14, 0, 0, 0, 1, 4, 4, 0, 0, 0, 0, 0, 0x41, 0, 0, 0, 5, 0, 0, 0}));
}

// Each record states its own length, children and all, and a count of children beyond the bytes is no promise.
TEST(PropertyBag, NestedRecordsStateTheirOwnLengths) {
    PropertyBag leaf, middle, outer;
    leaf.Set("Wide", L"text");
    middle.AddProperty(leaf);
    middle.Set("Number", 7);
    outer.AddProperty(middle);
    // Append adds the children of the bag it is given, not the bag itself, so outer ends with two
    // copies of middle. The argument is a copy, made before outer starts to grow.
    outer.Append(PropertyBag(outer));
    ASSERT_EQ(outer.GetPropertyCount(), 2u);

    const PropertyBag::Bytes record = outer.Serialize();
    const auto totalAt = [&](size_t offset) {
        return record[offset] | record[offset + 1] << 8 | record[offset + 2] << 16 | record[offset + 3] << 24;
    };
    const size_t header = 12, middleSize = middle.Serialize().size();
    EXPECT_EQ(totalAt(0), record.size());
    EXPECT_EQ(totalAt(header), middleSize);
    // Neither outer nor middle has a name or value, so each one's first child starts right after
    // its 12-byte header: middle at offset 12, leaf at 24.
    EXPECT_EQ(totalAt(header + header), leaf.Serialize().size());
    EXPECT_EQ(record.size(), header + 2 * middleSize);

    PropertyBag::Bytes claimsMore = leaf.Serialize();
    // Bytes 10 and 11 of the header count the children. The record holds one but now claims 65535,
    // and the reader drops them all rather than keep the one that is there.
    claimsMore[10] = 0xFF;
    claimsMore[11] = 0xFF;
    PropertyBag read;
    read.Unserialize(claimsMore);
    EXPECT_EQ(read.GetPropertyCount(), 0u);
}

TEST(PropertyBag, EveryKindSurvivesBase64) {
    PropertyBag inner, bag;
    inner.Set("Wide", L"Café");
    bag.Set("X", 1);
    // A second Set under the same name adds another property instead of replacing the first: a
    // lookup by name finds 1, and the 2 is reached by its index.
    bag.Set("X", 2);
    bag.Set("Narrow", "text");
    bag.Set("Big", 1LL << 40);
    bag.Set("Real", 2.345);
    // The address itself is what travels, so it means something only within the process that wrote
    // it.
    bag.Set("Pointer", &bag);
    bag.Set("Variant", XmlVariant("1.5", Types::ValueDataType::Decimal, 3));
    bag.Set("Inner", inner);

    PropertyBag read;
    read.Unserialize(PropertyBag::StringToPropertyBagData(PropertyBag::PropertyBagDataToString(bag.Serialize())));
    EXPECT_EQ(read.GetInt("X", 9), 1);
    EXPECT_EQ(read.GetProperty(1).GetInt(), 2);
    // The default is for a name that is absent. A property that exists but holds text that is no
    // number gives 0, not 9.
    EXPECT_EQ(read.GetInt("Narrow", 9), 0);
    EXPECT_EQ(read.GetInt("Absent", 9), 9);
    EXPECT_EQ(read.GetNarrowString("Narrow"), "text");
    EXPECT_EQ(read.GetInt64("Big"), 1LL << 40);
    EXPECT_EQ(read.GetProperty("Real").GetValueAsString(), L"2.35");
    EXPECT_EQ(read.GetPointer("Pointer"), &bag);
    EXPECT_EQ(read.GetXmlVariant("Variant").GetPrecision(), 3);
    EXPECT_EQ(read.GetPropertyBag("Inner").GetString("Wide"), L"Café");
}

TEST(PropertyBag, RecordThatOverrunsIsEmpty) {
    PropertyBag bag, read;
    bag.Set("First", 1);
    bag.Set("Second", L"text");
    PropertyBag::Bytes record = bag.Serialize();
    // Every shorter prefix, the empty one included, cuts into a child, and then no property is
    // kept, not even a first one that is whole.
    for (size_t size = 0; size < record.size(); ++size) {
        read.Unserialize(std::span(record).first(size));
        EXPECT_EQ(read.GetPropertyCount(), 0u) << size;
    }
    // Stating one byte more than there is does no harm, as both children still fit in the bytes
    // given.
    ++record[0];
    EXPECT_EQ(read.Unserialize(record), record.size());
    EXPECT_EQ(read.GetPropertyCount(), 2u);
    // Now the stated length is one byte less than the real one, so the last child runs past it.
    // The bag held two properties from the read before, so a count of 0 also shows that a failed
    // read clears it.
    record[0] -= 2;
    EXPECT_EQ(read.Unserialize(record), record.size());
    EXPECT_EQ(read.GetPropertyCount(), 0u);
}

TEST(PrintTicketRange, EnforcesOnlyBoundsThatWereSet) {
    PrintTicketRange_Base<int> range, restored;
    range.SetCurrentValue(500);
    // The result tells whether the value had to be changed. With no bound set, 500 stands.
    EXPECT_FALSE(range.ValidateCurrentValue());
    range.SetMaximumValue(100);
    restored.Deserialize(range.Serialize());
    // Setting a maximum does not touch the current value; only validation pulls 500 down to 100.
    // That a bound was set travels with the record, so the restored range enforces its maximum and
    // yet lets -500 through, for want of a minimum.
    EXPECT_EQ(restored.GetCurrentValue(), 500);
    EXPECT_TRUE(restored.ValidateCurrentValue());
    EXPECT_EQ(restored.GetCurrentValue(), 100);
    restored.SetCurrentValue(-500);
    EXPECT_EQ(restored.GetCurrentValue(), -500);
}

TEST_F(Measurements, ReadWhatAUserTypes) {
    PrintTicketMeasurement length;
    length.SetResolution(200);
    length.SetMaximumValue(100000);
    // Values are in microns. A bare number takes the locale's unit, so "12" is 12 mm; at 200 dots
    // an inch, 2 dots are 0.01 inch or 254 microns, the same as 10 mils; 200 mm would be 200000
    // and is held to the maximum of 100000.
    const std::pair<const char*, int> cases[] = {{"5mm", 5000},    {"12", 12000},       {"2 CM", 20000},
                                                 {"10 mils", 254}, {"2 dots", 254},     {"200 mm", 100000},
                                                 {"", 0},          {"0.5 inch", 12700}, {" 0.5in ", 12700}};
    for (const auto& [text, microns] : cases) {
        length.SetValueFromText(text);
        EXPECT_EQ(length.GetCurrentValueAsInt(), microns) << text;
    }
    // Still the 12700 microns of the last case above.
    EXPECT_EQ(length.GetDisplayText(), L"12.70 mm");
    length.SetDisplayMeasurementType(Unit::Inches);
    EXPECT_EQ(length.GetDisplayText(), L"0.50 in");
}

TEST_F(Measurements, TravelBetweenDriverAndClientExactly) {
    PrintTicketMeasurement driver, client;
    EXPECT_EQ(driver.CreateControlParameterString(), L"10;false;false;2;;2;1000;-10000;10000;0");
    driver.SetCurrentValue(254000);
    // The same string without its tenth field is accepted too, and leaves the value at 0.
    client.SetControlParametersFromString("10;false;false;2;;2;1000;-10000;10000");
    EXPECT_EQ(client.GetCurrentValue(), 0);
    client.SetControlParametersFromString(driver.CreateControlParameterString());
    EXPECT_EQ(client.GetDisplayText(), L"254.00 mm");
    EXPECT_EQ(client.GetStepValue(), 10);

    client.SetCurrentValueWithType(1, Unit::Inches);
    // The text for the driver counts hundredths of a micron, whatever unit is displayed: one inch
    // is 25400 microns, hence 2540000, and the driver reads it back as 25400.
    EXPECT_EQ(client.GetDriverTextValue(), L"2540000 hmc");
    driver.SetValueFromText(client.GetDriverTextValue());
    EXPECT_EQ(driver.GetCurrentValue(), 25400);
}

TEST_F(Measurements, KeepAUnitOfTheirOwnOnAClientAndInABag) {
    PrintTicketMeasurement driver, client, restored;
    driver.SetCustomSuffix("lines");
    // Without the override the metric locale would choose the unit.
    driver.SetOverrideLocaleUnits(true);
    driver.SetValueFromText("3 lines");
    client.SetControlParametersFromString(driver.CreateControlParameterString());
    EXPECT_EQ(client.GetDisplayText(), L"3.00 lines");

    restored.Deserialize(driver.Serialize());
    // No unit is typed, so the restored measurement must supply "lines" from what the bag carried.
    restored.SetValueFromText("4");
    EXPECT_EQ(restored.GetDisplayText(), L"4.00 lines");
    EXPECT_TRUE(restored.GetOverrideLocaleUnits());
}

TEST(DevmodeWrapper, FindsOnlyABlockInsideThePrivatePart) {
    const struct {
        WORD privateSize, lengthCode;
        size_t blockSize;
    } cases[] = {{1524, 500, 1524}, {1525, 500, 1524}, {1524, 1024, 1024}, {1524, 1526, 0}, {600, 500, 0}, {8, 0, 0}};
    for (const auto& c : cases) {
        DevmodeWrapper devmode = MakeDevmode(c.privateSize, c.lengthCode);
        // Hands the wrapper its own devmode, which must leave the contents intact.
        devmode.SetDevmode(devmode.GetDevmode());
        EXPECT_EQ(devmode.GetExtendedBytes().size(), c.blockSize) << c.privateSize << " " << c.lengthCode;
        EXPECT_EQ(devmode.GetExtendedData() != nullptr, c.blockSize > 0);
    }
}

TEST(DevmodeParser, ListsFieldsAndStopsAtTheEnd) {
    DevmodeWrapper devmode = MakeDevmode(1088, 1088);
    devmode.GetDevmode()->dmCopies = 3;
    auto* block = static_cast<unsigned char*>(devmode.GetExtendedData());
    // The bytes set here lie before the trailer, which starts at 1080. The 3 at offset 1075 sets
    // two bits, which are listed as two fields of 1 each.
    block[1072] = 1;
    block[1075] = 3;
    block[1076] = 1;
    DevmodeParser parser;
    parser.SetDevmode(devmode);
    parser.ParseDevmode(true, true, "cdj");
    const std::string listing = parser.GetDevmodeSettingsString().GetAsStdString();
    EXPECT_THAT(listing, HasSubstr("dmCopies: 3\r\n"));
    EXPECT_THAT(listing, HasSubstr("dmPanningHeight: 0\r\nPad0: 0\r\n"));
    EXPECT_THAT(listing, HasSubstr("CounterEndOption: True\r\n"));
    EXPECT_THAT(listing,
                EndsWith("ShowCountLimitReachedError: 1\r\nPad2: 1\r\nPrintDayOfWeekAsCode: 1\r\nPad3: 0\r\n"));

    // Parsing a shorter block starts a new list: the properties of the first devmode are not
    // counted.
    parser.SetDevmode(MakeDevmode(1066, 1066));
    parser.ParseDevmode_Custom(true);
    EXPECT_EQ(parser.GetPropertyCount(), 1u) << "only Pad0 fits";
}

TEST(PrintTicketResources, LastUserUnloadsTheModuleAndDeletesItsFile) {
    const TempFolder temp;
    // Windows takes the temporary folder from TMP first, so the file unpacked for the module lands
    // where the test can count it.
    SetEnvironmentVariableW(L"TMP", temp.Path().c_str());
    const auto files = [&] { return std::ranges::distance(std::filesystem::directory_iterator(temp.Path().c_str())); };
    Resources first, second;
    EXPECT_TRUE(Resources::LoadResourceString(IDS_PTX_INCHES_SHORT).IsEmpty());
    first.LoadResources();
    second.LoadResources();

    PrinterRegistry("Any").SetString("UserSettings:Language", "kor");
    second.SetPrinterName("Any");
    second.ReloadResources();
    // The first user still holds the module, so a reload for a printer of another language adds no
    // second file.
    EXPECT_EQ(files(), 1);
    first.FreeResources();
    // Freeing twice must give up only this user's own hold; the second user's strings stay loaded.
    first.FreeResources();
    EXPECT_EQ(Resources::LoadResourceString(IDS_PTX_INCHES_SHORT), L"in");

    second.FreeResources();
    EXPECT_FALSE(Resources::AreResourcesLoaded());
    EXPECT_EQ(files(), 0);
}

// An upgrade replaces the module's member under its name, and the next user loads the new one; a user of another
// language meanwhile shares the module that is loaded, without switching everybody's strings. The archive beside the
// library is rewritten, so the test runs from a copy of the program of its own, where no other test reads it.
TEST(PrintTicketResources, AnUpgradedMemberReachesTheNextUserWhileLanguagesShareTheModule) {
    const ProgramCopy copy({L"Corvane_PrintTicketResources.ddz"});
    ChildTest("DISABLED_OwnArchive.AnUpgradedMemberReachesTheNextUserWhileLanguagesShareTheModule", nullptr,
              copy.Program())
        .ExpectPassed();
}

// Rewrites the archive beside the running program, so it must be started from the copy that the
// test above makes.
TEST(DISABLED_OwnArchive, AnUpgradedMemberReachesTheNextUserWhileLanguagesShareTheModule) {
    const OString archivePath = FileUtility::JoinPath(FileUtility::PathPart(ProcessUtility::GetModuleName(nullptr)),
                                                      "Corvane_PrintTicketResources.ddz");
    const std::string english = "printticket-r[enu].dll";
    std::string shipped, module;
    {
        // Closed at the end of this block, before the archive is overwritten.
        const OResourceFile archive(archivePath);
        const auto whole = OFile::ReadAll(archivePath);
        const auto member = archive.Read(english);
        ASSERT_TRUE(whole && member);
        shipped.assign(AsText(*whole));
        module.assign(AsText(*member));
    }
    // The same module with one of its strings spelt anew.
    const std::string spelt = "\x07\0M\0i\0c\0r\0o\0n\0s\0"s;
    // A string resource is its length in characters, here 7, followed by UTF-16 text. The new
    // spelling has the same 16 bytes, so nothing else in the module moves.
    const size_t at = module.find(spelt);
    ASSERT_NE(at, std::string::npos);
    std::string respelt = module;
    respelt.replace(at, spelt.size(), "\x07\0M\0I\0C\0R\0O\0N\0S\0"s);
    const auto install = [&](const std::string& release) {
        OFile file;
        ASSERT_TRUE(file.Open(archivePath, OFile::kCreateWrite));
        ASSERT_TRUE(file.Write(AsBytes(release)));
    };
    // Declared before the Resources objects, so the shipped archive is put back after they are
    // destroyed.
    struct Restore {
        std::function<void()> action;
        ~Restore() { action(); }
    } restore{[&] { install(shipped); }};

    // The German member has the new spelling, so a switch of language by the second user would
    // show as "MICRONS".
    install(BuildZip({{english, module}, {"base-r[deu].dll", "x"}, {"printticket-r[deu].dll", respelt}}, kNewYear2020));
    Resources first, second, third;
    first.LoadResources();
    EXPECT_EQ(Resources::LoadResourceString(IDS_PTX_MICRONS), L"Microns");
    PrinterRegistry("Deutsch").SetString("UserSettings:Language", "deu");
    second.SetPrinterName("Deutsch");
    second.LoadResources();
    EXPECT_EQ(Resources::LoadResourceString(IDS_PTX_MICRONS), L"Microns");

    // Both archives carry the same date, so the date of a member can't be what reveals the
    // upgrade. The first two users still hold the old module when the third loads.
    install(BuildZip({{english, respelt}}, kNewYear2020));
    third.LoadResources();
    EXPECT_EQ(Resources::LoadResourceString(IDS_PTX_MICRONS), L"MICRONS");
    for (Resources* user : {&first, &second, &third})
        user->FreeResources();
}

// Where neither the print-ticket module nor its fallback loads, the UI's language module stands in.
TEST(PrintTicketResources, TheLanguageModuleCanStandInForTheirOwn) {
    const SamplePrinter printer;
    prtlocale locale;
    locale.Init(printer.Model());
    const OString module = locale.GetResourceDllPath(IDS_PRINT_TICKET_MODULE_MARK);
    ASSERT_FALSE(module.IsEmpty());
    Resources resources;
    resources.LoadResourcesFromFile(module.View());
    // The language module has to carry the print-ticket strings under the same identifiers for
    // this to work.
    EXPECT_EQ(Resources::LoadResourceString(IDS_PTX_MILLIMETERS), L"Millimeters");
    resources.FreeResources();
}

TEST(PrintTicketResources, IgnoreTheCurrentDirectory) {
    const TempFolder planted;
    // A genuine library under the expected name, so a refusal can't be blamed on a file that would
    // not load.
    std::filesystem::copy_file(FileUtility::JoinPath(FileUtility::SystemDirectory(), "version.dll").c_str(),
                               planted.Path("Corvane_PrintTicket.dll").c_str());
    SetCurrentDirectoryW(planted.Path().c_str());
    Resources resources;
    resources.LoadResourcesFromFile("Corvane_PrintTicket.dll");
    EXPECT_FALSE(Resources::AreResourcesLoaded());
    resources.LoadResources();
    EXPECT_EQ(Resources::LoadResourceString(IDS_PTX_MILLIMETERS_SHORT), L"mm");
    // Windows does not remove a directory that is some process's current one, so leave it before
    // the TempFolder is destroyed.
    SetCurrentDirectoryW(FileUtility::TempDirectory().c_str());
}

TEST(TraceLog, WritesOnlyWhenEnabledAndWhileSomeoneHoldsIt) {
    const TempFolder folder;
    {
        const TraceLog lasting;
        TraceLog::LogWarning("before");
        TraceLog::Enable(folder.Path("trace.log").View());
        // The end of this short-lived holder must not close the log while the lasting one exists.
        TraceLog{};
        TraceLog::LogTrace("never kept");
        TraceLog::LogNormal("Café");
    }
    TraceLog::LogNormal("after");
    EXPECT_EQ(folder.Read("trace.log"), "Normal: Café\r\n");
    // Of the four messages the history keeps two, though only one reached the file.
    EXPECT_EQ(TraceLog::GetRecordHistory().size(), 2u);
}

TEST(StopWatch, CountsMillisecondsFromStartToStop) {
    StopWatch watch;
    EXPECT_EQ(watch.GetElapsedTimeString(), "Elapsed time: 0ms.");
    watch.Start();
    Sleep(30);
    watch.Stop();
    // The lower limit is well under the 30 ms slept because the system's clock may advance in
    // coarse steps; the upper one catches a difference that wrapped around or was taken from zero.
    EXPECT_THAT(watch.GetElapsedTime(), testing::AllOf(testing::Ge(10u), testing::Lt(1'000'000u)));
}
