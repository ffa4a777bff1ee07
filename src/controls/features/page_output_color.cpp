#include "controls/features/page_output_color.h"

#include "controls/base/schema_output.h"
#include "controls/features/standard_feature.h"
#include "core/printer/printer_model.h"
#include "frame/common_ids.h"
#include "printticket/xml/xml_reader.h"

#include <algorithm>
#include <utility>

using namespace standard_feature;

namespace {

constexpr wchar_t kDepthKey[] = L"bitspp";
constexpr wchar_t kKeywordKey[] = L"pskname";
constexpr wchar_t kDeviceDepthProperty[] = L"DeviceBitsPerPixel";

constexpr int kMonochromeDepth = 1;
constexpr int kDriverDepth = 24;

// The first that the model has is its depth.
constexpr std::pair<int, int> kDepths[] = {{PrinterModel::kColor32Bit, 32},
                                           {PrinterModel::kColor24Bit, 24},
                                           {PrinterModel::kColor16Bit, 16},
                                           {PrinterModel::kAnyColor, 8}};

}  // namespace

void PropertyControl_PageOutputColor::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"OutputColor", kBaseQualifier, IDS_PROPERTY_COLOR, IDS_PROPERTY_GROUP_GRAPHICS,
                             IDS_PROPERTY_COLOR_DESCRIPTION, Types::NameScope::Page});
}

bool PropertyControl_PageOutputColor::SupportsColor() const {
    return GetModel() && GetModel()->ColorSupport(PrinterModel::kAnyColor);
}

int PropertyControl_PageOutputColor::GetDeviceBitsPerPixel() const {
    for (const auto& [support, depth] : kDepths) {
        if (GetModel()->ColorSupport(support))
            return depth;
    }
    return kMonochromeDepth;
}

void PropertyControl_PageOutputColor::AddMode(int value, int labelId, int bitsPerPixel, const wchar_t* keyword) {
    PropertyBag properties;
    properties.Set(kDepthKey, bitsPerPixel);
    properties.Set(kKeywordKey, keyword);
    AddListItem(value, LoadText(labelId), std::move(properties));
}

void PropertyControl_PageOutputColor::Initialize_Derived() {
    if (SupportsColor())
        AddMode(DMCOLOR_COLOR, IDS_COLOR, GetDeviceBitsPerPixel(), L"Color");
    AddMode(DMCOLOR_MONOCHROME, IDS_MONOCHROME, kMonochromeDepth, L"Monochrome");
    SetSelectedOption(SourceDevmode(*this).dmColor);
}

void PropertyControl_PageOutputColor::ValidateSettings_Derived() {
    if (selectedOption == DMCOLOR_MONOCHROME || (selectedOption == DMCOLOR_COLOR && SupportsColor()))
        return;
    SetSelectedOption(selectedOption == DMCOLOR_COLOR ? DMCOLOR_MONOCHROME : SourceDevmode(*this).dmColor);
    ReportConflictResolved();
}

void PropertyControl_PageOutputColor::ImportXml_Derived(XmlReader& reader) {
    const int depth = reader.GetScoredPropertyValueTagContent(kDeviceDepthProperty).GetAsInt();
    const auto found =
        std::ranges::find(items, depth, [](const PtxListItem& item) { return item.properties.GetInt(kDepthKey); });
    SetSelectedOption(found != items.end() ? found->value : SourceDevmode(*this).dmColor);
    if (found == items.end())
        ReportConflictResolved();
}

void PropertyControl_PageOutputColor::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    ExportKeywordFeature(writer, capabilities, [&](const PtxListItem& item) {
        schema::OpenOption(writer, item.properties.GetString(kKeywordKey));
        schema::WriteScoredProperty(writer, kDeviceDepthProperty, item.properties.GetInt(kDepthKey));
        schema::WriteScoredProperty(writer, L"DriverBitsPerPixel", kDriverDepth);
        writer.CloseOption();
    });
}

void PropertyControl_PageOutputColor::ConvertToDevmode_Derived(DevmodeWrapper* wrapper) {
    DEVMODEW* devMode = TargetDevmode(wrapper);
    if (!devMode)
        return;
    const int depth = SupportsColor() ? GetSelectedItem().properties.GetInt(kDepthKey) : kMonochromeDepth;
    devMode->dmBitsPerPel = depth;
    devMode->dmColor = depth > kMonochromeDepth ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    devMode->dmFields |= DM_COLOR | DM_BITSPERPEL;
}
