#include "core/base/data_set.h"
#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/base/resource_file.h"
#include "core/printer/driver_settings.h"
#include "core/printer/model_facts.h"
#include "core/printer/printer_device.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"
#include "core/printer/printhead_settings.h"
#include "core/printer/user_info.h"
#include "family/setup/sample_printers.h"
#include "core/base/ofile.h"
#include "support/own_family.h"
#include "support/plain_user.h"
#include "support/temp_folder.h"
#include "support/sample_printer.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstdio>
#include <thread>

TEST(SampleFamily, EveryPrinterIsInTheSpoolerWithItsModelAndDefaults) {
    for (const auto& sample : SamplePrinters::All()) {
        const SamplePrinter printer(sample.name);
        const PrinterInfo info(printer.Handle());
        EXPECT_EQ(info.GetFamilyName(), SamplePrinters::kFamily);
        EXPECT_EQ(printer.Model()->GetModelName(), sample.model);
        EXPECT_THAT(DevModeBytes(info.GetDevMode()).size(), printer.DefaultDevMode().GetDevModeSize());
        EXPECT_EQ(printer.Model()->GetDefaultPredefinedStock(), info.GetDevMode()->dmFormName);
    }
    EXPECT_FALSE(PrinterInfo(L"No such printer").IsValid());
    EXPECT_EQ(PrinterDevice::Open("No such printer"), nullptr);
}

// A process reads each driver's record once, so a printer that is given another driver must tell of that one.
TEST(SampleFamily, APrinterTellsOfTheDriverThatItHasNow) {
    SamplePrinter printer("Label", {}, "Driver Swap");
    EXPECT_EQ(PrinterInfo(printer.Handle()).GetDependentFiles().GetCount(), 0);

    const OString name = "Corvane Label Variant";
    const OString dataFile = OString(SamplePrinters::kFamily) + ".ppd";
    SamplePrinter::InstallDriver(name, "Corvane Port Monitor", {dataFile});
    printer.GiveDriver(name);
    const PrinterInfo variant(printer.Handle());
    EXPECT_EQ(variant.GetDriverName(), name);
    EXPECT_EQ(variant.GetDependentFiles(), OStringArray{dataFile});
    EXPECT_EQ(variant.GetFamilyName(), SamplePrinters::kFamily);
    printer.GiveDriver("Corvane Label");
    EXPECT_EQ(PrinterInfo(printer.Name()).GetDependentFiles().GetCount(), 0);
    DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(name.c_str()));
}

// An administrator removes a driver and installs its next version under the same name: every reader in a process that
// had read the old one, by handle or by name, tells of the new one, as the spooler itself does.
TEST(SampleFamily, ADriverInstalledAgainUnderItsNameIsReadAgain) {
    SamplePrinter printer("Label", {}, "Driver Renewed");
    const OString name = "Corvane Label Renewed";
    SamplePrinter::InstallDriver(name, "Corvane Port Monitor");
    printer.GiveDriver(name);
    EXPECT_EQ(PrinterInfo(printer.Handle()).GetMonitorName(), "Corvane Port Monitor");
    EXPECT_EQ(PrinterInfo(printer.Name()).GetDependentFiles().GetCount(), 0);

    ASSERT_TRUE(DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(name.c_str())));
    const OString dataFile = OString(SamplePrinters::kFamily) + ".ppd";
    SamplePrinter::InstallDriver(name, "", {dataFile});
    const ByteVector spooler = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer.Handle(), nullptr, 6, buffer, size, needed);
    });
    ASSERT_FALSE(spooler.empty());
    const wchar_t* spoolerMonitor = reinterpret_cast<const DRIVER_INFO_6W*>(spooler.data())->pMonitorName;
    EXPECT_TRUE(!spoolerMonitor || !*spoolerMonitor);
    for (const PrinterInfo& renewed : {PrinterInfo(printer.Handle()), PrinterInfo(printer.Name())}) {
        EXPECT_EQ(renewed.GetMonitorName(), "");
        EXPECT_EQ(renewed.GetDependentFiles(), OStringArray{dataFile});
    }
    printer.GiveDriver("Corvane Label");
    DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(name.c_str()));
}

