/*
 * Finds, resets and limits the halftone settings, and translates them into the dithering's terms.
 * One helper clamps the gammas, both for stored settings and for the preview.
 */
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

}  // namespace

HalftoneSettings* HalftoneUtility::GetHalftoneSettings(DEVMODEW* devMode) {
    prtconfig* config = prtconfig::get_cfg(devMode);
    return config ? &config->halftone : nullptr;
}

void HalftoneUtility::ValidateColorInfo(HalftoneColorInfo& info) {
    info = {ValidGamma(info.redGamma), ValidGamma(info.greenGamma), ValidGamma(info.blueGamma)};
}

void HalftoneUtility::ResetDevHTInfo(HalftoneDeviceInfo& info, int resolution) {
    // Below 600 dots per inch the size stays the one that a new HalftoneDeviceInfo starts with.
    info = {};
    if (resolution >= kFineResolution)
        info.patternSize = HalftoneDeviceInfo::k8x8;
}

DitherSettings::HalftonePattern HalftoneUtility::PatternOf(int patternSize) {
    // Clearing the lowest bit folds each odd size onto the even one before it: 5 becomes 4, and 17
    // becomes 16.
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

std::int16_t HalftoneUtility::GammaShift(WORD gamma, bool negative) {
    // A gamma of one unit gives 0. Twice that gives about 0.3 of kMaxAdjustment, and half of it
    // the same amount the other way.
    const double level = DitherSettings::kMaxAdjustment * std::log10(ValidGamma(gamma) / double{kUnitGamma});
    return static_cast<std::int16_t>(negative ? level : -level);
}
