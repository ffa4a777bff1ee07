#include "core/imaging/dither.h"

#include "core/imaging/dither_patterns.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Raster = ImageProcessor_Dither::Raster;

constexpr int kPixelSize = RgbImage::kPixelSize;
constexpr int kFullLevel = UCHAR_MAX;
constexpr int kMiddleLevel = kFullLevel / 2;
// Hot dots spread, and darken the middle tones by about the inverse of this.
constexpr double kDotGainGamma = 0.7;

using ToneCurve = std::array<uint8_t, kFullLevel + 1>;

double Fraction(int adjustment) {
    return std::clamp(adjustment / double{DitherSettings::kMaxAdjustment}, -1.0, 1.0);
}

ToneCurve MakeToneCurve(const DitherSettings& settings, int colorAdjustment) {
    // Contrast goes from a quarter to four times, and a color's gamma from 10 to a tenth.
    const double slope = std::pow(4, Fraction(settings.contrast));
    const double gamma = std::pow(10, -Fraction(colorAdjustment));
    ToneCurve curve;
    for (int level = 0; level <= kFullLevel; ++level) {
        double tone = std::pow(level / double{kFullLevel}, gamma);
        tone = std::clamp((tone - 0.5) * slope + 0.5 + Fraction(settings.brightness) / 2, 0.0, 1.0);
        if (settings.Has(DitherSettings::kNegativeImage))
            tone = 1 - tone;
        if (settings.Has(DitherSettings::kCompensateDotGain))
            tone = std::pow(tone, kDotGainGamma);
        curve[level] = static_cast<uint8_t>(std::lround(tone * kFullLevel));
    }
    return curve;
}

// Pushes each level away from those of its four neighbors.
void Sharpen(const Raster& raster) {
    const int rowSize = raster.width * kPixelSize;
    ByteVector above, current;
    for (int y = 0; y < raster.height; ++y) {
        uint8_t* row = raster.Row(y);
        current.assign(row, row + rowSize);
        const uint8_t* up = y > 0 ? above.data() : current.data();
        const uint8_t* down = y + 1 < raster.height ? raster.Row(y + 1) : current.data();
        for (int i = 0; i < rowSize; ++i) {
            const int left = current[i >= kPixelSize ? i - kPixelSize : i];
            const int right = current[i + kPixelSize < rowSize ? i + kPixelSize : i];
            const int edge = 4 * current[i] - left - right - up[i] - down[i];
            row[i] = static_cast<uint8_t>(std::clamp(current[i] + edge, 0, kFullLevel));
        }
        above.swap(current);
    }
}

// The two kinds of dots. `Put` writes the dot that is nearest to some levels, of which the first kChannels count.
struct MonochromeDots {
    static constexpr int kChannels = 1;

    void Put(uint8_t* pixel, const int* levels) const {
        pixel[0] = pixel[1] = pixel[2] = levels[0] > kMiddleLevel ? kFullLevel : 0;
    }
};

struct PaletteDots {
    static constexpr int kChannels = kPixelSize;

    void Put(uint8_t* pixel, const int* levels) const {
        const COLORREF color = palette.Nearest(levels[2], levels[1], levels[0]);
        pixel[0] = GetBValue(color);
        pixel[1] = GetGValue(color);
        pixel[2] = GetRValue(color);
    }

    const Palette& palette;
};

template <class Dots>
void ApplyThresholds(const Raster& raster, const ThresholdTile& tile, const Dots& dots) {
    for (int y = 0; y < raster.height; ++y) {
        const uint8_t* thresholds = &tile.levels[y % tile.side * tile.side];
        uint8_t* pixel = raster.Row(y);
        for (int x = 0; x < raster.width; ++x, pixel += kPixelSize) {
            int levels[Dots::kChannels];
            for (int channel = 0; channel < Dots::kChannels; ++channel)
                levels[channel] = pixel[channel] + kMiddleLevel - thresholds[x % tile.side];
            dots.Put(pixel, levels);
        }
    }
}