// The usual upgrade of a driver in use installs it again over itself: values of the same length are rewritten, and the
// key's write time may not move. The next reader, by handle or by name, tells of the new record.
TEST(SampleFamily, ADriverUpgradedInPlaceIsReadAgain) {
    SamplePrinter printer("Label", {}, "Driver Upgraded");
    const OString name = "Corvane Label Upgraded", family = SamplePrinters::kFamily;
    SamplePrinter::InstallDriver(name, "Corvane Port Monitor", {family + ".ppd"});
    printer.GiveDriver(name);
    EXPECT_EQ(PrinterInfo(printer.Handle()).GetDependentFiles(), OStringArray{family + ".ppd"});
    EXPECT_EQ(PrinterInfo(printer.Name()).GetDependentFiles(), OStringArray{family + ".ppd"});

    SamplePrinter::InstallDriver(name, "Corvane Port Monitor", {family + ".dll"});
    for (const PrinterInfo& upgraded : {PrinterInfo(printer.Handle()), PrinterInfo(printer.Name())})
        EXPECT_EQ(upgraded.GetDependentFiles(), OStringArray{family + ".dll"});
    printer.GiveDriver("Corvane Label");
    DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(name.c_str()));
}

// A record read on a thread that has ended stays kept, since its watch outlives the thread. Each reading after a change
// has a generation of its own, which tells whoever was made from the earlier one that it is out of date.
TEST(SampleFamily, ADriverRecordReadOnAThreadThatEndedStaysKept) {
    SamplePrinter printer("Label", {}, "Driver Kept");
    const OString name = "Corvane Label Kept", family = SamplePrinters::kFamily;
    SamplePrinter::InstallDriver(name, "Corvane Port Monitor", {family + ".ppd"});
    printer.GiveDriver(name);
    uint64_t generation = 0;
    std::thread([&] { generation = PrinterInfo(printer.Name()).GetDriverRecordGeneration(); }).join();
    EXPECT_NE(generation, 0u);
    EXPECT_TRUE(PrinterInfo::IsDriverRecordKept(name));
    EXPECT_EQ(PrinterInfo::KeptDriverGeneration(name), generation);
    EXPECT_EQ(PrinterInfo(printer.Name()).GetDriverRecordGeneration(), generation);

    SamplePrinter::InstallDriver(name, "Corvane Port Monitor", {family + ".dll"});
    EXPECT_EQ(PrinterInfo::KeptDriverGeneration(name), 0u);
    const uint64_t again = PrinterInfo(printer.Handle()).GetDriverRecordGeneration();
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, generation);
    EXPECT_EQ(PrinterInfo::KeptDriverGeneration(name), again);
    printer.GiveDriver("Corvane Label");
    DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(name.c_str()));
}

TEST(SampleFamily, RolesAndRightsCanBeSupplied) {
    SamplePrinter printer;
    EXPECT_TRUE(PrinterInfo::IsBidirectionalEnabled(printer.Name()));
    EXPECT_EQ(UserInfo().GetAccessLevel(), UserInfo::kAdministrator);

    printer.SetBidirectional(false);
    printer.Share("Labels");
    printer.MakeClient();
    printer.SetAccessLevel(UserInfo::kGuest);
    const PrinterInfo info(printer.Name());
    EXPECT_FALSE(PrinterInfo::IsBidirectionalEnabled(printer.Name()));
    EXPECT_TRUE(info.IsShared() && info.IsClient());
    EXPECT_EQ(info.GetShareName(), "Labels");
    EXPECT_EQ(UserInfo().GetAccessLevel(), UserInfo::kGuest);
}

