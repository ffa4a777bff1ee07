/*
 * Produces the colors around a target color, nearest first. CollectCandidates steps hue,
 * saturation and luminance away from the target's and combines every value of one with every value
 * of the others. Generate then sorts the results by their distance from the target in Lab space
 * and hands back only the colors. Equal colors are not merged, so the number returned is the
 * product of the three list lengths.
 */
#include "pages/setup/color_samples/neighbor_colors.h"

#include "core/base/math_utility.h"
#include "core/imaging/color_utility.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kFullCircle = 360;
constexpr int kFullLevel = 100;

// The CIE76 color difference.
double Distance(const LabColor& first, const LabColor& second) {
    return std::hypot(first.l - second.l, first.a - second.a, first.b - second.b);
}

}  // namespace

// Keeps the Lab values beside the color, so the sort need not convert a color again for each
// comparison.
LabColor LabColor::Of(COLORREF color) {
    LabColor result{color, 0, 0, 0};
    ColorUtility::Rgb2Lab(color, result.l, result.a, result.b);
    return result;
}

size_t NeighborColorsGenerator_HSL::Generate(std::vector<COLORREF>& colors) {
    const LabColor target = LabColor::Of(options->GetTargetColor());
    std::vector<LabColor> candidates;
    // The output gets its full size here because transform writes into existing elements and does
    // not add any.
    colors.resize(CollectCandidates(candidates));
    std::ranges::sort(candidates, std::bind_front(IsCloserToTarget, target));
    std::ranges::transform(candidates, colors.begin(), &LabColor::color);
    return colors.size();
}

size_t NeighborColorsGenerator_HSL::CollectCandidates(std::vector<LabColor>& candidates) const {
    const COLORREF target = options->GetTargetColor();
    int targetHue, targetSaturation, targetLuminance;
    ColorUtility::Rgb2Hsl(target, targetHue, targetSaturation, targetLuminance);
    std::vector<int> hues, saturations, luminances;
    StepHues(targetHue, options->GetHueStep(), options->GetHueSteps(), hues);
    StepLevels(targetSaturation, options->GetSaturationStep(), options->GetSaturationSteps(), saturations);
    StepLevels(targetLuminance, options->GetLuminanceStep(), options->GetLuminanceSteps(), luminances);

    // With 2, 2 and 1 steps each way this makes at most 5 * 5 * 3 = 75 candidates, fewer when
    // levels fall outside their range.
    for (const int hue : hues) {
        for (const int saturation : saturations) {
            for (const int luminance : luminances) {
                // Whole degrees and percent are too coarse to give the target back exactly.
                const bool isTarget =
                    hue == targetHue && saturation == targetSaturation && luminance == targetLuminance;
                candidates.push_back(
                    LabColor::Of(isTarget ? target : ColorUtility::Hsl2Rgb(hue, saturation, luminance)));
            }
        }
    }
    return candidates.size();
}

bool NeighborColorsGenerator_HSL::IsCloserToTarget(const LabColor& target, const LabColor& first,
                                                   const LabColor& second) {
    // Must stay a strict comparison, as sort requires a color not to come before itself.
    return Distance(first, target) < Distance(second, target);
}

// Levels beyond 0 or 100 are dropped, not clamped, so no level repeats at the ends. A center of 95
// with 2 steps of 10 gives 75, 85, 95.
void NeighborColorsGenerator_HSL::StepLevels(int center, int step, int steps, std::vector<int>& levels) {
    levels = {center};
    for (int k = 1; k <= steps; ++k) {
        if (const int lower = center - k * step; lower >= 0)
            levels.insert(levels.begin(), lower);
        if (const int upper = center + k * step; upper <= kFullLevel)
            levels.push_back(upper);
    }
}

void NeighborColorsGenerator_HSL::StepHues(int center, int step, int steps, std::vector<int>& hues) {
    center = MathUtility::FitRangeS(center, 0, kFullCircle);
    hues = {center};
    // Stopping short of half a circle keeps the two directions from meeting: with a step of 90,
    // the second step would reach the same hue from both sides. A step of 0 adds nothing to the
    // center.
    for (int k = 1; step > 0 && k <= steps && k * step < kFullCircle / 2; ++k) {
        const int lower = center - k * step, upper = center + k * step;
        // Hues wrap around where levels are dropped: a center of 10 with a step of 15 gives -5,
        // which becomes 355, and 25.
        hues.insert(hues.begin(), lower < 0 ? lower + kFullCircle : lower);
        hues.push_back(upper > kFullCircle ? upper - kFullCircle : upper);
    }
}
