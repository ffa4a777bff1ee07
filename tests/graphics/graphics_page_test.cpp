#include "core/base/ofile.h"
#include "core/imaging/color_settings.h"
#include "core/imaging/halftone_ids.h"
#include "frame/common_ids.h"
#include "graphics/pictures.h"
#include "pages/setup/graphics/graphics_ids.h"
#include "pages/setup/graphics/halftone_tones.h"
#include "pages/setup/graphics/sample_picture.h"
#include "support/page_test.h"
#include "support/temp_folder.h"

#include <set>

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class GraphicsPage : public PageTest {
protected:
    TestSheet& Open() { return OpenPage("*:GRAPHICS"); }
    prtconfig& Config() { return *Working().GetConfig(); }
    static Painted Preview(const DialogDriver& page) { return Painted(page.Item(IDC_GRAPHICS_PREVIEW)); }
    static std::set<COLORREF> PreviewColors(const DialogDriver& page) {
        const Painted preview = Preview(page);
        return {preview.colors.begin(), preview.colors.end()};
    }
};

TEST_F(GraphicsPage, EachMethodLooksDifferentAndTheChoicesAreKept) {
    TestSheet& page = Open();
    page.CheckLayout("graphics");
    EXPECT_THAT(page.Items(IDC_GRAPHICS_COLOR), ElementsAre("Monochrome"));
    for (const int id : {IDC_GRAPHICS_ICM, IDC_GRAPHICS_COLOR_SETUP, IDC_GRAPHICS_DEVICE_DITHERING})
        EXPECT_FALSE(page.IsEnabled(id)) << id;

    std::vector<Painted> earlier;
    for (int id = IDC_GRAPHICS_NO_DITHERING; id <= IDC_GRAPHICS_ERROR_DIFFUSION; ++id) {
        page.Click(id);
        EXPECT_EQ(page.IsEnabled(IDC_GRAPHICS_DITHERING_SETUP), id != IDC_GRAPHICS_NO_DITHERING);
        EXPECT_THAT(PreviewColors(page), ElementsAre(kBlackColor, kWhiteColor));
        const Painted preview = Preview(page);
        for (const Painted& other : earlier)
            EXPECT_GT(preview.DistanceTo(other), 0.1) << id;
        earlier.push_back(preview);
    }
    page.ChooseValue(IDC_GRAPHICS_RESOLUTION, MAKELONG(300, 300));
    page.Ok();
    EXPECT_EQ(Accepted().GetConfig()->dither.method, DitherSettings::kErrorDiffusion);
    EXPECT_EQ(Accepted().GetResolutionID(), MAKELONG(300, 300));
}

TEST_F(GraphicsPage, PreviewFollowsASliderAndCancelRestoresEverything) {
    TestSheet& page = Open();
    page.Click(IDC_GRAPHICS_ORDERED);
    Config().dither.blue = 25;
    page.Click(IDC_GRAPHICS_ERROR_DIFFUSION);
    const DitherSettings before = Config().dither;
    const Painted original = Preview(page);
    // The monochrome printer shows no color balance, and keeps the balance that it has.
    const auto adjust = [](DialogDriver& dialog) {
        EXPECT_FALSE(dialog.IsShown(IDC_ADJUST_RED) || dialog.IsShown(IDC_ADJUST_BLUE_VALUE));
        EXPECT_EQ(dialog.Text(IDC_ADJUST_BLUE_VALUE), "25");
        dialog.Slide(IDC_ADJUST_BRIGHTNESS, -60);
        dialog.Slide(IDC_ADJUST_CONTRAST, 10);
        dialog.Check(IDC_ADJUST_SHARPEN);
    };

    ExpectDialog([&](DialogDriver& dialog) {
        dialog.CheckLayout("graphics_color_adjustment");
        adjust(dialog);
        EXPECT_TRUE(PumpUntil([&] { return Preview(page).DistanceTo(original) > 0.1; }));
        dialog.Cancel();
    });
    page.Click(IDC_GRAPHICS_COLOR_ADJUSTMENT);
    EXPECT_EQ(Config().dither, before);
    EXPECT_EQ(Preview(page).DistanceTo(original), 0);

    ExpectDialog([&](DialogDriver& dialog) {
        adjust(dialog);
        dialog.Ok();
    });
    page.Click(IDC_GRAPHICS_COLOR_ADJUSTMENT);
    EXPECT_EQ(Config().dither, (DitherSettings{.method = DitherSettings::kErrorDiffusion,
                                               .brightness = -60,
                                               .contrast = 10,
                                               .blue = 25,
                                               .options = DitherSettings::kSharpen}));
}

