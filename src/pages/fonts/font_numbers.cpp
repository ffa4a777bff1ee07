#include "pages/fonts/font_numbers.h"

// The core formats and reads the scales that it stores; the pages show their numbers alike.
OString FontNumbers::FormatDecimal(double value) {
    return FontUtility::FormatDecimal(value);
}

double FontNumbers::ParsePercent(OString text) {
    return FontUtility::ParsePercentage(std::move(text));
}
