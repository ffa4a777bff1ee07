#include "controls/features/effects.h"

#include "controls/features/standard_feature.h"
#include "core/printer/printer_model.h"

#include <iterator>

using namespace standard_feature;

namespace {

// By method.
constexpr int kDitheringLabels[] = {IDS_DITHER_NONE,      IDS_DITHER_ORDERED,         IDS_DITHER_HALFTONE,
                                    IDS_DITHER_ALGEBRAIC, IDS_DITHER_ERROR_DIFFUSION, IDS_DITHER_DEVICE};

}  // namespace

void PageFlagControl::Initialize_Derived() {
    SetIsChecked(GetConfig() && GetConfig()->HasPageFlag(flag));
    SetIsEnabled(IsSupported());
}

void PageFlagControl::ConvertToDevmode_Derived(DevmodeWrapper* wrapper) {
    if (prtconfig* target = prtconfig::get_cfg(TargetDevmode(wrapper)))
        target->SetPageFlag(flag, GetIsChecked());
}

void PropertyControl_MirrorEffect::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"MirrorEffect", kCommonQualifier, IDS_PROPERTY_MIRROR, IDS_PROPERTY_GROUP_PAGE_SETUP,
                             IDS_PROPERTY_MIRROR_DESCRIPTION});
}

bool PropertyControl_MirrorEffect::IsSupported() const {
    return GetModel()->CanMirror();
}

void PropertyControl_NegativeEffect::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"NegativeEffect", kCommonQualifier, IDS_PROPERTY_NEGATIVE, IDS_PROPERTY_GROUP_PAGE_SETUP,
                             IDS_PROPERTY_NEGATIVE_DESCRIPTION});
}

bool PropertyControl_NegativeEffect::IsSupported() const {
    return GetModel()->CanNegative();
}

void PropertyControl_Dithering::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"Dithering", kCommonQualifier, IDS_PROPERTY_DITHERING, IDS_PROPERTY_GROUP_GRAPHICS,
                             IDS_PROPERTY_DITHERING_DESCRIPTION});
}

int PropertyControl_Dithering::GetConfiguredMethod() const {
    return GetConfig() ? static_cast<short>(GetConfig()->dither.method) : 0;
}

void PropertyControl_Dithering::Initialize_Derived() {
    DitherCapabilities offered;
    GetModel()->GetDitherCapabilities(offered);
    SetSelectedOption(GetConfiguredMethod());
    for (int method = 0; method < std::ssize(kDitheringLabels); ++method) {
        if (offered.Offers(method))
            AddListItem(method, LoadText(kDitheringLabels[method]));
    }
}

void PropertyControl_Dithering::ValidateSettings_Derived() {
    if (selectedOption >= DitherSettings::kNone && selectedOption <= DitherSettings::kDevice)
        return;
    SetSelectedOption(GetConfiguredMethod());
    ReportConflictResolved();
}

void PropertyControl_Dithering::ConvertToDevmode_Derived(DevmodeWrapper* wrapper) {
    DEVMODEW* devMode = TargetDevmode(wrapper);
    if (!devMode)
        return;
    devMode->dmFields |= DM_DITHERTYPE;
    devMode->dmDitherType = selectedOption;
    if (prtconfig* target = prtconfig::get_cfg(devMode))
        target->dither.method = static_cast<std::uint16_t>(selectedOption);
}
