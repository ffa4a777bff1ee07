#pragma once

#include "core/imaging/color_settings.h"

#include <algorithm>
#include <ranges>

// The model's heads that print a colour: colour registration needs two, and the colour setup at least one.
inline int CountUsedHeads(const ColorSettings& settings) {
    const auto heads = std::views::iota(0, settings.GetHeads());
    return static_cast<int>(std::ranges::count_if(heads, [&](int head) { return settings.GetColorUsed(head); }));
}