template <class Dots>
void DiffuseErrors(const Raster& raster, const std::vector<DiffusionTap>& taps, const Dots& dots) {
    constexpr int kReach = DiffusionTap::kReach;
    constexpr int kHalfShare = 1 << (DiffusionTap::kShareBits - 1);
    // What is owed to this row and those below it, with margins that take what falls off the sides.
    const ptrdiff_t rowSize = ptrdiff_t{raster.width + 2 * kReach} * Dots::kChannels;
    std::vector<int> owed(rowSize * (kReach + 1));
    std::vector<std::pair<ptrdiff_t, int>> shares;
    for (const DiffusionTap& tap : taps)
        shares.emplace_back(tap.dy * rowSize + tap.dx * Dots::kChannels, tap.share);

    for (int y = 0; y < raster.height; ++y) {
        int* here = &owed[kReach * Dots::kChannels];
        uint8_t* pixel = raster.Row(y);
        for (int x = 0; x < raster.width; ++x, pixel += kPixelSize, here += Dots::kChannels) {
            int levels[Dots::kChannels];
            for (int channel = 0; channel < Dots::kChannels; ++channel) {
                // The error of a color that the palette can't mix would otherwise grow without end.
                const int wanted = pixel[channel] + ((here[channel] + kHalfShare) >> DiffusionTap::kShareBits);
                levels[channel] = std::clamp(wanted, -kMiddleLevel, kFullLevel + kMiddleLevel);
            }
            dots.Put(pixel, levels);
            for (int channel = 0; channel < Dots::kChannels; ++channel) {
                const int error = levels[channel] - pixel[channel];
                for (const auto& [offset, share] : shares)
                    here[offset + channel] += error * share;
            }
        }
        std::fill(std::shift_left(owed.begin(), owed.end(), rowSize), owed.end(), 0);
    }
}

// ITU-R BT.601, in 256ths.
uint8_t Luminance(int red, int green, int blue) {
    return static_cast<uint8_t>((77 * red + 150 * green + 29 * blue) >> CHAR_BIT);
}

bool IsIdentity(const ToneCurve& curve) {
    for (int level = 0; level <= kFullLevel; ++level) {
        if (curve[level] != level)
            return false;
    }
    return true;
}

struct ToneCurves {
    // Indexed as the pixel is: blue, green, red.
    std::array<ToneCurve, kPixelSize> channels;
    bool identity;
};

// What the pixels of a row owe one row below, from kSpan columns to the left to kSpan to the right. A cell is stored
// once the last pixel that reaches it has passed, and is held in registers until then.
template <int kSpan>
class OwedBelow {
public:
    using Shares = std::array<int, 2 * DiffusionTap::kReach + 1>;  // by dx, from the left

    explicit OwedBelow(const Shares& all) {
        std::copy_n(all.begin() + DiffusionTap::kReach - kSpan, shares.size(), shares.begin());
    }

    void Add(int* row, int x, int error) {
        row[x - kSpan] += pending[0] + error * shares[0];
        for (int cell = 0; cell + 1 < 2 * kSpan; ++cell)
            pending[cell] = pending[cell + 1] + error * shares[cell + 1];
        pending[2 * kSpan - 1] = error * shares[2 * kSpan];
    }

    void Flush(int* row, int width) {
        for (int cell = 0; cell < 2 * kSpan; ++cell)
            row[width - kSpan + cell] += std::exchange(pending[cell], 0);
    }

private:
    // Copied, so that the loop keeps them in registers: pixel bytes may alias anything in memory.
    std::array<int, 2 * kSpan + 1> shares;
    std::array<int, 2 * kSpan> pending = {};
};

// Places the dot of one pixel, turned gray through the tones, for what it is owed; gives the error that it passes on.
template <bool kToned>
int PlaceGray(uint8_t* pixel, int owed, const ToneCurves& curves) {
    constexpr int kHalfShare = 1 << (DiffusionTap::kShareBits - 1);
    const auto& [blues, greens, reds] = curves.channels;
    const int gray =
        kToned ? Luminance(reds[pixel[2]], greens[pixel[1]], blues[pixel[0]]) : Luminance(pixel[2], pixel[1], pixel[0]);
    const int level =
        std::clamp(gray + ((owed + kHalfShare) >> DiffusionTap::kShareBits), -kMiddleLevel, kFullLevel + kMiddleLevel);
    // Without a branch, which would guess wrong at every other dot of a middle tone.
    const int dot = kFullLevel & ((kMiddleLevel - level) >> (CHAR_BIT * sizeof(int) - 1));
    pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(dot);
    return level - dot;
}

