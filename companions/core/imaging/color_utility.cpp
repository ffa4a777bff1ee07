#include "core/imaging/color_utility.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kFullLevel = 255;
constexpr double kPercent = 100;
constexpr int kFullCircle = 360;

using Triple = std::array<double, 3>;

Triple Fractions(COLORREF color) {
    return {GetRValue(color) / kFullLevel, GetGValue(color) / kFullLevel, GetBValue(color) / kFullLevel};
}

// IEC 61966-2-1.
double LinearLight(double level) {
    return level <= 0.04045 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4);
}

// The rows give X, Y and Z from linear red, green and blue. The sum of each is the value of white.
constexpr Triple kToXyz[] = {
    {0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}};

// The function f of CIE 15, for one of X, Y and Z.
double Perceived(const Triple& linear, const Triple& row) {
    constexpr double kKnee = 6.0 / 29;
    const double ratio = (row[0] * linear[0] + row[1] * linear[1] + row[2] * linear[2]) / (row[0] + row[1] + row[2]);
    return ratio > kKnee * kKnee * kKnee ? std::cbrt(ratio) : ratio / (3 * kKnee * kKnee) + 4.0 / 29;
}

}  // namespace

void ColorUtility::Rgb2Hsl(COLORREF color, int& hue, int& saturation, int& luminance) {
    const auto [red, green, blue] = Fractions(color);
    const auto [least, most] = std::minmax({red, green, blue});
    const double chroma = most - least;
    luminance = std::lround((most + least) / 2 * kPercent);
    hue = saturation = 0;
    if (chroma == 0)
        return;
    saturation = std::lround(chroma / (1 - std::abs(most + least - 1)) * kPercent);
    const double sixths = most == red     ? (green - blue) / chroma
                          : most == green ? (blue - red) / chroma + 2
                                          : (red - green) / chroma + 4;
    hue = (std::lround(sixths * kFullCircle / 6) + kFullCircle) % kFullCircle;
}

COLORREF ColorUtility::Hsl2Rgb(int hue, int saturation, int luminance) {
    const double middle = luminance / kPercent;
    const double reach = saturation / kPercent * std::min(middle, 1 - middle);
    // The hue circle is read as a clock, on which each primary has its own starting hour.
    const auto level = [&](int startHour) {
        const double hour = std::fmod(startHour + hue * 12.0 / kFullCircle, 12);
        return std::lround(kFullLevel * (middle - reach * std::clamp(std::min(hour - 3, 9 - hour), -1.0, 1.0)));
    };
    return RGB(level(0), level(8), level(4));
}

void ColorUtility::Rgb2Lab(COLORREF color, double& l, double& a, double& b) {
    Triple linear = Fractions(color);
    std::ranges::transform(linear, linear.begin(), LinearLight);
    const double y = Perceived(linear, kToXyz[1]);
    l = 116 * y - 16;
    a = 500 * (Perceived(linear, kToXyz[0]) - y);
    b = 200 * (y - Perceived(linear, kToXyz[2]));
}
