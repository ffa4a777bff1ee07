/*
 * Times Floyd-Steinberg dithering against a fixed threshold on copies of one picture, by turns,
 * and holds the ratio of the medians to 4.
 */
#include "bench.h"
#include "core/imaging/dither.h"

#include <random>

namespace {

// Diagonal ramps with some grain, as a photograph has.
RgbImage MakePicture(int width, int height) {
    RgbImage image{width, height, ByteVector(size_t{RgbImage::kPixelSize} * width * height)};
    std::minstd_rand grain;
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i / 7 + grain() % 16);
    return image;
}

void Threshold(RgbImage& image) {
    uint8_t* const end = image.pixels.data() + image.pixels.size();
    // The weights sum to 256, so the shift by 8 keeps the grey within 0 to 255: three channels of
    // 128 give 128 and turn white, three of 127 turn black.
    for (uint8_t* pixel = image.pixels.data(); pixel != end; pixel += RgbImage::kPixelSize)
        pixel[0] = pixel[1] = pixel[2] = (29 * pixel[0] + 150 * pixel[1] + 77 * pixel[2]) >> 8 > 127 ? 255 : 0;
}

void FloydSteinberg(RgbImage& image) {
    ImageProcessor_Dither processor;
    processor.SetBitmap(image);
    processor.SetDither(
        {.method = DitherSettings::kErrorDiffusion, .diffusionFilter = DitherSettings::kFloydSteinberg});
    processor.DitherSmooth();
}

// Both work in place, so each run gets a copy that was made beforehand; the two take turns.
double FloydSteinbergToThreshold() {
    constexpr int kRuns = 15;
    // MedianRatio calls each work once to warm up and then kRuns times, so each vector holds 16
    // copies; with 15, the last call of at() would throw.
    std::vector<RgbImage> dithered(kRuns + 1, MakePicture(1200, 1800)), thresholded = dithered;
    size_t nextDithered = 0, nextThresholded = 0;
    return MedianRatio([&] { FloydSteinberg(dithered.at(nextDithered++)); },
                       [&] { Threshold(thresholded.at(nextThresholded++)); }, kRuns);
}

const BenchRow row("Floyd-Steinberg on 1200 x 1800 / plain threshold", 4, FloydSteinbergToThreshold);

}  // namespace
