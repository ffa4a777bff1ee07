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

// Modal dialogs. Each returns 1 after OK, having changed its record; 0 after Cancel; and less when it can't open.
// `picture` may be null.
CORE_API int HTUI_ColorAdjustmentW(HWND owner, const OString& printerName, const BitmapFile* picture,
                                   const OString& pictureTitle, COLORADJUSTMENT& adjustment, bool monochromeOnly);
CORE_API int HTUI_DeviceColorAdjustmentW(HWND owner, const OString& printerName, HalftoneDeviceAdjustment& device);

}  // namespace HalftoneUtility
