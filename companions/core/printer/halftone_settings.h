#pragma once

#include "core/base/win32.h"

#include <cstdint>

// Gammas are in ten-thousandths. A greater one darkens the middle tones.
inline constexpr WORD kUnitGamma = 10000;
inline constexpr WORD kLeastGamma = 2500;
inline constexpr WORD kGreatestGamma = 65000;

// How the printer itself renders tones.
struct HalftoneColorInfo {
    WORD redGamma = kUnitGamma;
    WORD greenGamma = kUnitGamma;
    WORD blueGamma = kUnitGamma;
};

struct HalftoneDeviceInfo {
    // As Windows numbers them: each size is followed by an enhanced form of it.
    enum PatternSize : std::uint16_t { k2x2 = 0, k4x4 = 2, k6x6 = 4, k8x8 = 6, kSuperCell = 16 };

    std::uint16_t patternSize = k6x6;
    HalftoneColorInfo colorInfo;
};

// The settings of the halftone method. Part of the DEVMODE, so the layout is a stored format.
struct HalftoneSettings {
    COLORADJUSTMENT colorAdjustment{sizeof(COLORADJUSTMENT),
                                    0,
                                    ILLUMINANT_DEVICE_DEFAULT,
                                    kUnitGamma,
                                    kUnitGamma,
                                    kUnitGamma,
                                    REFERENCE_BLACK_MIN,
                                    REFERENCE_WHITE_MAX,
                                    0,
                                    0,
                                    0,
                                    0};
    HalftoneDeviceInfo deviceInfo;
};
static_assert(sizeof(HalftoneSettings) == 32);