TEST_F(GraphicsPage, DitheringSetupEditsTheSettingOfTheMethod) {
    const struct {
        DitherSettings::Method method;
        int items;
        const char* choice;
        uint16_t DitherSettings::*field;
        int value;
    } cases[] = {{DitherSettings::kOrdered, 3, "8 x 8 dots", &DitherSettings::orderedPattern, 2},
                 {DitherSettings::kHalftone, 3, "4 x 4 dots", &DitherSettings::halftonePattern, 1},
                 {DitherSettings::kAlgebraic, 20, "A = 1, B = 0, C = 6", &DitherSettings::algebraicSequence, 19},
                 {DitherSettings::kErrorDiffusion, 5, "Burkes", &DitherSettings::diffusionFilter, 3}};
    for (const auto& row : cases) {
        Config().dither.method = row.method;
        RunDialog("*:GRAPHICS/^DITHERING_SETUP", [&](DialogDriver& dialog) {
            EXPECT_EQ(dialog.Items(IDC_DITHERING_PATTERN).GetSize(), row.items);
            EXPECT_EQ(dialog.SelectedValue(IDC_DITHERING_PATTERN), Config().dither.*row.field);
            dialog.Choose(IDC_DITHERING_PATTERN, row.choice);
            dialog.CheckLayout("graphics_dithering_setup");
            dialog.Ok();
        });
        EXPECT_EQ(Config().dither.*row.field, row.value);
    }
}

TEST_F(GraphicsPage, HalftoneHasDialogsOfItsOwn) {
    Config().dither.contrast = 20;
    TestSheet& page = Open();
    const Painted original = Preview(page);
    const prtconfig before = Config();
    ExpectDialog([](DialogDriver& dialog) { dialog.Slide(IDC_HALFTONE_GRAY_GAMMA, 300); });
    page.Click(IDC_GRAPHICS_COLOR_ADJUSTMENT);
    EXPECT_EQ(std::memcmp(&before, &Config(), sizeof before), 0);

    ExpectDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.SliderPosition(IDC_HALFTONE_CONTRAST), 20);
        // Brightness 0 is the middle of its range, and its thumb must be drawn there.
        RECT thumb{}, channel{};
        dialog.Send(IDC_HALFTONE_BRIGHTNESS, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        dialog.Send(IDC_HALFTONE_BRIGHTNESS, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        EXPECT_NEAR(thumb.left + thumb.right, channel.left + channel.right, thumb.right - thumb.left);
        dialog.CheckLayout("halftone_color_adjustment");
        dialog.Slide(IDC_HALFTONE_BRIGHTNESS, -5);
        dialog.Slide(IDC_HALFTONE_GRAY_GAMMA, 200);
        dialog.Check(IDC_HALFTONE_NEGATIVE);
        dialog.Ok();
    });
    page.Click(IDC_GRAPHICS_COLOR_ADJUSTMENT);
    EXPECT_EQ(Config().dither,
              (DitherSettings{.brightness = -5, .contrast = 20, .options = DitherSettings::kNegativeImage}));
    EXPECT_EQ(Config().halftone.colorAdjustment.caBlueGamma, 20000);
    const Painted adjusted = Preview(page);
    EXPECT_GT(adjusted.DistanceTo(original), 0.1);

    ExpectDialog([](DialogDriver& dialog) {
        dialog.Slide(IDC_HALFTONE_GRAY_GAMMA, 150);
        dialog.Click(IDC_HALFTONE_DEFAULTS);
        dialog.Choose(IDC_HALFTONE_PATTERN, "4 x 4");
        EXPECT_EQ(dialog.Text(IDC_HALFTONE_PATTERN_FACTS), "17 shades, 50 lines per inch");
        dialog.CheckLayout("halftone_setup");
        dialog.Ok();
    });
    page.Click(IDC_GRAPHICS_DITHERING_SETUP);
    EXPECT_EQ(Config().halftone.deviceInfo.colorInfo.redGamma, kUnitGamma);
    EXPECT_GT(Preview(page).DistanceTo(adjusted), 0.1);
}