TEST(PrinterModel, AnswersFromItsDescriptionAndTheOnesItIncludes) {
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(SamplePrinters::kFamily, L"", L"Corvane RFID"));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->IsPrinterlessMode() && model->HasRFID() && model->HasBarCodes() && model->IsCenterTracked());
    EXPECT_EQ(model->GetMaxCopies(), 999);
    EXPECT_EQ(model->GetDefaultSideMargin().Microns(), 1300);
    EXPECT_FALSE(model->GetOEMDataset().GetBool("About.Default", true));

    EXPECT_EQ(PrinterModel::Create(SamplePrinters::kFamily, L"", L"Corvane Toaster"), nullptr);
    EXPECT_EQ(PrinterModel::Create(L"..\\bin\\Corvane_Sample", L"", L"Corvane RFID"), nullptr);
    EXPECT_EQ(PrinterModel::Create(nullptr, nullptr, nullptr), nullptr);
}

TEST(PrinterModel, HonorsOverridesOnceItsCacheIsFlushed) {
    const SamplePrinter printer("Color");
    const PrinterModel& model = *printer.Model();
    PrintheadSettings heads(&model);
    heads.SetPrintheadQuantity(9);
    heads.SetBaseHeadWidth(Measurement(30000));
    heads.Save(&model);
    EXPECT_EQ(model.GetPrintableWidth().Microns(), 4 * 30000);

    DriverSettings settings;
    settings.OverrideSpecifications(true);
    settings.SetXResolution(406);
    settings.SetPaperWidthMax(50000);
    settings.SetPrintableWidth(60000);
    settings.Save(printer.Registry());
    printer.Registry().SetByte("Settings:Default Orientation", 2);
    EXPECT_EQ(model.GetXResolution(), 300);

    model.FlushDataCache();
    EXPECT_EQ(model.GetXResolution(), 406);
    EXPECT_EQ(model.GetPrintableWidth().Microns(), 50000);
    EXPECT_EQ(model.GetOrientationAdjustment(), 2);
}

TEST(SampleFamily, OpeningADeviceKeepsThePrintersDefaultStock) {
    const SamplePrinter printer("RFID");
    const PrinterInfo info(printer.Handle());
    const ByteSpan chosen = DevModeBytes(info.GetDevMode());
    const ByteVector before(chosen.begin(), chosen.end());
    ASSERT_NE(PrinterDevice::Open(printer.Name()), nullptr);
    const PrinterInfo reread(printer.Handle());
    const ByteSpan after = DevModeBytes(reread.GetDevMode());
    EXPECT_EQ(ByteVector(after.begin(), after.end()), before);
}

TEST(PrinterModel, TakesRestatedFactsOnlyFromAdministratorsAndKeepsItsFilesInTheDriverFolder) {
    SamplePrinter printer;
    const PrinterRegistry& registry = printer.Registry();
    registry.SetString("LOCAL:Model Facts:: MaxCopies", "7");
    EXPECT_NE(std::unique_ptr<PrinterModel>(PrinterModel::Create(PrinterInfo(printer.Name())))->GetMaxCopies(), 7);
    printer.SetFact("MaxCopies", "7");
    EXPECT_EQ(printer.Model()->GetMaxCopies(), 7);
    EXPECT_FALSE(WhatUsersMay(registry, PrinterModel::kRestatedFactsKey).write);

    const OString folder = DriverUtility::GetDriverDirectory() + "\\";
    const std::pair<const char*, OString> names[] = {{"Corvane_Sample.ddz", folder + "Corvane_Sample.ddz"},
                                                     {"..\\..\\..\\users\\Public\\xenu.chm", folder + "xenu.chm"},
                                                     {"C:/windows/win.ini", folder + "win.ini"},
                                                     {"..", folder},
                                                     {"sub\\..", folder}};
    for (const auto& [name, path] : names)
        EXPECT_EQ(DriverUtility::GetDriverFile(name), path) << name;
}

