/*
 * Ties five sliders and three check boxes to the dither settings in config. Two tables pair the
 * control ids with the fields and the option flags, and both Init, which loads the controls, and
 * Command, which stores a change at once, walk them. When the DEVMODE is set to monochrome, Init
 * also hides the color balance and closes the gap it leaves.
 */
#include "pages/setup/graphics/color_adjustment.h"

#include "pages/setup/graphics/graphics_ids.h"

namespace {

constexpr int kSliderStep = 10;

struct Adjustment {
    int sliderId;
    int valueId;
    // A pointer to member lets one loop load and store different fields.
    std::int16_t DitherSettings::*field;
};

// The row's index is also that of its slider and its value text. A row left out would still
// compile, with ids of 0 and a null field.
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
        // The value text is bound first, so that the slider is linked to a control that is already
        // attached.
        sliders[i].LinkControl(&values[i]);
        sliders[i].SetRange(-DitherSettings::kMaxAdjustment, DitherSettings::kMaxAdjustment);
        sliders[i].SetStep(kSliderStep);
        sliders[i].SetValue(config->dither.*kAdjustments[i].field);
    }
    for (const auto& [id, option] : kOptionBoxes)
        BM_SetCheck(id, config->dither.Has(option));
    if (devMode.GetColor() == DMCOLOR_MONOCHROME)
        CloseUpColorBalance();
}

// A monochrome printer has no color to balance: the group goes, and the check boxes, the buttons and the dialog's
// bottom move up by its height and the gap below it.
void ppDitherColor::CloseUpColorBalance() {
    for (const int id :
         {IDC_ADJUST_BALANCE_GROUP, IDC_ADJUST_RED_LABEL, IDC_ADJUST_RED, IDC_ADJUST_RED_VALUE, IDC_ADJUST_GREEN_LABEL,
          IDC_ADJUST_GREEN, IDC_ADJUST_GREEN_VALUE, IDC_ADJUST_BLUE_LABEL, IDC_ADJUST_BLUE, IDC_ADJUST_BLUE_VALUE})
        ShowWindow(GetItem(id), SW_HIDE);
    // Measured before the loop, which moves the sharpen box first. With the group's top at 100 and
    // the box's at 190, everything below moves up by 90.
    const long distance = WM_GetBounds(IDC_ADJUST_SHARPEN).top - WM_GetBounds(IDC_ADJUST_BALANCE_GROUP).top;
    for (const int id : {IDC_ADJUST_SHARPEN, IDC_ADJUST_DOT_GAIN, IDC_ADJUST_NEGATIVE, IDOK, IDCANCEL, IDHELP}) {
        ORect bounds = WM_GetBounds(id);
        bounds.OffsetRect(0, -distance);
        WM_SetBounds(id, bounds);
    }
    RECT window{};
    GetWindowRect(GetDialog(), &window);
    // GetWindowRect and SetWindowPos both count the frame and the title bar, so the height can be
    // reduced directly. SWP_NOMOVE makes the two zeros for the position count for nothing.
    SetWindowPos(GetDialog(), nullptr, 0, 0, window.right - window.left, window.bottom - window.top - distance,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ppDitherColor::Command(WORD id, WORD code, long value) {
    for (const Adjustment& adjustment : kAdjustments) {
        // The id alone identifies a slider's command, whatever its code, and value brings the new
        // setting.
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
