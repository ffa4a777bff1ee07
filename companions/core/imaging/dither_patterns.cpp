/*
 * Builds the tables behind ordered, clustered, algebraic and error diffusion dithering. Each kind
 * of tile supplies only a function that gives a place in the tile its turn, and MakeTile converts
 * the turns into levels. High turns get high levels, so their places are the first to go black as
 * a tone darkens.
 */
#include "core/imaging/dither_patterns.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

// These must be powers of two, because DispersedTile builds a turn from the bits of x and y. A
// side of 6 would give turns past 35, more than MakeTile spreads. ClusteredTile has no such limit.
constexpr int kOrderedSides[] = {2, 4, 8};
constexpr int kHalftoneSides[] = {2, 4, 6, 8};

// clang-format off
constexpr AlgebraicSequence kSequences[] = {
    // Even grain
    {49, 37, 65}, {28, 21, 37}, {86, 65, 114}, {151, 114, 200}, {193, 146, 256},
    // Slanted lattices
    {2, 1, 5}, {3, 1, 8}, {3, 1, 10}, {5, 1, 13}, {4, 1, 17}, {8, 1, 21}, {7, 1, 25}, {12, 1, 29}, {13, 1, 34},
    // Lines
    {1, 1, 4}, {1, 1, 8}, {1, 7, 8}, {1, 2, 12}, {0, 1, 6}, {1, 0, 6},
};

// The pixel itself is in the middle of the first row. Indexed by DitherSettings::DiffusionFilter.
constexpr int kKernels[][DiffusionTap::kReach + 1][2 * DiffusionTap::kReach + 1] = {
    {{0, 0, 0, 7, 0}, {0, 3, 5, 1, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 7, 5}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}},
    {{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}},
    {{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 5, 3}, {2, 4, 5, 4, 2}, {0, 2, 3, 2, 0}},
};
// clang-format on
static_assert(std::size(kSequences) == DitherSettings::kMaxAlgebraicSequence + 1);

template <class T, size_t count>
const T& Pick(const T (&table)[count], size_t index) {
    // A negative value becomes huge when it is converted to size_t, so it picks the last entry
    // too.
    return table[std::min(index, count - 1)];
}

// Spreads the turns, 0 to turns - 1, evenly over the levels.
template <class TurnAt>
ThresholdTile MakeTile(int side, int turns, TurnAt turnAt) {
    // A level lies in the middle of its turn's share of the range: four turns give 31, 95, 159 and
    // 223. The level for x, y is at y * side + x.
    ThresholdTile tile{side, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            tile.levels.push_back(static_cast<std::uint8_t>((2 * turnAt(x, y) + 1) * UCHAR_MAX / (2 * turns)));
    }
    return tile;
}

// Bayer's matrix, which keeps successive dots as far apart as can be.
ThresholdTile DispersedTile(int side) {
    return MakeTile(side, side * side, [side](int x, int y) {
        int turn = 0;
        // The lowest bits of x and y end up highest in the turn, so direct neighbors get turns far
        // apart. A side of 2 gives the rows 0 2 and 3 1.
        for (int bit = 1; bit < side; bit <<= 1)
            turn = turn << 2 | ((x ^ y) & bit ? 2 : 0) | (y & bit ? 1 : 0);
        return turn;
    });
}

// One dot that spirals outward from the middle of the cell as the tone darkens.
ThresholdTile ClusteredTile(int side) {
    std::vector<int> cells(side * side);
    std::iota(cells.begin(), cells.end(), 0);
    // The farthest pixels sort first and get the lowest turns, so the middle blackens first. The
    // angle settles ties between equal distances.
    std::ranges::sort(cells, std::greater(), [side](int cell) {
        // Doubled offsets stay whole where an even side has no middle pixel: a side of 4 gives -3,
        // -1, 1 and 3.
        const int dx = 2 * (cell % side) + 1 - side, dy = 2 * (cell / side) + 1 - side;
        return std::pair(dx * dx + dy * dy, std::atan2(dy, dx));
    });
    return MakeTile(side, side * side,
                    [&](int x, int y) { return std::ranges::find(cells, y * side + x) - cells.begin(); });
}

ThresholdTile AlgebraicTile(const AlgebraicSequence& sequence) {
    // The turns repeat after c pixels in both directions, so a tile of c x c holds the whole
    // pattern.
    return MakeTile(sequence.c, sequence.c,
                    [&](int x, int y) { return (sequence.a * x + sequence.b * y) % sequence.c; });
}

}  // namespace

ThresholdTile MakeThresholdTile(const DitherSettings& settings) {
    switch (settings.method) {
    case DitherSettings::kOrdered:
        return DispersedTile(Pick(kOrderedSides, settings.orderedPattern));
    case DitherSettings::kHalftone:
        return ClusteredTile(Pick(kHalftoneSides, settings.halftonePattern));
    case DitherSettings::kAlgebraic:
        return AlgebraicTile(FindAlgebraicSequence(settings.algebraicSequence));
    default:
        // With a side of 1 the only turn is 0, which gives the level 127.
        return DispersedTile(1);
    }
}

std::vector<DiffusionTap> MakeDiffusionTaps(unsigned filter) {
    const auto& kernel = Pick(kKernels, filter);
    int total = 0;
    for (const auto& row : kernel)
        total += std::accumulate(std::begin(row), std::end(row), 0);

    std::vector<DiffusionTap> taps;
    for (int dy = 0; dy <= DiffusionTap::kReach; ++dy) {
        for (int dx = -DiffusionTap::kReach; dx <= DiffusionTap::kReach; ++dx) {
            // A share is a fraction of 65536, rounded down so that the shares never add up to more
            // than the error: 7 of 16 becomes 28672.
            if (const int weight = kernel[dy][dx + DiffusionTap::kReach])
                taps.push_back({dx, dy, (weight << DiffusionTap::kShareBits) / total});
        }
    }
    return taps;
}

AlgebraicSequence FindAlgebraicSequence(unsigned index) {
    return Pick(kSequences, index);
}