// The models of a family share its description, and each lays its printer's own facts over it, in order of mention.
TEST(PrinterModel, KeepsAPrintersOwnFactsToItself) {
    SamplePrinter printer("Label"), beside("Label", {}, "Label Beside");
    const OStringArray stated = beside.Model()->FactsIn("Stocks");
    ASSERT_FALSE(stated.IsEmpty());
    const OStringArray statedSize = beside.Model()->List("Stocks." + stated[0]);

    printer.SetFact("Stocks." + stated[0], "3in, 2in");
    printer.SetFact("Stocks.Extra", "2in, 1in");
    OStringArray expected = stated;
    expected.Add("Extra");
    EXPECT_EQ(printer.Model()->FactsIn("Stocks"), expected);
    EXPECT_EQ(printer.Model()->List("Stocks." + stated[0]), (OStringArray{"3in", "2in"}));

    const std::unique_ptr<PrinterModel> reopened(PrinterModel::Create(PrinterInfo(beside.Name())));
    for (const PrinterModel* model : {beside.Model(), reopened.get()}) {
        EXPECT_EQ(model->FactsIn("Stocks"), stated);
        EXPECT_EQ(model->List("Stocks." + stated[0]), statedSize);
    }
}

// Two releases of a family, each built long before the first install and copied in with the same time and size: the
// upgrade tells a model kept from before that it is out of date, the administrators' restated facts do too, and the
// upgraded model's installation replaces the profile that the first one extracted.
TEST(PrinterModel, AnUpgradeInPlaceReachesAKeptModelAndTheFilesItExtracted) {
    const OwnFamily family("Corvane_Profiled");
    const auto release = [](const char* profile) {
        return std::vector<ZipMember>{
            {"Corvane Profiled.model", "Include = Corvane Label\r\nColorProfiles = Profiled.icm\r\n"},
            {"Profiled.icm", profile}};
    };
    const auto open = [&] {
        std::unique_ptr<PrinterModel> model(PrinterModel::Create(family.Name().c_str(), L"", L"Corvane Profiled"));
        EXPECT_TRUE(model);
        return model;
    };
    const OString profile =
        FileUtility::JoinPath(FileUtility::SystemDirectory(), "spool\\drivers\\color\\Profiled.icm");
    family.InstallRelease(release("profile of release 1"), kNewYear2020);
    const std::unique_ptr<PrinterModel> kept = open();
    ASSERT_TRUE(kept);
    kept->InstallColorProfiles(nullptr);
    EXPECT_EQ(ReadWholeFile(profile), "profile of release 1");
    EXPECT_TRUE(kept->IsCurrent());

    family.InstallRelease(release("profile of release 2"), kNewYear2021);
    EXPECT_FALSE(kept->IsCurrent());
    const std::unique_ptr<PrinterModel> upgraded = open();
    ASSERT_TRUE(upgraded);
    EXPECT_TRUE(upgraded->IsCurrent());
    upgraded->InstallColorProfiles(nullptr);
    EXPECT_EQ(ReadWholeFile(profile), "profile of release 2");

    upgraded->GetRegistry().SetString(OString(PrinterModel::kRestatedFactsKey) + ":: MaxCopies", "7");
    EXPECT_FALSE(upgraded->IsCurrent());
    upgraded->GetRegistry().Delete(OString(PrinterModel::kRestatedFactsKey) + ":: MaxCopies");
    EXPECT_TRUE(upgraded->IsCurrent());
    OFile::Delete(profile);
}

// The archive finds a model by any spelling of its name, and of its family's: each is one description to the process.
TEST(PrinterModel, AThousandSpellingsOfAModelCostNoMoreThanOne) {
    ASSERT_TRUE(std::unique_ptr<PrinterModel>(PrinterModel::Create(SamplePrinters::kFamily, L"", L"Corvane Label")));
    const size_t kept = PrinterModel::KeptDescriptionCount();
    const std::wstring family = SamplePrinters::kFamily;
    for (unsigned spelling = 0; spelling < 1000; ++spelling) {
        // Each bit of the number puts one letter in capitals, or the family's name in small letters.
        std::wstring name = L"corvane label", familySpelt = family;
        for (size_t letter = 0; letter < name.size(); ++letter)
            name[letter] = (spelling >> letter & 1) ? towupper(name[letter]) : name[letter];
        if (spelling & 1)
            CharLowerBuffW(familySpelt.data(), static_cast<DWORD>(familySpelt.size()));
        const std::unique_ptr<PrinterModel> model(PrinterModel::Create(familySpelt.c_str(), L"", name.c_str()));
        ASSERT_TRUE(model) << name;
        ASSERT_EQ(model->GetStatusPortFlags(), 0xFu) << name;
    }
    EXPECT_EQ(PrinterModel::KeptDescriptionCount(), kept);
}

