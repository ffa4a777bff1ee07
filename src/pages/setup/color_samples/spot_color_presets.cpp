/*
 * Holds the named colors in one table that serves both the list offered to the user and the lookup
 * of a color's name. GetAll hands out a view of that static table, so the caller has nothing to
 * free and the view stays valid. A row added to the table shows up in both.
 */
#include "pages/setup/color_samples/spot_color_presets.h"

#include "frame/common_ids.h"
#include "pages/setup/color_samples/color_ids.h"

#include <algorithm>

namespace {

constexpr SpotColorPresets::NamedColor kPresets[] = {
    {RGB(0, 0, 0), IDS_COLOR_BLACK},
    {RGB(255, 0, 0), IDS_COLOR_RED},
    {RGB(255, 127, 0), IDS_COLOR_ORANGE},
    {RGB(255, 255, 0), IDS_COLOR_YELLOW},
    {RGB(0, 255, 0), IDS_COLOR_GREEN},
    {RGB(0, 255, 255), IDS_COLOR_CYAN},
    {RGB(0, 0, 255), IDS_COLOR_BLUE},
    {RGB(127, 0, 255), IDS_COLOR_PURPLE},
    {RGB(255, 0, 255), IDS_COLOR_MAGENTA},
    {RGB(255, 159, 159), IDS_COLOR_LIGHT_RED},
    {RGB(255, 191, 127), IDS_COLOR_LIGHT_ORANGE},
    {RGB(255, 255, 159), IDS_COLOR_LIGHT_YELLOW},
    {RGB(159, 255, 159), IDS_COLOR_LIGHT_GREEN},
    {RGB(159, 255, 255), IDS_COLOR_LIGHT_CYAN},
    {RGB(159, 159, 255), IDS_COLOR_LIGHT_BLUE},
    {RGB(191, 127, 255), IDS_COLOR_LIGHT_PURPLE},
    {RGB(255, 127, 255), IDS_COLOR_LIGHT_MAGENTA},
    {RGB(127, 0, 0), IDS_COLOR_DARK_RED},
    {RGB(0, 127, 0), IDS_COLOR_DARK_GREEN},
    {RGB(0, 0, 127), IDS_COLOR_DARK_BLUE},
    {RGB(127, 63, 0), IDS_COLOR_BROWN},
    {RGB(207, 207, 207), IDS_COLOR_LIGHT_GRAY},
    {RGB(143, 143, 143), IDS_COLOR_GRAY},
    {RGB(95, 95, 95), IDS_COLOR_DARK_GRAY},
};

}  // namespace

std::span<const SpotColorPresets::NamedColor> SpotColorPresets::GetAll() {
    return kPresets;
}

int SpotColorPresets::GetStringID(unsigned long color) {
    // Only an exact match counts: RGB(255, 0, 0) gives IDS_COLOR_RED, but RGB(254, 0, 0) gives
    // IDS_CUSTOM. Were two rows to have the same color, the first would supply the name.
    const auto* found = std::ranges::find(kPresets, color, &NamedColor::color);
    return found != std::end(kPresets) ? found->stringId : IDS_CUSTOM;
}
