#include "core/base/driver_utility.h"
#include "core/base/ofile.h"
#include "core/base/resource_file.h"
#include "frame/locale_ids.h"
#include "frame/prtlocale.h"
#include "support/sample_printer.h"
#include "support/scripted_answers.h"
#include "support/temp_folder.h"
#include "support/zip_builder.h"
#include "ui/locale_source.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

class DriverLocale : public testing::Test {
protected:
    DriverLocale() { printer.Model()->GetResource().Load(DriverUtility::GetDriverFile("frame_pages_tests.ddz")); }
    prtlocale& Next() {
        locale.emplace().Init(printer.Model());
        return *locale;
    }
    // The bytes of one of the family's language modules.
    ByteVector AModule() const {
        const OResourceFile& family = printer.Model()->GetResource();
        OStringArray names;
        family.Enumerate(names);
        const auto module =
            std::ranges::find_if(names, [](const OString& name) { return name.EndsWithNoCase(".dll"); });
        return module == names.end() ? ByteVector() : family.Read(*module).value_or(ByteVector());
    }

    SamplePrinter printer;
    std::optional<prtlocale> locale;
};

TEST_F(DriverLocale, ASecondLanguageFallsBackOnEnglishAndLeavesNoFiles) {
    Next().SelectLanguage(nullptr, "fra");
    locale->Save();
    EXPECT_EQ(locale->GetString(IDS_UNIT_INCHES), "in");

    EXPECT_EQ(Next().GetString(IDS_UNIT_INCHES), "po");
    EXPECT_EQ(locale->GetString(IDS_UNIT_MILS), "mils");
    EXPECT_TRUE(locale->GetHelpFile().EndsWith("enu.chm"));
    const OString french = locale->GetResourceDllPath(IDS_UNIT_INCHES);
    const OString english = locale->GetResourceDllPath(IDS_UNIT_MILS);
    EXPECT_TRUE(OFile::Exists(french) && OFile::Exists(english));
    locale.reset();
    EXPECT_FALSE(OFile::Exists(french) || OFile::Exists(english));
}

// Every UI object of the process reads the same modules, so they are extracted once for all that are open.
TEST_F(DriverLocale, OpenLocalesShareTheirModulesAndTheLastTakesThemAway) {
    const OString first = Next().GetResourceDllPath(IDS_UNIT_INCHES);
    std::optional<prtlocale> second(std::in_place);
    second->Init(printer.Model());
    EXPECT_EQ(second->GetResourceDllPath(IDS_UNIT_INCHES), first);
    locale.reset();
    EXPECT_TRUE(OFile::Exists(first));
    EXPECT_EQ(second->GetString(IDS_UNIT_INCHES), "in");

    EXPECT_FALSE(ULocaleSource_DLL::FromArchive(printer.Model()->GetResource(), "missing.dll"));

    second.reset();
    EXPECT_FALSE(OFile::Exists(first));
    EXPECT_TRUE(OFile::Exists(Next().GetResourceDllPath(IDS_UNIT_INCHES)));
}

// Archives come and go with their versions, and the modules of those that nobody uses any more are forgotten.
TEST_F(DriverLocale, ModulesThatNobodyUsesAreNotKept) {
    const ByteVector bytes = AModule();
    ASSERT_FALSE(bytes.empty());
    const TempFolder folder;
    const size_t before = ULocaleSource_DLL::KeptModuleCount();
    for (int version = 0; version < 20; ++version) {
        const OString member = "lang-" + OString::FromNumber(version) + ".dll";
        const OResourceFile archive(folder.Write("a.ddz", BuildZip(member.ToUTF8(), AsText(bytes))));
        EXPECT_TRUE(ULocaleSource_DLL::FromArchive(archive, member)) << version;
    }
    EXPECT_LE(ULocaleSource_DLL::KeptModuleCount(), before + 1);
}

