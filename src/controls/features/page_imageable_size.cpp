#include "controls/features/page_imageable_size.h"

#include "controls/base/schema_output.h"
#include "controls/features/standard_feature.h"
#include "core/media/stock_metrics.h"
#include "core/printer/devmode.h"
#include "printticket/values/devmode_wrapper.h"

#include <algorithm>

using namespace standard_feature;

namespace {
// Both the keys of the state and the names of the properties.
constexpr wchar_t kMediaWidth[] = L"ImageableSizeWidth";
constexpr wchar_t kMediaHeight[] = L"ImageableSizeHeight";
constexpr wchar_t kOriginX[] = L"OriginWidth";
constexpr wchar_t kOriginY[] = L"OriginHeight";
constexpr wchar_t kExtentWidth[] = L"ExtentWidth";
constexpr wchar_t kExtentHeight[] = L"ExtentHeight";
}  // namespace

void PropertyControl_PageImageableSize::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration,
             {"ImageableSize", kBaseQualifier, 0, IDS_PROPERTY_GROUP_PAGE_SETUP, 0, Types::NameScope::Page});
}

std::unique_ptr<DevmodeWrapper> PropertyControl_PageImageableSize::CreateDevmodeStub() {
    DevMode defaults(*GetConfigDependencies());
    defaults.CreateDefault(GetModel());
    auto stub = std::make_unique<DevmodeWrapper>(defaults.GetDevMode());
    for (const char* name : {kResolution, kMediaSize, kOrientation}) {
        if (PrintPropertyControl* control = GetPropertyControl(name))
            control->ConvertToDevmode_Derived(stub.get());
    }
    return stub;
}

void PropertyControl_PageImageableSize::CalculateImageableSizes() {
    const auto stub = CreateDevmodeStub();
    if (!stub->GetDevmode())
        return;
    StockMetrics metrics;
    metrics.Initialize(GetModel(), *GetConfigDependencies(), stub->GetDevmode());
    metrics.CalculateMetrics();
    const OSize printable = metrics.GetPrintableSize_Microns();
    media = metrics.GetPhysicalSize_Microns();
    origin = metrics.GetPrintingOffset_Microns();
    extent = {std::min(printable.cx, media.cx), std::min(printable.cy, media.cy)};
}

PropertyBag PropertyControl_PageImageableSize::Serialize_Derived() const {
    PropertyBag state;
    state.Set(L"__pt_type", "__property");
    state.Set<int>(kMediaWidth, media.cx);
    state.Set<int>(kMediaHeight, media.cy);
    state.Set<int>(kOriginX, origin.x);
    state.Set<int>(kOriginY, origin.y);
    state.Set<int>(kExtentWidth, extent.cx);
    state.Set<int>(kExtentHeight, extent.cy);
    return state;
}

void PropertyControl_PageImageableSize::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    if (!capabilities)
        return;
    CalculateImageableSizes();
    const PropertyBag sizes = Serialize_Derived();

    writer.AddProperty(GetName(), GetNameScope());
    ExportXml_StandardProperties(writer);
    for (const wchar_t* name : {kMediaWidth, kMediaHeight})
        schema::WriteProperty(writer, name, sizes.GetInt(name));
    writer.AddProperty(L"ImageableArea");
    for (const wchar_t* name : {kOriginX, kOriginY, kExtentWidth, kExtentHeight})
        schema::WriteProperty(writer, name, sizes.GetInt(name));
    writer.CloseProperty();
    writer.CloseProperty();
}
