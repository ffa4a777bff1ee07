#include "pages/fonts/font_numbers.h"

#include <algorithm>
#include <cmath>

OString FontNumbers::FormatDecimal(double value) {
    const long long tenths = std::llround(std::abs(value) * 10);
    OString text = value < 0 && tenths != 0 ? L"-" : L"";
    text << tenths / 10;
    if (tenths % 10 != 0)
        text << L'.' << tenths % 10;
    return text;
}

double FontNumbers::ParsePercent(OString text) {
    const double percent = text.Trim(L" %").ToDouble();
    return std::isnan(percent) ? kLeastPercent : std::clamp(percent, kLeastPercent, kGreatestPercent);
}
