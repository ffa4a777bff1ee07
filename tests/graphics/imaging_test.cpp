#include "core/imaging/color_utility.h"
#include "core/imaging/dither.h"
#include "core/imaging/image_stretch.h"
#include "graphics/pictures.h"

#include <gmock/gmock.h>

#include <numeric>
#include <set>

using testing::ElementsAre;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

RgbImage Flat(COLORREF color, int side = 120) {
    RgbImage image{side, side, {}};
    for (int i = 0; i < side * side; ++i)
        image.pixels.insert(image.pixels.end(), {GetBValue(color), GetGValue(color), GetRValue(color)});
    return image;
}

RgbImage Dithered(RgbImage image, const DitherSettings& settings, const Palette& palette = {}) {
    ImageProcessor_Dither processor;
    processor.SetBitmap(image);
    processor.SetDither(settings);
    processor.SetPalette(palette);
    processor.SetColorMode(palette.GetColors().empty() ? ColorSettings::kMonochrome : ColorSettings::kSpot);
    processor.DitherSmooth();
    return image;
}

double MeanLevel(const RgbImage& image) {
    return std::accumulate(image.pixels.begin(), image.pixels.end(), 0.0) / image.pixels.size();
}

// Every pattern, with the error in tone that its number of shades allows.
std::vector<std::pair<DitherSettings, double>> AllPatterns() {
    std::vector<std::pair<DitherSettings, double>> all;
    const auto add = [&](DitherSettings settings, int turns) { all.emplace_back(settings, 128.0 / turns + 1.5); };
    for (uint16_t i = 0; i < 3; ++i)
        add({.method = DitherSettings::kOrdered, .orderedPattern = i}, 4 << 2 * i);
    for (uint16_t i = 0; i < 4; ++i)
        add({.method = DitherSettings::kHalftone, .halftonePattern = i}, 4 * (i + 1) * (i + 1));
    for (uint16_t i = 0; i < 5; ++i)
        add({.method = DitherSettings::kErrorDiffusion, .diffusionFilter = i}, 128);
    for (uint16_t i = 0; i <= DitherSettings::kMaxAlgebraicSequence; ++i) {
        int a, b, c;
        ImageProcessor_Dither::GetAlgebraicSequence(i, a, b, c);
        add({.method = DitherSettings::kAlgebraic, .algebraicSequence = i}, c);
    }
    return all;
}

}  // namespace

TEST(Dither, EveryPatternIsItsOwnAndKeepsTheTonesOfAGrayRamp) {
    std::set<ByteVector> looks;
    for (const auto& [settings, tolerance] : AllPatterns()) {
        SCOPED_TRACE(looks.size());
        ByteVector look;
        for (const int gray : {0, 40, 100, 128, 190, 255}) {
            const RgbImage dots = Dithered(Flat(RGB(gray, gray, gray)), settings);
            EXPECT_NEAR(MeanLevel(dots), gray, gray % 255 == 0 ? 0 : tolerance);
            EXPECT_TRUE(std::ranges::all_of(dots.pixels, [](int level) { return level % 255 == 0; }));
            look.insert(look.end(), dots.pixels.begin(), dots.pixels.end());
        }
        EXPECT_TRUE(looks.insert(look).second);
    }
}

TEST(Dither, AdjustmentsMoveTheToneTheWayTheirNamesSay) {
    const auto tone = [](DitherSettings settings) {
        settings.method = DitherSettings::kErrorDiffusion;
        return MeanLevel(Dithered(Flat(RGB(100, 100, 100)), settings));
    };
    EXPECT_GT(tone({.brightness = 40}), 140);
    EXPECT_LT(tone({.contrast = 50}), 80);
    EXPECT_LT(tone({.green = -30}), 70);
    EXPECT_GT(tone({.options = DitherSettings::kCompensateDotGain}), 120);
    EXPECT_NEAR(tone({.options = DitherSettings::kNegativeImage}), 155, 2);

    // A faint line on white prints only when sharpened.
    RgbImage line = Flat(kWhiteColor, 3);
    std::fill_n(line.pixels.begin() + 9, 9, 180);
    EXPECT_EQ(MeanLevel(Dithered(line, {.method = DitherSettings::kNone})), 255);
    EXPECT_EQ(MeanLevel(Dithered(line, {.method = DitherSettings::kNone, .options = DitherSettings::kSharpen})), 170);
}

// Monochrome error diffusion has a pass of its own; on a gray picture it must place the dots that the general one
// places with a palette of black and white.
TEST(Dither, GrayDiffusionPlacesTheDotsOfABlackAndWhitePalette) {
    RgbImage grays{37, 23, {}};
    for (int i = 0; i < grays.width * grays.height; ++i) {
        const auto gray = static_cast<uint8_t>(i * 7919 % 251 + i % 5);
        grays.pixels.insert(grays.pixels.end(), {gray, gray, gray});
    }
    const Palette blackAndWhite{kBlackColor, kWhiteColor};
    for (uint16_t filter = 0; filter < 5; ++filter) {
        for (const DitherSettings adjusted : {DitherSettings{}, DitherSettings{.brightness = -35, .contrast = 20},
                                              DitherSettings{.options = DitherSettings::kNegativeImage},
                                              DitherSettings{.options = DitherSettings::kSharpen}}) {
            SCOPED_TRACE(testing::Message() << "filter " << filter << ", options " << adjusted.options);
            DitherSettings settings = adjusted;
            settings.method = DitherSettings::kErrorDiffusion;
            settings.diffusionFilter = filter;
            EXPECT_EQ(Dithered(grays, settings).pixels, Dithered(grays, settings, blackAndWhite).pixels);
        }
    }
}

