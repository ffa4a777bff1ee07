#pragma once

#include "core/imaging/image.h"
#include "core/printer/dither_settings.h"
#include "core/printer/halftone_settings.h"

// What the halftone setup dialog works on.
struct HalftoneDeviceAdjustment {
    bool colorDevice = false;
    int xResolution = 0;
    int yResolution = 0;
    HalftoneDeviceInfo defaults;
    HalftoneDeviceInfo adjusted;
};

// The halftone method has settings and dialogs of its own, modeled on those of Windows' halftoning.
namespace HalftoneUtility {

// Null for a DEVMODE of another driver.
CORE_API HalftoneSettings* GetHalftoneSettings(DEVMODEW* devMode);
CORE_API void ValidateColorInfo(HalftoneColorInfo& info);
CORE_API void ResetDevHTInfo(HalftoneDeviceInfo& info, int resolution);

// The dithering's cell for a halftone pattern size: 2 x 2 for sizes 0 and 1, 4 x 4 for 2 and 3, 6 x 6 for 4, 5 and
// the super cell at 16 and 17, else 8 x 8.
CORE_API DitherSettings::HalftonePattern PatternOf(int patternSize);
// How far the dithering moves a colour to preview its gamma. A colour is adjusted before the negative is taken, which
// turns its effect round. A gamma outside the range of the colour adjustment (only a damaged DEVMODE holds one, and 0
// has no logarithm) counts as the nearest one inside.
CORE_API std::int16_t GammaShift(WORD gamma, bool negative);

// Modal dialogs. Each returns 1 after OK, having changed its record; 0 after Cancel; and less when it can't open.
// `picture` may be null.
CORE_API int HTUI_ColorAdjustmentW(HWND owner, const OString& printerName, const BitmapFile* picture,
                                   const OString& pictureTitle, COLORADJUSTMENT& adjustment, bool monochromeOnly);
CORE_API int HTUI_DeviceColorAdjustmentW(HWND owner, const OString& printerName, HalftoneDeviceAdjustment& device);

}  // namespace HalftoneUtility