// Monochrome error diffusion in one pass with the tones. One chain of dependent pixels runs along each row, so what a
// pixel owes its right-hand neighbors stays in registers, and the kRows rows below take turns.
template <bool kToned, int kRows>
void DiffuseGrays(const Raster& raster, const std::vector<DiffusionTap>& taps, const ToneCurves& curves) {
    constexpr int kReach = DiffusionTap::kReach;
    int ahead[kReach + 1] = {};
    OwedBelow<kReach>::Shares shares[kReach] = {};
    for (const DiffusionTap& tap : taps) {
        if (tap.dy == 0)
            ahead[tap.dx] = tap.share;
        else
            shares[tap.dy - 1][tap.dx + kReach] = tap.share;
    }
    const int aheadNext = ahead[1], aheadAfter = ahead[2];
    OwedBelow<kReach> nextRow(shares[0]), lastRow(shares[1]);
    const int width = raster.width;

    // Each row has margins that take what falls off its sides.
    const ptrdiff_t rowSize = ptrdiff_t{width} + 2 * kReach;
    std::vector<int> owed(rowSize * (kReach + 1));
    int* current = owed.data() + kReach;
    int* next = current + rowSize;
    int* last = next + rowSize;
    for (int y = 0; y < raster.height; ++y) {
        int owedNext = 0, owedAfter = 0;
        uint8_t* pixel = raster.Row(y);
        for (int x = 0; x < width; ++x, pixel += kPixelSize) {
            const int error = PlaceGray<kToned>(pixel, current[x] + owedNext, curves);
            owedNext = owedAfter + error * aheadNext;
            owedAfter = error * aheadAfter;
            nextRow.Add(next, x, error);
            if constexpr (kRows > 1)
                lastRow.Add(last, x, error);
        }
        nextRow.Flush(next, width);
        if constexpr (kRows > 1)
            lastRow.Flush(last, width);
        // The row comes round again as the last one below, and starts clean; what fell off its sides is dropped.
        std::fill(current - kReach, current + width + kReach, 0);
        if constexpr (kRows > 1)
            std::swap(next, last);
        std::swap(current, kRows > 1 ? last : next);
    }
}

// A filter that reaches one row down and one column aside lets two rows run at once, the lower one a pixel behind:
// by then the upper row has passed on all that the lower pixel is owed. The two chains of dependent pixels overlap.
template <bool kToned>
void DiffuseGrayPairs(const Raster& raster, const std::vector<DiffusionTap>& taps, const ToneCurves& curves) {
    constexpr int kReach = DiffusionTap::kReach;
    int aheadShare = 0;
    OwedBelow<1>::Shares shares = {};
    for (const DiffusionTap& tap : taps) {
        if (tap.dy == 0)
            aheadShare = tap.share;
        else
            shares[tap.dx + kReach] = tap.share;
    }
    const auto place = [&](uint8_t* pixel, int owed) { return PlaceGray<kToned>(pixel, owed, curves); };

    const int width = raster.width;
    if (width <= 0)
        return;
    const ptrdiff_t rowSize = ptrdiff_t{width} + 2 * kReach;
    std::vector<int> owed(rowSize * 3);
    // What rows y, y + 1 and y + 2 are owed.
    int* upperOwed = owed.data() + kReach;
    int* lowerOwed = upperOwed + rowSize;
    int* belowOwed = lowerOwed + rowSize;
    const auto clear = [&](int* row) { std::fill(row - kReach, row + width + kReach, 0); };
    int y = 0;
    for (; y + 1 < raster.height; y += 2) {
        OwedBelow<1> intoLower(shares), intoBelow(shares);
        uint8_t* const upper = raster.Row(y);
        uint8_t* const lower = raster.Row(y + 1);
        int upperError = place(upper, upperOwed[0]);
        intoLower.Add(lowerOwed, 0, upperError);
        int lowerError = 0;
        for (int x = 1; x < width; ++x) {
            upperError = place(upper + x * kPixelSize, upperOwed[x] + upperError * aheadShare);
            intoLower.Add(lowerOwed, x, upperError);
            lowerError = place(lower + (x - 1) * kPixelSize, lowerOwed[x - 1] + lowerError * aheadShare);
            intoBelow.Add(belowOwed, x - 1, lowerError);
        }
        intoLower.Flush(lowerOwed, width);
        lowerError = place(lower + (width - 1) * kPixelSize, lowerOwed[width - 1] + lowerError * aheadShare);
        intoBelow.Add(belowOwed, width - 1, lowerError);
        intoBelow.Flush(belowOwed, width);
        clear(upperOwed);
        clear(lowerOwed);
        std::swap(upperOwed, belowOwed);
        std::swap(lowerOwed, belowOwed);
    }
    if (y < raster.height) {
        OwedBelow<1> intoLower(shares);
        int error = 0;
        uint8_t* pixel = raster.Row(y);
        for (int x = 0; x < width; ++x, pixel += kPixelSize) {
            error = place(pixel, upperOwed[x] + error * aheadShare);
            intoLower.Add(lowerOwed, x, error);
        }
    }
}

