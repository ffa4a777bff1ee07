#include "core/imaging/halftone_utility.h"

#include "core/printer/prtconfig.h"

#include <algorithm>
#include <cmath>

namespace {

// From here on, a larger cell is still too small to see.
constexpr int kFineResolution = 600;

WORD ValidGamma(WORD gamma) {
    return std::clamp(gamma, kLeastGamma, kGreatestGamma);
}

// A color is adjusted before the negative is taken, which turns its effect round.
std::int16_t AdjustmentOf(WORD gamma, bool negative) {
    const double level = DitherSettings::kMaxAdjustment * std::log10(ValidGamma(gamma) / double{kUnitGamma});
    return static_cast<std::int16_t>(negative ? level : -level);
}

}  // namespace

HalftoneSettings* HalftoneUtility::GetHalftoneSettings(DEVMODEW* devMode) {
    prtconfig* config = prtconfig::get_cfg(devMode);
    return config ? &config->halftone : nullptr;
}

void HalftoneUtility::ValidateColorInfo(HalftoneColorInfo& info) {
    info = {ValidGamma(info.redGamma), ValidGamma(info.greenGamma), ValidGamma(info.blueGamma)};
}

void HalftoneUtility::ResetDevHTInfo(HalftoneDeviceInfo& info, int resolution) {
    info = {};
    if (resolution >= kFineResolution)
        info.patternSize = HalftoneDeviceInfo::k8x8;
}

int HalftoneUtility::PatternOf(int patternSize) {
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

DitherSettings HalftoneUtility::MapToDither(DitherSettings dither, const HalftoneSettings& halftone) {
    dither.Set(DitherSettings::kSharpen, false);
    dither.Set(DitherSettings::kCompensateDotGain, false);
    dither.halftonePattern = static_cast<std::uint16_t>(PatternOf(halftone.deviceInfo.patternSize));
    const bool negative = dither.Has(DitherSettings::kNegativeImage);
    dither.red = AdjustmentOf(halftone.colorAdjustment.caRedGamma, negative);
    dither.green = AdjustmentOf(halftone.colorAdjustment.caGreenGamma, negative);
    dither.blue = AdjustmentOf(halftone.colorAdjustment.caBlueGamma, negative);
    return dither;
}

void HalftoneUtility::CopyTones(const DitherSettings& from, COLORADJUSTMENT& to) {
    to.caBrightness = from.brightness;
    to.caContrast = from.contrast;
    to.caFlags = from.Has(DitherSettings::kNegativeImage) ? to.caFlags | CA_NEGATIVE : to.caFlags & ~CA_NEGATIVE;
}

void HalftoneUtility::CopyTones(const COLORADJUSTMENT& from, DitherSettings& to) {
    to.brightness = from.caBrightness;
    to.contrast = from.caContrast;
    to.Set(DitherSettings::kNegativeImage, from.caFlags & CA_NEGATIVE);
}
