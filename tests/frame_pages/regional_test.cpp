#include "core/base/driver_utility.h"
#include "core/base/resource_file.h"
#include "frame/pages/regional_ids.h"
#include "support/page_test.h"

using testing::ElementsAre;

class RegionalPage : public PageTest {
protected:
    TestSheet& Open() { return OpenPage("*:DRIVER/REGIONAL_OPTIONS"); }
};

TEST_F(RegionalPage, OffersTheLanguagesThatAreInstalled) {
    TestSheet& page = Open();
    page.CheckLayout("regional_options");
    EXPECT_THAT(page.Items(IDC_REGIONAL_LANGUAGE), ElementsAre("Same as Windows", "English"));
    EXPECT_EQ(page.Text(IDC_REGIONAL_LANGUAGE), "Same as Windows");
}

TEST_F(RegionalPage, StoresALanguageUnlessItsScriptIsDeclined) {
    UI().GetModel()->GetResource().Load(DriverUtility::GetDriverFile("frame_pages_tests.ddz"));
    TestSheet& page = Open();
    EXPECT_THAT(page.Items(IDC_REGIONAL_LANGUAGE), ElementsAre("Same as Windows", "English", "French", "Russian"));
    page.Choose(IDC_REGIONAL_LANGUAGE, "French");
    page.Apply();

    page.Choose(IDC_REGIONAL_LANGUAGE, "Russian");
    ExpectMessage("", IDCANCEL);
    page.Apply();
    EXPECT_EQ(page.Text(IDC_REGIONAL_LANGUAGE), "French");
    EXPECT_EQ(Printer().Registry().GetString("UserSettings:Language"), "fra");
}

TEST_F(RegionalPage, NewUnitsShowAtOnceAndAreKept) {
    TestSheet& page = Open();
    page.Choose(IDC_REGIONAL_UNITS, "Centimeters");
    page.Apply();
    EXPECT_FALSE(page.CanApply());
    EXPECT_EQ(UI().GetLocale().microns_to_string(25400), "2.54 cm");

    NextUI();
    EXPECT_EQ(Open().Text(IDC_REGIONAL_UNITS), "Centimeters");
}

TEST_F(RegionalPage, StartsProgramsByTheirFullPaths) {
    TestSheet& page = Open();
    const OString& settings = ExpectProgram();
    page.Click(IDC_REGIONAL_WINDOWS_SETTINGS);
    EXPECT_TRUE(settings.Contains("C:\\windows\\system32\\rundll32.exe") && settings.EndsWith(" intl.cpl,,0"));
    EXPECT_FALSE(page.CanApply());

    const OString& help = ExpectProgram();
    page.Help();
    EXPECT_TRUE(help.Contains("C:\\windows\\hh.exe") && help.Contains("enu.chm::/base/RegionalSettings.html"));
}
