#include "controls/features/offsets.h"

#include "controls/features/page_media_size.h"
#include "controls/features/standard_feature.h"
#include "core/media/stock.h"
#include "core/printer/printer_model.h"
#include "core/registry/printer_registry.h"

using namespace standard_feature;

void OffsetControl::Commit() {
    GetRegistry()->SetLong(setting, static_cast<long>(GetCurrentValue()));
    GetModel()->FlushDataCache();
}

void OffsetControl::LoadOffset(long defaultOffset, long limit) {
    SetMaximumValue(limit);
    SetMinimumValue(-limit);
    SetCurrentValue(GetRegistry()->GetLong(setting, defaultOffset));
    SetDefaultValue(defaultOffset);
}

OSize OffsetControl::GetSelectedStockSize() {
    const auto* media = dynamic_cast<PropertyControl_PageMediaSize*>(GetPropertyControl(kMediaSize));
    if (!media)
        return {};
    Stock stock;
    media->GetCurrentlySelectedStock(stock, true);
    return stock.GetPhysicalSize();
}

void PropertyControl_HorizontalOffset::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"HorizontalOffset", kCommonQualifier, IDS_PROPERTY_HORIZONTAL_OFFSET,
                             IDS_PROPERTY_GROUP_POSITION, IDS_PROPERTY_HORIZONTAL_OFFSET_DESCRIPTION});
}

void PropertyControl_HorizontalOffset::Initialize_Derived() {
    LoadOffset(GetModel()->GetDefaultHorizontalOffset().Microns(), GetSelectedStockSize().cx);
}

void PropertyControl_VerticalOffset::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"VerticalOffset", kCommonQualifier, IDS_PROPERTY_VERTICAL_OFFSET,
                             IDS_PROPERTY_GROUP_POSITION, IDS_PROPERTY_VERTICAL_OFFSET_DESCRIPTION});
}

void PropertyControl_VerticalOffset::Initialize_Derived() {
    LoadOffset(GetModel()->GetDefaultVerticalOffset().Microns(), GetSelectedStockSize().cy);
}
