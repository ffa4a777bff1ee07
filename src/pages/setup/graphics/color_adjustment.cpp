#include "pages/setup/graphics/color_adjustment.h"

#include "pages/setup/graphics/graphics_ids.h"

namespace {

constexpr int kSliderStep = 10;

struct Adjustment {
    int sliderId;
    int valueId;
    std::int16_t DitherSettings::*field;
};

constexpr Adjustment kAdjustments[ppDitherColor::kSliderCount] = {
    {IDC_ADJUST_BRIGHTNESS, IDC_ADJUST_BRIGHTNESS_VALUE, &DitherSettings::brightness},
    {IDC_ADJUST_CONTRAST, IDC_ADJUST_CONTRAST_VALUE, &DitherSettings::contrast},
    {IDC_ADJUST_RED, IDC_ADJUST_RED_VALUE, &DitherSettings::red},
    {IDC_ADJUST_GREEN, IDC_ADJUST_GREEN_VALUE, &DitherSettings::green},
    {IDC_ADJUST_BLUE, IDC_ADJUST_BLUE_VALUE, &DitherSettings::blue},
};

constexpr std::pair<int, DitherSettings::Option> kOptionBoxes[] = {
    {IDC_ADJUST_SHARPEN, DitherSettings::kSharpen},
    {IDC_ADJUST_DOT_GAIN, DitherSettings::kCompensateDotGain},
    {IDC_ADJUST_NEGATIVE, DitherSettings::kNegativeImage},
};

}  // namespace

void ppDitherColor::Init() {
    prtpage::Init();
    if (!config)
        return;
    for (size_t i = 0; i < kSliderCount; ++i) {
        values[i].Bind(this, kAdjustments[i].valueId);
        sliders[i].Bind(this, kAdjustments[i].sliderId);
        sliders[i].LinkControl(&values[i]);
        sliders[i].SetRange(-DitherSettings::kMaxAdjustment, DitherSettings::kMaxAdjustment);
        sliders[i].SetStep(kSliderStep);
        sliders[i].SetValue(config->dither.*kAdjustments[i].field);
    }
    for (const auto& [id, option] : kOptionBoxes)
        BM_SetCheck(id, config->dither.Has(option));
}

bool ppDitherColor::Command(WORD id, WORD code, long value) {
    for (const Adjustment& adjustment : kAdjustments) {
        if (id == adjustment.sliderId) {
            config->dither.*adjustment.field = static_cast<std::int16_t>(value);
            return kRefresh;
        }
    }
    for (const auto& [boxId, option] : kOptionBoxes) {
        if (id == boxId && code == BN_CLICKED) {
            config->dither.Set(option, BM_GetCheck(id));
            return kRefresh;
        }
    }
    return kNoRefresh;
}
