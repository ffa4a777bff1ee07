#include "pages/setup/graphics/halftone_tones.h"

#include <algorithm>
#include <cmath>

namespace {

std::uint16_t PatternOf(int patternSize) {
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

// A colour is adjusted before the negative is taken, which turns its effect round. A gamma outside the range of the
// colour adjustment (only a damaged DEVMODE holds one, and 0 has no logarithm) counts as the nearest one inside.
std::int16_t AdjustmentOf(WORD gamma, bool negative) {
    const double level = DitherSettings::kMaxAdjustment *
                         std::log10(std::clamp(gamma, kLeastGamma, kGreatestGamma) / double{kUnitGamma});
    return static_cast<std::int16_t>(negative ? level : -level);
}

}  // namespace

DitherSettings HalftoneTones::Preview(DitherSettings dither, const HalftoneSettings& halftone) {
    dither.Set(DitherSettings::kSharpen, false);
    dither.Set(DitherSettings::kCompensateDotGain, false);
    dither.halftonePattern = PatternOf(halftone.deviceInfo.patternSize);
    const bool negative = dither.Has(DitherSettings::kNegativeImage);
    dither.red = AdjustmentOf(halftone.colorAdjustment.caRedGamma, negative);
    dither.green = AdjustmentOf(halftone.colorAdjustment.caGreenGamma, negative);
    dither.blue = AdjustmentOf(halftone.colorAdjustment.caBlueGamma, negative);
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