// The family's own descriptions hold to the table of facts, so the library never stands in for one of theirs.
TEST(ModelFacts, EverySampleModelStatesItsFactsWithinTheirRanges) {
    const OResourceFile archive(DriverUtility::GetDriverFile(OString(SamplePrinters::kFamily) + ".ddz"));
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        ODataSet facts;
        std::vector<OString> chain{sample.model};
        while (true) {
            const std::optional<ByteVector> bytes = archive.Read(chain.back() + ".model");
            ASSERT_TRUE(bytes) << chain.back().ToUTF8();
            ODataSet own;
            own.Parse(DescriptionText(AsText(*bytes)));
            if (!own.Contains("Include"))
                break;
            chain.push_back(own.GetString("Include"));
        }
        for (auto description = chain.rbegin(); description != chain.rend(); ++description)
            facts.Parse(DescriptionText(AsText(*archive.Read(*description + ".model"))));
        for (const ModelFactFault& fault : CheckModelFacts(facts))
            ADD_FAILURE() << OString(sample.model).ToUTF8() << ": " << fault.fact.ToUTF8() << " = "
                          << fault.stated.ToUTF8() << " is not " << fault.range.ToUTF8();
    }
}

// An archive copied beside the library by hand is read through the table all the same: each fact outside its range
// reads as the model's default, and a fact bound by another as the nearest that the other allows.
TEST(ModelFacts, AFactOutsideItsRangeReadsAsTheModelsDefault) {
    const OwnFamily family("Corvane_Ranged");
    family.InstallRelease({{"Corvane Ranged.model", "\xEF\xBB\xBFInclude = Corvane Label\r\n"
                                                    "MaxCopies = 0\r\n"
                                                    "MaxExtendedCopies = 99999999999\r\n"
                                                    "XResolution = banana\r\n"
                                                    "PaperWidthMax = 1 mm\r\n"
                                                    "DefaultSpeed = 500\r\n"
                                                    "DefaultDarkness = 99\r\n"
                                                    "DefaultPredefinedStock = Nope\r\n"
                                                    "SupportedPageOrientations = 0x6\r\n"
                                                    "DefaultPageOrientation = 4\r\n"
                                                    "CanMirror = yes\r\n"
                                                    "SerialPortDefaultParity = Sideways\r\n"
                                                    "DataFontKinds = 0x4\r\n"
                                                    "MifareDefaultKey = 7C3E9A15D2BG\r\n"
                                                    "RFIDTags = Odd\r\n"
                                                    "[Stocks]\r\n"
                                                    "Flat = 4 in, 0 in\r\n"
                                                    "Stock named in 31 characters ok = 4 in, 2 in\r\n"
                                                    "Stock named in 32 characters, no = 4 in, 2 in\r\n"
                                                    "[BarCode]\r\n"
                                                    "HanXin.HighestVersion = 2147483647\r\n"
                                                    "[Odd]\r\n"
                                                    "Type = 3\r\n"
                                                    "Segments = 0x10000\r\n"
                                                    "HighestBlock = 63\r\n"}},
                          kNewYear2020);
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(family.Name().c_str(), L"", L"Corvane Ranged"));
    ASSERT_TRUE(model);
    const struct {
        const char* fact;
        const char* read;
    } cases[] = {
        {"Include", "Corvane Label"},  // after the byte-order mark
        {"MaxCopies", "1"},
        {"MaxExtendedCopies", "1"},
        // The model's default, 300, with the description's YResolution is no resolution offered: the first one is.
        {"XResolution", "203"},
        {"YResolution", "203"},
        {"PaperWidthMax", "10 mm"},
        {"DefaultSpeed", "100"},
        {"DefaultDarkness", "30"},
        {"DefaultPredefinedStock", "4 x 6"},
        {"Stocks.Flat", ""},
        {"Stocks.Stock named in 31 characters ok", "4 in, 2 in"},
        {"Stocks.Stock named in 32 characters, no", ""},
        {"DefaultPageOrientation", "2"},
        {"CanMirror", "false"},
        {"SerialPortDefaultParity", "None"},
        {"DataFontKinds", "0"},
        {"MifareDefaultKey", ""},  // the factory's key, as for a model that states none
        {"BarCode.HanXin.HighestVersion", "0"},
        // A section that a list names: its tag type and segments are flags of tags.
        {"Odd.Type", "0"},
        {"Odd.Segments", "0"},
        {"Odd.HighestBlock", "63"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(model->Text(each.fact), each.read) << each.fact;
    EXPECT_FALSE(model->FactsIn("Stocks").Contains("Flat"));
}

// What administrators restate is held to the same table, planted as they would plant it: a fact outside its range,
// or one that takes another out of its own, reads as the model's, and the facts restated with it stand.
TEST(ModelFacts, ARestatedFactOutsideItsRangeReadsAsTheModels) {
    SamplePrinter printer;
    const struct {
        const char* fact;
        const char* restated;
        const char* read;
    } cases[] = {
        {"MaxCopies", "1", "1"},
        {"MaxCopies", "32767", "32767"},
        {"MaxCopies", "0", "999"},
        {"MaxCopies", "32768", "999"},
        {"MaxCopies", "lots", "999"},
        // The model's DefaultDarkness is 10.
        {"MaxDarkness", "10", "10"},
        {"MaxDarkness", "9", "30"},
        // Its XResolution and YResolution are 203.
        {"Resolutions", "203x203", "203x203"},
        {"Resolutions", "300x300", "203x203, 300x300"},
        {"SupportedPageOrientations", "0x1", "0x1"},
        {"SupportedPageOrientations", "0x2", "0xF"},
        {"DefaultPageOrientation", "4", "4"},
        {"DefaultPageOrientation", "5", ""},
    };
    for (const auto& each : cases) {
        printer.SetFact("Tracking", "1");
        printer.SetFact(each.fact, each.restated);
        EXPECT_EQ(printer.Model()->Text(each.fact), each.read) << each.fact << " = " << each.restated;
        EXPECT_EQ(printer.Model()->Text("Tracking"), "1") << each.fact << " = " << each.restated;
        printer.Registry().Delete(OString(PrinterModel::kRestatedFactsKey) + ":: " + each.fact);
    }
}

TEST(ModelFacts, ANumberPastItsTypeReadsAsItsNearestEndAndHexadecimalAsBits) {
    EXPECT_EQ(ODataSet::ParseNumber("99999999999"), LONG_MAX);
    EXPECT_EQ(ODataSet::ParseNumber("-99999999999"), LONG_MIN);
    EXPECT_EQ(ODataSet::ParseNumber("0xFFFFFFFF"), -1);
    EXPECT_EQ(ODataSet::ParseNumber("0x1FFFFFFFF"), LONG_MAX);
    EXPECT_EQ(ODataSet::ParseNumber("-5"), -5);
}

// Prints what the model of the printer CORVANE_FACTS_PRINTER reports for each fact that CORVANE_FACTS names, apart by
// ";", for another program's test (tickets/add_printer.sh): "reported: NAME = TEXT" and, as a whole number reads,
// "reported: NAME # NUMBER".
TEST(DISABLED_ModelFacts, Reported) {
    const auto variable = [](const wchar_t* name) {
        std::wstring value(32767, L'\0');
        value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
        return OString(value.c_str());
    };
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(PrinterInfo(variable(L"CORVANE_FACTS_PRINTER"))));
    ASSERT_TRUE(model);
    for (OString fact : OStringArray::FromSplit(variable(L"CORVANE_FACTS"), ";")) {
        fact.Trim();
        std::printf("reported: %s = %s\nreported: %s # %ld\n", fact.ToUTF8().c_str(),
                    model->Text(fact).ToUTF8().c_str(), fact.ToUTF8().c_str(), model->Number(fact));
    }
}
