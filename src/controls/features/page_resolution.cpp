#include "controls/features/page_resolution.h"

#include "controls/base/schema_output.h"
#include "controls/features/page_media_size.h"
#include "controls/features/standard_feature.h"
#include "core/base/containers.h"
#include "core/printer/printer_model.h"
#include "printticket/values/driver_tools.h"
#include "printticket/xml/xml_reader.h"

#include <algorithm>

using namespace standard_feature;

namespace {

constexpr wchar_t kKeywordKey[] = L"optionstr";
constexpr wchar_t kXKey[] = L"xres";
constexpr wchar_t kYKey[] = L"yres";
constexpr wchar_t kDefaultKey[] = L"default";

constexpr wchar_t kXProperty[] = L"ResolutionX";
constexpr wchar_t kYProperty[] = L"ResolutionY";

int OptionValue(int x, int y) {
    return static_cast<int>(MAKELONG(x, y));
}

}  // namespace

void PropertyControl_PageResolution::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {kResolution, kBaseQualifier, IDS_PROPERTY_RESOLUTION, IDS_PROPERTY_GROUP_GRAPHICS,
                             IDS_PROPERTY_RESOLUTION_DESCRIPTION, Types::NameScope::Page});
}

void PropertyControl_PageResolution::Initialize_Derived() {
    if (!AddStockResolution()) {
        OTypedArray<int> pairs;
        const int count = GetModel()->GetResolutions(pairs);
        for (int index = 0; index < count; ++index) {
            const int x = pairs[2 * index];
            const int y = pairs[2 * index + 1];
            AddResolution(x, y, x == GetModel()->GetXResolution() && y == GetModel()->GetYResolution());
        }
    }

    const DEVMODEW source = SourceDevmode(*this);
    const int x = source.dmPrintQuality;
    const int requested = OptionValue(x, source.dmFields & DM_YRESOLUTION ? source.dmYResolution : x);
    if ((source.dmFields & DM_PRINTQUALITY) && HasOption(requested))
        selectedOption = requested;
}

bool PropertyControl_PageResolution::AddStockResolution() {
    auto* media = dynamic_cast<PrintPropertyControl_DropList*>(GetPropertyControl(kMediaSize));
    if (!media || !GetModel()->GetStockDefinesResolution())
        return false;
    const PropertyBag& stock = media->GetSelectedItem().properties;
    const int x = stock.GetInt(PropertyControl_PageMediaSize::kXResolutionKey);
    const int y = stock.GetInt(PropertyControl_PageMediaSize::kYResolutionKey);
    if (x <= 0 || y <= 0 || (x == GetModel()->GetXResolution() && y == GetModel()->GetYResolution()))
        return false;
    AddResolution(x, y, true);
    return true;
}

void PropertyControl_PageResolution::AddResolution(int x, int y, bool isDefault) {
    PropertyBag properties;
    properties.Set(kKeywordKey, XmlString(x) + L"x" + XmlString(y));
    properties.Set(kXKey, x);
    properties.Set(kYKey, y);
    properties.Set(kDefaultKey, isDefault);
    AddListItem(OptionValue(x, y), XmlString(x) + L" x " + XmlString(y) + L" dots per inch", std::move(properties));
    if (isDefault)
        SetSelectedOption(OptionValue(x, y));
}

void PropertyControl_PageResolution::GetSelectedResolution(int& x, int& y) {
    const PropertyBag& properties = GetSelectedItem().properties;
    x = properties.GetInt(kXKey);
    y = properties.GetInt(kYKey);
}

void PropertyControl_PageResolution::ImportXml_Derived(XmlReader& reader) {
    const int requested = OptionValue(reader.GetScoredPropertyValueTagContent(kXProperty).GetAsInt(),
                                      reader.GetScoredPropertyValueTagContent(kYProperty).GetAsInt());
    if (HasOption(requested)) {
        SetSelectedOption(requested);
        return;
    }
    ReportConflictResolved();
    const auto preset =
        std::ranges::find_if(items, [](const PtxListItem& item) { return item.properties.GetBool(kDefaultKey); });
    if (preset != items.end())
        SetSelectedOption(preset->value);
    else
        SetSelectedOptionByIndex(0);
}

void PropertyControl_PageResolution::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    writer.AddFeature(GetName(), GetNameScope());
    if (capabilities)
        ExportXml_StandardProperties(writer);
    for (const PtxListItem& item : items) {
        if (!IsExported(item, capabilities))
            continue;
        schema::OpenOption(writer, item.properties.GetString(kKeywordKey), GetNamespace());
        schema::WriteScoredProperty(writer, kXProperty, item.properties.GetInt(kXKey));
        schema::WriteScoredProperty(writer, kYProperty, item.properties.GetInt(kYKey));
        if (capabilities)
            writer.AddDisplayName(DriverTools::OStringToXmlString(item.label));
        writer.CloseOption();
    }
    writer.CloseFeature();
}

void PropertyControl_PageResolution::ConvertToDevmode_Derived(DevmodeWrapper* wrapper) {
    DEVMODEW* devMode = TargetDevmode(wrapper);
    if (!devMode)
        return;
    int x = 0;
    int y = 0;
    GetSelectedResolution(x, y);
    devMode->dmPrintQuality = Saturate(x);
    devMode->dmYResolution = Saturate(y);
    devMode->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
}