// A module is extracted and loaded outside the map's lock, so threads that ask for a new one at once still share it.
TEST_F(DriverLocale, ThreadsThatAskForAModuleAtOnceShareIt) {
    const ByteVector bytes = AModule();
    ASSERT_FALSE(bytes.empty());
    const TempFolder folder;
    const OResourceFile archive(folder.Write("a.ddz", BuildZip("at-once.dll", AsText(bytes))));
    std::vector<std::unique_ptr<ULocaleSource_DLL>> sources(8);
    {
        std::vector<std::jthread> threads;
        for (auto& source : sources)
            threads.emplace_back([&] { source = ULocaleSource_DLL::FromArchive(archive, "at-once.dll"); });
    }
    for (const auto& source : sources) {
        ASSERT_TRUE(source);
        EXPECT_EQ(source->GetName(), sources.front()->GetName());
    }
    const OString file = sources.front()->GetName();
    sources.clear();
    EXPECT_FALSE(OFile::Exists(file));
}

// A module's size is checked before it is unpacked: one byte past the bound, a whole module is refused.
TEST_F(DriverLocale, AModuleLargerThanTheBoundIsNotUnpacked) {
    const ByteVector bytes = AModule();
    ASSERT_FALSE(bytes.empty());
    const TempFolder folder;
    for (const size_t size : {ULocaleSource_DLL::kLargestModule, ULocaleSource_DLL::kLargestModule + 1}) {
        ByteVector padded = bytes;
        padded.resize(size);
        const OResourceFile archive(folder.Write("large.ddz", BuildZip("large.dll", AsText(padded))));
        EXPECT_EQ(ULocaleSource_DLL::FromArchive(archive, "large.dll") != nullptr,
                  size <= ULocaleSource_DLL::kLargestModule)
            << size;
    }
}

TEST_F(DriverLocale, UnusableLanguagesGiveEnglish) {
    for (const auto& [stored, selected] : {std::pair{"deu", "deu"}, {"français", "sys"}}) {
        printer.Registry().SetString("UserSettings:Language", stored);
        EXPECT_EQ(Next().GetString(IDS_UNIT_INCHES), "in");
        locale->SelectLanguage(nullptr, "too long");
        EXPECT_STREQ(locale->GetSelectedLanguage(), selected);
    }
}

TEST_F(DriverLocale, ALanguageWithItsOwnScriptIsConfirmed) {
    const SeenMessage& warning = ExpectMessage("", IDCANCEL);
    Next().SelectLanguage(nullptr, "rus");
    EXPECT_EQ(warning.caption, "Russian");
    EXPECT_STREQ(locale->GetCurrentLanguage(), "enu");
    ExpectMessage();
    locale->SelectLanguage(nullptr, "jpn");
    EXPECT_STREQ(locale->GetRegistered(), L"(R)");
}

TEST_F(DriverLocale, ShowsLengthsInItsUnits) {
    const struct {
        int units;
        const char *length, *negative, *bar, *resolution;
    } cases[] = {
        {kUnitsInches, "0.49 in", "-0.01 in", "9.9 mils", "203 dpi x 300 dpi"},
        {kUnitsMillimetres, "12.3 mm", "-0.3 mm", "0.25 mm", "8.0 dots/mm x 11.8 dots/mm"},
        {kUnitsCentimetres, "1.23 cm", "-0.03 cm", "0.25 mm", "8.0 dots/mm x 11.8 dots/mm"},
    };
    for (const auto& expected : cases) {
        Next().SelectUnits(expected.units);
        EXPECT_EQ(locale->microns_to_string(12345), expected.length);
        EXPECT_EQ(locale->microns_to_string(-254), expected.negative);
        EXPECT_EQ(locale->xdimension_to_string(2, 203), expected.bar);
        EXPECT_EQ(locale->dpi_to_string(203, 300), expected.resolution);
    }
}

TEST_F(DriverLocale, ReadsLengthsTolerantly) {
    Next().SelectUnits(kUnitsInches);
    const std::pair<const char*, long> cases[] = {{" -1.5 c", -15000}, {"2", 50800},          {"--.25mm", 250}, {"", 0},
                                                  {"1.00099", 25400},  {"99999 m", 25400000}, {"x", 0}};
    for (const auto& [text, microns] : cases)
        EXPECT_EQ(locale->string_to_microns(text), microns) << text;
}