TEST_F(GraphicsPage, TheDriverModuleSetsUpDeviceDitheringAndFiltersResolutions) {
    struct ModuleUI : SampleUI {
        int DeviceDitherSetup(prtpage*, DitherSettings& dither) override { return dither.reserved = IDOK; }
        void ValidatePrinterResolutions(OTypedArray<int>& pairs) override { pairs.SetSize(2); }
    };
    UsePrinter("Label", {{"DitherMethods", "2, 5"}, {"DeviceDitheringHasSetup", "true"}});
    NextUI<ModuleUI>();
    TestSheet& page = Open();
    EXPECT_THAT(page.Values(IDC_GRAPHICS_RESOLUTION), ElementsAre(MAKELONG(203, 203)));
    page.Click(IDC_GRAPHICS_DEVICE_DITHERING);
    EXPECT_FALSE(page.IsEnabled(IDC_GRAPHICS_COLOR_ADJUSTMENT));
    page.Click(IDC_GRAPHICS_DITHERING_SETUP);
    EXPECT_EQ(Config().dither.reserved, IDOK);
}

TEST_F(GraphicsPage, PreviewsTheUsersPictureAndRemembersIt) {
    const TempFolder folder;
    const OString path = folder.Path("tall.bmp");
    OFile::WriteAll(path, MakeBitmapFile(1, 2, 1, {0x000000, 0xFFFFFF}, {0x80, 0, 0, 0, 0, 0, 0, 0}));
    TestSheet& page = Open();
    ExpectFileChooser({path});
    const SeenMenu& menu = ExpectMenu(IDM_GRAPHICS_CHOOSE_SAMPLE);
    page.RightClick(IDC_GRAPHICS_PREVIEW);
    EXPECT_TRUE(menu.IsChecked(IDM_GRAPHICS_SCALE_TO_FIT) && !menu.IsEnabled(IDM_GRAPHICS_DEFAULT_SAMPLE));
    EXPECT_EQ(Preview(page).At(5, 25), kBlackColor);
    ExpectMenu(IDM_GRAPHICS_LOCK_ASPECT_RATIO);
    page.RightClick(IDC_GRAPHICS_PREVIEW);
    EXPECT_FALSE(page.CanApply()) << "the preview's own settings don't light Apply";
    page.Ok();

    NextUI();
    const Painted preview = Preview(Open());
    EXPECT_THAT((std::array{preview.At(5, 25), preview.At(50, 25), preview.At(50, 75)}),
                ElementsAre(Painted::kBackground, kBlackColor, kWhiteColor));
}

TEST_F(GraphicsPage, ABadPictureGivesWayToTheBuiltInOne) {
    const TempFolder folder;
    const PrinterModel& model = *Printer().Model();
    SamplePicture builtIn, sample;
    builtIn.Prepare(model, {31, 20});
    ASSERT_EQ(builtIn.image.pixels.size(), 31u * 20 * 3);

    sample.path = folder.Path("picture.bmp");
    sample.Prepare(model, {31, 20});
    EXPECT_FALSE(sample.path.IsEmpty()) << "a missing file may come back";
    OFile::WriteAll(sample.path, MakeBitmapFile(4000, 4000, 24, {}, {1, 2, 3, 4}));
    sample.Prepare(model, {31, 20});
    EXPECT_TRUE(sample.path.IsEmpty());
    EXPECT_EQ(sample.image.pixels, builtIn.image.pixels);

    sample.lockAspectRatio = true;
    EXPECT_EQ(sample.TargetSize({110, 100}, {100, 100}), OSize(100, 100));
    EXPECT_EQ(sample.TargetSize({111, 100}, {100, 100}), OSize(100, 90));
}

TEST_F(GraphicsPage, ColorSetupDecidesThePreviewsPalette) {
    constexpr COLORREF kRed = RGB(255, 0, 0), kTeal = RGB(10, 120, 200);
    UsePrinter("Color");
    TestSheet& page = Open();
    page.Choose(IDC_GRAPHICS_COLOR, "Color");
    page.ChooseValue(IDC_GRAPHICS_ICM, DMICM_CONTRAST);
    EXPECT_EQ(Working().GetICMMethod(), DMICMMETHOD_SYSTEM);
    EXPECT_EQ(Working().GetICMIntent(), DMICM_CONTRAST);
    EXPECT_EQ(PreviewColors(page).size(), 8u);
    page.CheckLayout("graphics_color");
    ExpectDialog([](DialogDriver& dialog) { dialog.CheckLayout("halftone_color_adjustment_color"); });
    page.Click(IDC_GRAPHICS_COLOR_ADJUSTMENT);

    ExpectDialog([&](DialogDriver& dialog) {
        EXPECT_FALSE(dialog.IsEnabled(IDC_COLOR_SETUP_USED_1) || dialog.IsEnabled(IDC_COLOR_SETUP_COLOR_4));
        dialog.ChooseValue(IDC_COLOR_SETUP_MODE, ColorSettings::kSpot);
        dialog.Check(IDC_COLOR_SETUP_USED_3, false);
        dialog.Choose(IDC_COLOR_SETUP_COLOR_2, "Red");
        ExpectColorChooser(kTeal);
        dialog.Choose(IDC_COLOR_SETUP_COLOR_4, String(IDS_CUSTOM));
        ExpectColorChooser();
        dialog.Choose(IDC_COLOR_SETUP_COLOR_2, String(IDS_CUSTOM));
        EXPECT_EQ(dialog.Text(IDC_COLOR_SETUP_COLOR_2), "Red");
        dialog.CheckLayout("graphics_color_setup");
        dialog.Ok();
    });
    page.Click(IDC_GRAPHICS_COLOR_SETUP);
    EXPECT_THAT(PreviewColors(page), UnorderedElementsAre(kWhiteColor, kBlackColor, kRed, kTeal));

    page.Choose(IDC_GRAPHICS_COLOR, "Monochrome");
    EXPECT_EQ(Working().GetICMMethod(), DMICMMETHOD_NONE);
    EXPECT_TRUE(page.Selection(IDC_GRAPHICS_ICM).IsEmpty());
}

