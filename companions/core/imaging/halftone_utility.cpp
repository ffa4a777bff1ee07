#include "core/imaging/halftone_utility.h"

#include "core/printer/prtconfig.h"

#include <algorithm>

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
    info = {};
    if (resolution >= kFineResolution)
        info.patternSize = HalftoneDeviceInfo::k8x8;
}
