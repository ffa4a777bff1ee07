#pragma once

// Numbers as the font pages show them and read them back.

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/fonts/font_utility.h"

namespace FontNumbers {

// A scale in percent lies in this range.
constexpr double kLeastPercent = FontUtility::kLeastPercent;
constexpr double kGreatestPercent = FontUtility::kGreatestPercent;

// Rounded to one decimal, which is left out when it is 0: "12", "10.5".
CONFIGBASE_API OString FormatDecimal(double value);
// Reads "150", " 150 %" and the like, within the range above. Text that holds no number reads as the least.
CONFIGBASE_API double ParsePercent(OString text);

}  // namespace FontNumbers
