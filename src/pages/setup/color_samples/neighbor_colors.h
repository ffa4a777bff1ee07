#pragma once

#include "pages/setup/color_samples/command_line.h"

// A color with its place in CIELAB.
struct LabColor {
    static LabColor Of(COLORREF color);

    COLORREF color;
    double l;
    double a;
    double b;
};

// Lists the colors around a target, the most alike first.
class CONFIGBASE_API NeighborColorsGenerator {
public:
    // The options must outlive the generator.
    explicit NeighborColorsGenerator(const ColorSampleCommandLine* options) : options(options) {}
    virtual ~NeighborColorsGenerator() = default;

    // Replaces `colors`, and returns how many there are.
    virtual size_t Generate(std::vector<COLORREF>& colors) = 0;

protected:
    const ColorSampleCommandLine* options;
};

// Takes every combination of the steps in hue, saturation and luminance, even where two give the same color.
class CONFIGBASE_API NeighborColorsGenerator_HSL : public NeighborColorsGenerator {
public:
    using NeighborColorsGenerator::NeighborColorsGenerator;

    size_t Generate(std::vector<COLORREF>& colors) override;

    // Levels outside 0 to 100 are left out.
    static void StepLevels(int center, int step, int steps, std::vector<int>& levels);
    // Hues wrap around, and stop short of the opposite one.
    static void StepHues(int center, int step, int steps, std::vector<int>& hues);

private:
    size_t CollectCandidates(std::vector<LabColor>& candidates) const;
    static bool IsCloserToTarget(const LabColor& target, const LabColor& first, const LabColor& second);
};
