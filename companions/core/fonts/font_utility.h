#pragma once

#include "core/base/containers.h"
#include "core/base/ostring.h"
#include "core/core_api.h"

// The Unicode character of each of the 256 byte values; 0 where there is none.
using EncodingTable = OTypedArray<unsigned short>;
constexpr int kEncodingTableSize = 256;

enum FontType : int { kScalableFont = 1, kBitmapFont = 2 };

namespace FontUtility {

// A scale in percent lies in this range.
constexpr double kLeastPercent = 2.5;
constexpr double kGreatestPercent = 4000;

// Rounded to one decimal, which is left out when it is 0: "12", "10.5".
CORE_API OString FormatDecimal(double value);
// Reads "150", " 150 %" and the like, within the range above. Text that holds no number reads as the least.
CORE_API double ParsePercentage(OString text);

// The heaviest weight that a LOGFONT takes.
constexpr unsigned kHeaviestWeight = 1000;

// Why a font's scale factor lies outside the range above: "its ScaleX of 0% is outside 2.5% to 4000%"; empty when
// it lies inside.
CORE_API OString WhyNotScale(const OString& key, double factor);

// Why text can't be converted with a font's code page, which is neither installed on this system nor UTF-7 or UTF-8:
// "its CodePage 99999 is no code page that this system converts with"; empty when it can.
CORE_API OString WhyNotCodePage(const OString& key, unsigned codePage);

// 0.755 is "75.5%", formatted as above.
CORE_API OString ScaleFactorToPercentage(double factor);
// Reads the percentage as above.
CORE_API float PercentageToScaleFactor(const OString& text);

}  // namespace FontUtility
