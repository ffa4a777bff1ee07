#pragma once

#include <cstdint>

// How graphics become dots. Part of the DEVMODE, so the layout is a stored format.
struct DitherSettings {
    enum Method : std::uint16_t { kNone, kOrdered, kHalftone, kAlgebraic, kErrorDiffusion, kDevice };
    enum OrderedPattern : std::uint16_t { kOrdered2x2, kOrdered4x4, kOrdered8x8 };
    enum HalftonePattern : std::uint16_t { kHalftone2x2, kHalftone4x4, kHalftone6x6, kHalftone8x8 };
    enum DiffusionFilter : std::uint16_t { kFloydSteinberg, kJarvis, kStucki, kBurkes, kSierra };
    enum Option : std::uint16_t {
        kSharpen = 0x01,
        kCompensateDotGain = 0x02,
        kNegativeImage = 0x04,
        kBlackPanel = 0x20,
    };
    static constexpr int kMaxAdjustment = 100;
    static constexpr int kMaxAlgebraicSequence = 19;

    std::uint16_t method = kHalftone;
    std::int16_t brightness = 0;
    std::int16_t contrast = 0;
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;
    std::uint16_t orderedPattern = kOrdered4x4;
    std::uint16_t halftonePattern = kHalftone6x6;
    std::uint16_t diffusionFilter = kFloydSteinberg;
    std::uint16_t algebraicSequence = 0;
    std::uint16_t options = 0;
    std::uint16_t reserved = 0;

    bool Has(Option option) const { return (options & option) != 0; }
    void Set(Option option, bool on) { options = on ? options | option : options & ~option; }
    bool operator==(const DitherSettings&) const = default;
};
static_assert(sizeof(DitherSettings) == 24);

// The methods that a model offers.
struct DitherCapabilities {
    bool device = false;
    bool ordered = false;
    bool algebraic = false;
    bool errorDiffusion = false;
    bool none = false;
    bool halftone = false;
    bool deviceHasSetup = false;
    std::uint32_t defaultMethod = DitherSettings::kNone;

    bool Offers(int method) const {
        const bool byMethod[] = {none, ordered, halftone, algebraic, errorDiffusion, device};
        return method >= DitherSettings::kNone && method <= DitherSettings::kDevice && byMethod[method];
    }
};
static_assert(sizeof(DitherCapabilities) == 12);