void DiffuseGrays(const Raster& raster, const std::vector<DiffusionTap>& taps, const ToneCurves& curves) {
    // Floyd and Steinberg's filter reaches one row down and one column aside; the others reach two of each.
    const bool narrow =
        std::ranges::all_of(taps, [](const DiffusionTap& tap) { return tap.dy < 2 && tap.dx < 2 && tap.dx > -2; });
    const bool twoRows = std::ranges::any_of(taps, [](const DiffusionTap& tap) { return tap.dy == 2; });
    if (narrow)
        curves.identity ? DiffuseGrayPairs<false>(raster, taps, curves) : DiffuseGrayPairs<true>(raster, taps, curves);
    else if (twoRows)
        curves.identity ? DiffuseGrays<false, 2>(raster, taps, curves) : DiffuseGrays<true, 2>(raster, taps, curves);
    else
        curves.identity ? DiffuseGrays<false, 1>(raster, taps, curves) : DiffuseGrays<true, 1>(raster, taps, curves);
}

template <class Dots>
void Dither(const Raster& raster, const DitherSettings& settings, const Dots& dots) {
    if (settings.method == DitherSettings::kErrorDiffusion)
        DiffuseErrors(raster, MakeDiffusionTaps(settings.diffusionFilter), dots);
    else if (settings.method != DitherSettings::kDevice)
        ApplyThresholds(raster, MakeThresholdTile(settings), dots);
}

}  // namespace

void ImageProcessor_Dither::GetAlgebraicSequence(int index, int& a, int& b, int& c) {
    const AlgebraicSequence sequence = FindAlgebraicSequence(index);
    a = sequence.a;
    b = sequence.b;
    c = sequence.c;
}

void ImageProcessor_Dither::SetBitmap(uint8_t* pixels, int width, int height, int rowPadding) {
    raster = {pixels, width, height, size_t{kPixelSize} * width + rowPadding};
}

namespace {

ToneCurves MakeToneCurves(const DitherSettings& settings) {
    ToneCurves curves{{MakeToneCurve(settings, settings.blue), MakeToneCurve(settings, settings.green),
                       MakeToneCurve(settings, settings.red)},
                      false};
    curves.identity = std::ranges::all_of(curves.channels, IsIdentity);
    return curves;
}

}  // namespace

void ImageProcessor_Dither::Adjust() const {
    if (settings.Has(DitherSettings::kSharpen))
        Sharpen(raster);
    const auto& [blues, greens, reds] = MakeToneCurves(settings).channels;
    for (int y = 0; y < raster.height; ++y) {
        uint8_t* pixel = raster.Row(y);
        for (int x = 0; x < raster.width; ++x, pixel += kPixelSize) {
            uint8_t blue = blues[pixel[0]], green = greens[pixel[1]], red = reds[pixel[2]];
            if (monochrome)
                blue = green = red = Luminance(red, green, blue);
            pixel[0] = blue;
            pixel[1] = green;
            pixel[2] = red;
        }
    }
}

void ImageProcessor_Dither::DitherSmooth() const {
    if (monochrome && settings.method == DitherSettings::kErrorDiffusion) {
        if (settings.Has(DitherSettings::kSharpen))
            Sharpen(raster);
        DiffuseGrays(raster, MakeDiffusionTaps(settings.diffusionFilter), MakeToneCurves(settings));
        return;
    }
    Adjust();
    if (monochrome)
        Dither(raster, settings, MonochromeDots());
    else
        Dither(raster, settings, PaletteDots{palette});
}
