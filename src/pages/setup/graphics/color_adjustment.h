#pragma once

#include "frame/prtpage.h"
#include "ui/simple_controls.h"
#include "ui/slider.h"

#include <array>

// Brightness, contrast and color balance. Every change goes into the DEVMODE at once, for the page's preview to follow.
class ppDitherColor : public prtpage {
public:
    DECLARE_PAGE(ppDitherColor)

    static constexpr size_t kSliderCount = 5;

private:
    void Init() override;
    bool Command(WORD id, WORD code, long value) override;
    void CloseUpColorBalance();
    const char* HelpTopic() override { return "/base/Graphics_ColorAdjustment.html"; }

    std::array<UText, kSliderCount> values;
    std::array<USlider, kSliderCount> sliders;
};
