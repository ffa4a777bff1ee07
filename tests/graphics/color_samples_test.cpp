#include "fonts/printer_exception.h"
#include "pages/setup/color_samples/neighbor_colors.h"
#include "pages/setup/color_samples/sample_sheet.h"
#include "pages/setup/color_samples/spot_color_presets.h"
#include "pages/setup/color_samples/spot_color_samples.h"
#include "support/api_redirect.h"
#include "support/sample_printer.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

namespace {

constexpr char kUnknownPrinter[] = "No Such Printer";

DEVMODEW Paper(short width, short length) {
    DEVMODEW devMode{};
    devMode.dmSize = sizeof devMode;
    devMode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
    devMode.dmPaperWidth = width;
    devMode.dmPaperLength = length;
    return devMode;
}

int CountOf(const std::string& text, std::string_view part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(ColorSampleCommands, AreRead) {
    const std::pair<const char*, std::array<int, 7>> cases[] = {
        {"hsl", {0x7F7F7F, 15, 2, 10, 2, 10, 1}},
        {"HSL 255,0,0", {0x7F7F7F, 15, 2, 10, 2, 10, 1}},
        {"hsl -h90:5 -s 50:0 -l1:3:9 255,0,255", {0xFF00FF, 90, 5, 50, 0, 1, 3}},
        {"x hsl 9,9,9 1,2,3,4 -", {0x030201, 15, 2, 10, 2, 10, 1}},
        {"hsl ,0,0 ", {0, 15, 2, 10, 2, 10, 1}}};
    for (const auto& [text, expected] : cases) {
        const ColorSampleCommandLine line(text);
        EXPECT_THAT((std::array<int, 7>{static_cast<int>(line.GetTargetColor()), line.GetHueStep(), line.GetHueSteps(),
                                        line.GetSaturationStep(), line.GetSaturationSteps(), line.GetLuminanceStep(),
                                        line.GetLuminanceSteps()}),
                    ElementsAreArray(expected))
            << text;
    }
}

TEST(ColorSampleCommands, FaultsAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "\n\nCommand line format for hsl color space:\n   hsl <-h["},
        {"hsl -x1", "Unrecognized parameter option: -x\n\nCommand line"},
        {"hsl -h", "Illegal -h (hue) parameter in command line: -h-h"},
        {"hsl -hue", "Illegal -h (hue) parameter in command line: -hue"},
        {"hsl -h91:1", "Illegal -h"},
        {"hsl -h10:-1", "Illegal -h"},
        {"hsl -l10:6", "Illegal -l (luminance) parameter in command line: -l10:6"},
        {"hsl 255,0,", "Illegal target RGB value: 255,0,\nExample"},
        {"hsl 0,-1,0", "Illegal target"},
        {"hsl 256,0,0", "Illegal target"}};
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { ColorSampleCommandLine{text}; }, ThrowsMessage<PrinterException>(StartsWith(message)))
            << text;
    const auto saturation = [] { ColorSampleCommandLine("hsl -s51:1"); };
    EXPECT_THAT(saturation, ThrowsMessage<std::exception>(StartsWith("Illegal -s (saturation)")));
    EXPECT_THAT(saturation, testing::Not(testing::Throws<PrinterException>()));
}

TEST(ColorSamples, PresetsMatchOnAllBits) {
    EXPECT_EQ(SpotColorPresets::GetStringID(0x0000FF), 2204);
    EXPECT_EQ(SpotColorPresets::GetStringID(0x010000FF), 2225);
}

TEST(ColorSamples, NeighborsWrapInHueAndComeNearestFirst) {
    std::vector<int> values;
    NeighborColorsGenerator_HSL::StepHues(0, 15, 2, values);
    EXPECT_THAT(values, ElementsAre(330, 345, 0, 15, 30));
    NeighborColorsGenerator_HSL::StepHues(270, 90, 5, values);
    EXPECT_THAT(values, ElementsAre(180, 270, 360));
    NeighborColorsGenerator_HSL::StepLevels(95, 10, 2, values);
    EXPECT_THAT(values, ElementsAre(75, 85, 95));

    std::vector<COLORREF> colors;
    const ColorSampleCommandLine defaults("hsl"), grays("hsl -h1:0 -s1:0 -l20:2 76,76,76");
    EXPECT_EQ(NeighborColorsGenerator_HSL(&defaults).Generate(colors), 45u);
    NeighborColorsGenerator_HSL(&grays).Generate(colors);
    EXPECT_THAT(colors, ElementsAre(RGB(76, 76, 76), RGB(128, 128, 128), RGB(26, 26, 26), RGB(179, 179, 179)));
}

