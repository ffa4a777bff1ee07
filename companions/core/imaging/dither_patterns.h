#pragma once

#include "core/printer/dither_settings.h"

#include <vector>

// A square tile of levels. A pixel that is brighter than the level at its place stays white.
struct ThresholdTile {
    int side;
    std::vector<std::uint8_t> levels;
};

// The share of a pixel's error that goes to one of its neighbors.
struct DiffusionTap {
    static constexpr int kReach = 2;
    static constexpr int kShareBits = 16;

    int dx;
    int dy;
    int share;
};

// The pixel at x, y takes its turn by (a * x + b * y) modulo c.
struct AlgebraicSequence {
    int a;
    int b;
    int c;
};

// Each takes a value beyond the last one as the last. A method without a pattern gets one middle level.
ThresholdTile MakeThresholdTile(const DitherSettings& settings);
std::vector<DiffusionTap> MakeDiffusionTaps(unsigned filter);
AlgebraicSequence FindAlgebraicSequence(unsigned index);
