#pragma once

// The halftone method keeps its own settings in the DEVMODE, beside the dithering ones that every method shares.

#include "configbase_api.h"
#include "core/printer/dither_settings.h"
#include "core/printer/halftone_settings.h"

namespace HalftoneTones {

// The settings that preview the halftone method: the dithering's, with neither sharpening nor dot gain, the cell of the
// halftone pattern size (2 x 2 for sizes 0 and 1, 4 x 4 for 2 and 3, 6 x 6 for 4, 5 and the super cell at 16 and
// 17, else 8 x 8), and each colour moved by its gamma.
CONFIGBASE_API DitherSettings Preview(DitherSettings dither, const HalftoneSettings& halftone);

// Brightness, contrast and the negative, which the halftone colour adjustment shares with the dithering.
CONFIGBASE_API void Copy(const DitherSettings& from, COLORADJUSTMENT& to);
CONFIGBASE_API void Copy(const COLORADJUSTMENT& from, DitherSettings& to);

}  // namespace HalftoneTones
