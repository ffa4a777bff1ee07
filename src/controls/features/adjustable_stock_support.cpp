#include "controls/features/adjustable_stock_support.h"

#include "controls/features/standard_feature.h"
#include "core/printer/printer_model.h"

using namespace standard_feature;

void PropertyControl_AdjustableStockSupport::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"AdjustableStockSupport", kCommonQualifier, IDS_PROPERTY_ADJUSTABLE_STOCK,
                             IDS_PROPERTY_GROUP_PAGE_SETUP});
}

void PropertyControl_AdjustableStockSupport::ExportXml_Derived(XmlWriter& writer, XmlDocument* document,
                                                               bool capabilities) {
    const OString support = GetModel()->SupportsAdjustableStockWidth() ? L"Width" : L"None";
    SetText(support);
    SetDefaultValue(support);
    SetIsVisible(false);
    PrintPropertyControl_TextBox::ExportXml_Derived(writer, document, capabilities);
}