TEST(ColorSamples, TheGridFollowsPaperAndResolution) {
    const auto grid = [](const DEVMODEW* devMode) {
        const ColorSamplePageLayout layout(kUnknownPrinter, devMode);
        return std::array{layout.GetColumns(), layout.GetRows(), layout.GetColumnPitch(), layout.GetRowPitch()};
    };
    EXPECT_THAT(grid(nullptr), ElementsAre(4, 11, 525, 300));
    EXPECT_EQ(SpotColorSamples::EstimatePages(kUnknownPrinter, "hsl", nullptr), 2);

    DEVMODEW devMode = Paper(508, 254);
    devMode.dmFields |= DM_PRINTQUALITY;
    devMode.dmPrintQuality = DMRES_HIGH;
    EXPECT_THAT(grid(&devMode), ElementsAre(2, 1, 178, 102));
    const ColorSampleSheet sheet(ColorSampleCommandLine("hsl 1,2,3"), {kUnknownPrinter, &devMode});
    EXPECT_EQ(sheet.GetCaptions()[0], "1,2,3");
    EXPECT_EQ(sheet.GetPositions()[3], OPoint(50 + 178, 50 + 102));

    devMode = Paper(190, 1000);
    EXPECT_THAT([&] { SpotColorSamples::EstimatePages(kUnknownPrinter, "hsl", &devMode); },
                ThrowsMessage<PrinterException>(HasSubstr("samples per page is 0")));
}

TEST(ColorSamples, PaperIsLookedUpByIdOrName) {
    const SamplePrinter printer("Color");
    DEVMODEW devMode = Paper(0, 0);
    const auto columns = [&] { return ColorSamplePageLayout(printer.Name(), &devMode).GetColumns(); };
    devMode.dmFields = DM_PAPERSIZE;
    devMode.dmPaperSize = static_cast<short>(printer.DefaultDevMode().GetPaperSize());
    EXPECT_EQ(columns(), 4);
    devMode.dmFields = DM_FORMNAME;
    lstrcpyW(devMode.dmFormName, L"6 x 4");
    EXPECT_EQ(columns(), 6);
    std::ranges::fill(devMode.dmFormName, L'x');
    EXPECT_EQ(columns(), 0);
}

TEST(ColorSamples, PrintsAsManyPagesAsEstimated) {
    const SamplePrinter printer("Color");
    const DevMode devMode = printer.DefaultDevMode();
    const OString command = "hsl -h15:2 -s20:2 -l15:2 200,60,120";
    EXPECT_EQ(SpotColorSamples::EstimatePages(printer.Name(), command, devMode.GetDevMode()), 3);
    SpotColorSamples::Print(printer.Name(), command, devMode.GetDevMode());
    EXPECT_EQ(CountOf(printer.PortBytes(), "\n%%Page:"), 3);
}

TEST(ColorSamples, AFailedJobIsAbortedAndReported) {
    const SamplePrinter printer("Color");
    const auto print = [&] { SpotColorSamples::Print(printer.Name(), "hsl", nullptr); };
    static int aborted;
    const ApiRedirect abort(
        L"gdi32.dll", "AbortDoc", +[](HDC) { return ++aborted; });
    for (const std::string call : {"StartDoc", "StartPage", "EndPage", "EndDoc"}) {
        aborted = 0;
        const ApiRedirect failing(
            L"gdi32.dll", call == "StartDoc" ? "StartDocW" : call.c_str(), +[](HDC) {
                SetLastError(ERROR_DISK_FULL);
                return SP_ERROR;
            });
        EXPECT_THAT(print, ThrowsMessage<PrinterException>(call + " failed for printer '" + printer.Name().Narrow() +
                                                           "'.  GetLastError returned 0x70"));
        EXPECT_EQ(aborted > 0, call != "StartDoc") << call;
    }
    EXPECT_THAT([] { SpotColorSamples::Print(kUnknownPrinter, "hsl", nullptr); },
                ThrowsMessage<PrinterException>(StartsWith("CreateDC failed for printer 'No Such Printer'.")));
}