TEST(Dither, PinkIsMixedFromRedAndWhiteDots) {
    for (const uint16_t method : {DitherSettings::kOrdered, DitherSettings::kErrorDiffusion}) {
        const auto dots = ColorsOf(Dithered(Flat(RGB(255, 191, 191)), {.method = method}, {kWhiteColor, kBlue, kRed}));
        EXPECT_NEAR(std::ranges::count(dots, kRed), dots.size() / 4.0, dots.size() / 50.0);
        EXPECT_EQ(std::ranges::count(dots, kBlue), 0);
    }
}

TEST(BitmapFiles, EveryDepthComesOutUpright) {
    // Red and blue above blue and blue.
    const std::vector<DWORD> table = {0xFF0000, 0x0000FF};
    const ByteVector files[] = {
        MakeBitmapFile(2, 2, 1, table, {0xC0, 0, 0, 0, 0x40, 0, 0, 0}),
        MakeBitmapFile(2, 2, 4, table, {0x11, 0, 0, 0, 0x01, 0, 0, 0}),
        MakeBitmapFile(2, -2, 8, table, {0, 1, 0, 0, 1, 1, 0, 0}),
        MakeBitmapFile(2, 2, 16, {}, {0x1F, 0, 0x1F, 0, 0, 0x7C, 0x1F, 0}),
        MakeBitmapFile(2, 2, 16, {0xF800, 0x07E0, 0x001F}, {0x1F, 0, 0x1F, 0, 0, 0xF8, 0x1F, 0}),
        MakeBitmapFile(2, 2, 24, {}, {255, 0, 0, 255, 0, 0, 9, 9, 0, 0, 255, 255, 0, 0, 9, 9}),
        MakeBitmapFile(2, 2, 32, {}, {255, 0, 0, 9, 255, 0, 0, 9, 0, 0, 255, 9, 255, 0, 0, 9}),
    };
    for (const ByteVector& file : files) {
        SCOPED_TRACE(&file - files);
        const auto bitmap = BitmapFile::Parse(file);
        ASSERT_TRUE(bitmap);
        EXPECT_THAT(ColorsOf(ImageStretch::Upright(*bitmap, {4, 2})),
                    ElementsAre(kRed, kRed, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue));
        EXPECT_THAT(ColorsOf(ImageStretch::Upright(*bitmap, {1, 1})), ElementsAre(RGB(64, 0, 191)));
    }
}

TEST(BitmapFiles, HeadersAreNotBelieved) {
    const ByteVector sound = MakeBitmapFile(2, 1, 8, {0xFF0000}, {0, 200, 0, 0});
    EXPECT_THAT(ColorsOf(ImageStretch::Upright(*BitmapFile::Parse(sound), {2, 1})), ElementsAre(kRed, kBlackColor));
    for (size_t length = 0; length < sound.size(); ++length)
        EXPECT_FALSE(BitmapFile::Parse(ByteSpan(sound).first(length))) << length;

    enum Field {
        kOffset = 10,
        kHeaderSize = 14,
        kWidth = 18,
        kHeight = 22,
        kDepth = 28,
        kCompression = 30,
        kColors = 46
    };
    const std::pair<Field, int> faults[] = {
        {kOffset, 59}, {kOffset, 20}, {kOffset, -1},      {kHeaderSize, 12}, {kHeaderSize, -1},       {kWidth, 5},
        {kWidth, -2},  {kHeight, 2},  {kHeight, INT_MIN}, {kDepth, 7},       {kCompression, BI_RLE8}, {kColors, 0},
        {kColors, -1}};
    for (const auto& [field, value] : faults) {
        ByteVector file = sound;
        std::memcpy(&file[field], &value, sizeof value);
        EXPECT_FALSE(BitmapFile::Parse(file)) << field << " = " << value;
    }
    EXPECT_FALSE(BitmapFile::Parse(MakeBitmapFile(-2, 0, 24, {}, {})));
}

TEST(ColorUtility, AgreesWithPublishedValues) {
    const struct {
        COLORREF color;
        int hue, saturation, luminance;
        double l, a, b;
    } cases[] = {{RGB(255, 0, 0), 0, 100, 50, 53.24, 80.09, 67.20},
                 {RGB(0, 255, 0), 120, 100, 50, 87.73, -86.18, 83.18},
                 {RGB(0, 0, 255), 240, 100, 50, 32.30, 79.19, -107.86},
                 {RGB(255, 0, 255), 300, 100, 50, 60.32, 98.23, -60.82},
                 {RGB(102, 51, 153), 270, 50, 40, 32.90, 42.88, -47.15},
                 {RGB(128, 128, 128), 0, 0, 50, 53.59, 0, 0},
                 {RGB(5, 5, 5), 0, 0, 2, 1.37, 0, 0},
                 {RGB(255, 255, 255), 0, 0, 100, 100, 0, 0}};
    for (const auto& known : cases) {
        SCOPED_TRACE(OString::Hex(known.color, 6).Narrow());
        int hue, saturation, luminance;
        ColorUtility::Rgb2Hsl(known.color, hue, saturation, luminance);
        EXPECT_THAT((std::array{hue, saturation, luminance}),
                    ElementsAre(known.hue, known.saturation, known.luminance));
        EXPECT_EQ(ColorUtility::Hsl2Rgb(hue, saturation, luminance), known.color);
        double l, a, b;
        ColorUtility::Rgb2Lab(known.color, l, a, b);
        EXPECT_LT(std::hypot(l - known.l, a - known.a, b - known.b), 0.02);
    }
    EXPECT_EQ(ColorUtility::Hsl2Rgb(360, 100, 50), kRed);
}
