#include "core/fonts/font_utility.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinimumPercent = 2.5;
constexpr double kMaximumPercent = 4000;

OString FormatDecimal(double value) {
    const long long tenths = std::llround(std::abs(value) * 10);
    OString text = value < 0 && tenths != 0 ? L"-" : L"";
    text << tenths / 10;
    if (tenths % 10 != 0)
        text << L'.' << tenths % 10;
    return text;
}

double ParsePercentage(OString text) {
    const double percent = text.Trim(L" %").ToDouble();
    return std::isnan(percent) ? kMinimumPercent : std::clamp(percent, kMinimumPercent, kMaximumPercent);
}

}  // namespace

OString FontUtility::ScaleFactorToPercentage(double factor) {
    return FormatDecimal(factor * 100) + L'%';
}

float FontUtility::PercentageToScaleFactor(const OString& text) {
    return static_cast<float>(ParsePercentage(text) / 100);
}
