/*
 * Translates between the dithering settings and the halftone method's own, so that the preview and
 * the colour dialog work from the same tones. Preview changes just its own copy, and the two Copy
 * overloads mirror each other.
 */
#include "pages/setup/graphics/halftone_tones.h"

#include "core/imaging/halftone_utility.h"

DitherSettings HalftoneTones::Preview(DitherSettings dither, const HalftoneSettings& halftone) {
    dither.Set(DitherSettings::kSharpen, false);
    dither.Set(DitherSettings::kCompensateDotGain, false);
    dither.halftonePattern = HalftoneUtility::PatternOf(halftone.deviceInfo.patternSize);
    const bool negative = dither.Has(DitherSettings::kNegativeImage);
    dither.red = HalftoneUtility::GammaShift(halftone.colorAdjustment.caRedGamma, negative);
    dither.green = HalftoneUtility::GammaShift(halftone.colorAdjustment.caGreenGamma, negative);
    dither.blue = HalftoneUtility::GammaShift(halftone.colorAdjustment.caBlueGamma, negative);
    return dither;
}

void HalftoneTones::Copy(const DitherSettings& from, COLORADJUSTMENT& to) {
    to.caBrightness = from.brightness;
    to.caContrast = from.contrast;
    // Touches just the negative bit: flags of 2 (CA_LOG_FILTER) become 3 with a negative, and go
    // back to 2 without.
    to.caFlags = from.Has(DitherSettings::kNegativeImage) ? to.caFlags | CA_NEGATIVE : to.caFlags & ~CA_NEGATIVE;
}

void HalftoneTones::Copy(const COLORADJUSTMENT& from, DitherSettings& to) {
    to.brightness = from.caBrightness;
    to.contrast = from.caContrast;
    to.Set(DitherSettings::kNegativeImage, from.caFlags & CA_NEGATIVE);
}
