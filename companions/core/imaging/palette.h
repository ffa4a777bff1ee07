#pragma once

#include "core/base/win32.h"

#include <climits>
#include <vector>

inline constexpr COLORREF kBlackColor = RGB(0, 0, 0);
inline constexpr COLORREF kWhiteColor = RGB(255, 255, 255);

// The colors that a dot on the label can have.
class Palette {
public:
    Palette() = default;
    Palette(std::initializer_list<COLORREF> colors) : colors(colors) {}

    void Add(COLORREF color) { colors.push_back(color); }
    const std::vector<COLORREF>& GetColors() const { return colors; }

    // The levels may lie outside 0 to 255. White for an empty palette.
    COLORREF Nearest(int red, int green, int blue) const {
        COLORREF nearest = kWhiteColor;
        int least = INT_MAX;
        for (const COLORREF color : colors) {
            const int r = red - GetRValue(color), g = green - GetGValue(color), b = blue - GetBValue(color);
            if (const int distance = r * r + g * g + b * b; distance < least) {
                least = distance;
                nearest = color;
            }
        }
        return nearest;
    }

private:
    std::vector<COLORREF> colors;
};