TEST_F(GraphicsPage, ColorSetupShowsTheModelsHeadsAndNeedsOne) {
    UsePrinter("Color", {{"ColorSupport", "3"}, {"ReverseHeadLocationLabelText", "true"}});
    RunDialog("*:GRAPHICS/^COLOR_SETUP", [](DialogDriver& dialog) {
        EXPECT_THAT(dialog.Items(IDC_COLOR_SETUP_MODE), ElementsAre("Spot colors"));
        EXPECT_FALSE(dialog.IsEnabled(IDC_COLOR_SETUP_USED_4) || dialog.IsShown(IDC_COLOR_SETUP_LAST_OF_4));
        EXPECT_EQ(dialog.Text(IDC_COLOR_SETUP_LAST_OF_3), "Prints first");
        for (const int id : {IDC_COLOR_SETUP_USED_1, IDC_COLOR_SETUP_USED_2, IDC_COLOR_SETUP_USED_3})
            dialog.Check(id, false);
        ExpectMessage("at least one");
        dialog.Ok();
        EXPECT_TRUE(dialog.IsOpen());
    });
    EXPECT_EQ(ColorSettings(Printer().Model()).CountUsedHeads(), 3);

    UsePrinter("Color", {{"Prefix", "rvx"}});
    RunDialog("*:GRAPHICS/^COLOR_SETUP", [](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(IDC_COLOR_SETUP_USED_1), "Head &4");
        EXPECT_EQ(dialog.Text(IDC_COLOR_SETUP_COLOR_1), "Cyan");
        EXPECT_EQ(dialog.Text(IDC_COLOR_SETUP_LAST_OF_4), "Prints first");
    });
}

TEST(HalftoneTones, GammasAndPatternSizesMapToDithering) {
    HalftoneSettings halftone;
    halftone.colorAdjustment.caRedGamma = 20000;
    const DitherSettings mapped = HalftoneTones::Preview({.green = 9, .options = DitherSettings::kSharpen}, halftone);
    EXPECT_EQ(mapped, DitherSettings{.red = -30});
    EXPECT_EQ(HalftoneTones::Preview({.options = DitherSettings::kNegativeImage}, halftone).red, 30);
    // No gamma of 0 reaches the logarithm.
    halftone.colorAdjustment.caGreenGamma = 0;
    EXPECT_EQ(HalftoneTones::Preview({}, halftone).green, 60);
    for (const auto& [size, pattern] : {std::pair{1, 0}, {2, 1}, {5, 2}, {17, 2}, {6, 3}, {18, 3}}) {
        halftone.deviceInfo.patternSize = static_cast<std::uint16_t>(size);
        EXPECT_EQ(HalftoneTones::Preview({}, halftone).halftonePattern, pattern) << size;
    }
}

TEST(HalftoneTones, BrightnessContrastAndTheNegativeGoBothWays) {
    COLORADJUSTMENT adjustment{};
    adjustment.caFlags = CA_LOG_FILTER;
    HalftoneTones::Copy(DitherSettings{.brightness = -20, .contrast = 35, .options = DitherSettings::kNegativeImage},
                        adjustment);
    EXPECT_EQ(adjustment.caBrightness, -20);
    EXPECT_EQ(adjustment.caContrast, 35);
    EXPECT_EQ(adjustment.caFlags, CA_LOG_FILTER | CA_NEGATIVE);
    DitherSettings dither{.red = 7};
    adjustment.caFlags = 0;
    HalftoneTones::Copy(adjustment, dither);
    EXPECT_EQ(dither, (DitherSettings{.brightness = -20, .contrast = 35, .red = 7}));
}
