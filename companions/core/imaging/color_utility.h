#pragma once

#include "core/base/win32.h"
#include "core/core_api.h"

// Colors are sRGB. A hue is in whole degrees, 0 to 360; saturation and luminance are in whole percent.
namespace ColorUtility {

CORE_API void Rgb2Hsl(COLORREF color, int& hue, int& saturation, int& luminance);
CORE_API COLORREF Hsl2Rgb(int hue, int saturation, int luminance);
// CIELAB, with D65 as white.
CORE_API void Rgb2Lab(COLORREF color, double& l, double& a, double& b);

}  // namespace ColorUtility
