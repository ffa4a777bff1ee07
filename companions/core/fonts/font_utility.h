#pragma once

#include "core/base/containers.h"
#include "core/base/ostring.h"
#include "core/core_api.h"

// The Unicode character of each of the 256 byte values; 0 where there is none.
using EncodingTable = OTypedArray<unsigned short>;
constexpr int kEncodingTableSize = 256;

enum FontType : int { kScalableFont = 1, kBitmapFont = 2 };

namespace FontUtility {

// 0.755 is "75.5%", rounded to one decimal, which is left out when it is 0.
CORE_API OString ScaleFactorToPercentage(double factor);
// Reads "150", " 150 %" and the like, limited to 2.5% to 4000%.
CORE_API float PercentageToScaleFactor(const OString& text);

}  // namespace FontUtility
