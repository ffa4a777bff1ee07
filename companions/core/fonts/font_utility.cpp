/*
 * Converts scale factors to percentages and back, 1 being 100%, and words the reasons why a scale
 * or a code page is refused. Parsing forces a value into the range, while WhyNotScale reports one
 * that lies outside it.
 */
#include "core/fonts/font_utility.h"

#include "core/base/win32.h"

#include <algorithm>
#include <cmath>

OString FontUtility::FormatDecimal(double value) {
    const long long tenths = std::llround(std::abs(value) * 10);
    // The sign depends on the rounded value, so -0.04 gives "0", not "-0".
    OString text = value < 0 && tenths != 0 ? L"-" : L"";
    text << tenths / 10;
    if (tenths % 10 != 0)
        text << L'.' << tenths % 10;
    return text;
}

double FontUtility::ParsePercentage(OString text) {
    const double percent = text.Trim(L" %").ToDouble();
    // NaN is caught first, since clamp would hand it on.
    return std::isnan(percent) ? kLeastPercent : std::clamp(percent, kLeastPercent, kGreatestPercent);
}

OString FontUtility::ScaleFactorToPercentage(double factor) {
    return FormatDecimal(factor * 100) + L'%';
}

float FontUtility::PercentageToScaleFactor(const OString& text) {
    return static_cast<float>(ParsePercentage(text) / 100);
}

OString FontUtility::WhyNotScale(const OString& key, double factor) {
    const double percent = factor * 100;
    // NaN fails both comparisons, so it is refused too.
    if (percent >= kLeastPercent && percent <= kGreatestPercent)
        return {};
    return L"its " + key + L" of " + ScaleFactorToPercentage(factor) + L" is outside " + FormatDecimal(kLeastPercent) +
           L"% to " + FormatDecimal(kGreatestPercent) + L"%";
}

OString FontUtility::WhyNotCodePage(const OString& key, unsigned codePage) {
    if (codePage == CP_UTF7 || codePage == CP_UTF8 || IsValidCodePage(codePage))
        return {};
    return OString("its ") << key << " " << codePage << " is no code page that this system converts with";
}
