#include "pages/setup/graphics/halftone_tones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Each cell size comes in two forms, which preview alike; the super cell previews as 6 x 6.
DitherSettings::HalftonePattern PatternOf(int patternSize) {
    switch (patternSize & ~1) {
    case HalftoneDeviceInfo::k2x2:
        return DitherSettings::kHalftone2x2;
    case HalftoneDeviceInfo::k4x4:
        return DitherSettings::kHalftone4x4;
    case HalftoneDeviceInfo::k6x6:
    case HalftoneDeviceInfo::kSuperCell:
        return DitherSettings::kHalftone6x6;
    default:
        return DitherSettings::kHalftone8x8;
    }
}

// 100 x log10 of the gamma, with 1.0 as 10000: darker for a gamma above 1.0, lighter in a negative. A DEVMODE may hold
// a gamma outside the range that Windows allows, which counts as the nearest end of it.
std::int16_t GammaShift(WORD gamma, bool negative) {
    constexpr double kLevelsPerDecade = 100;
    const double level =
        kLevelsPerDecade * std::log10(std::clamp(gamma, kLeastGamma, kGreatestGamma) / double{kUnitGamma});
    return static_cast<std::int16_t>(negative ? level : -level);
}

}  // namespace

DitherSettings HalftoneTones::Preview(DitherSettings dither, const HalftoneSettings& halftone) {
    dither.Set(DitherSettings::kSharpen, false);
    dither.Set(DitherSettings::kCompensateDotGain, false);
    dither.halftonePattern = PatternOf(halftone.deviceInfo.patternSize);
    const bool negative = dither.Has(DitherSettings::kNegativeImage);
    dither.red = GammaShift(halftone.colorAdjustment.caRedGamma, negative);
    dither.green = GammaShift(halftone.colorAdjustment.caGreenGamma, negative);
    dither.blue = GammaShift(halftone.colorAdjustment.caBlueGamma, negative);
    return dither;
}

void HalftoneTones::Copy(const DitherSettings& from, COLORADJUSTMENT& to) {
    to.caBrightness = from.brightness;
    to.caContrast = from.contrast;
    to.caFlags = from.Has(DitherSettings::kNegativeImage) ? to.caFlags | CA_NEGATIVE : to.caFlags & ~CA_NEGATIVE;
}

void HalftoneTones::Copy(const COLORADJUSTMENT& from, DitherSettings& to) {
    to.brightness = from.caBrightness;
    to.contrast = from.caContrast;
    to.Set(DitherSettings::kNegativeImage, from.caFlags & CA_NEGATIVE);
}
