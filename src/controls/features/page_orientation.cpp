#include "controls/features/page_orientation.h"

#include "controls/base/schema_output.h"
#include "controls/features/standard_feature.h"
#include "core/printer/printer_model.h"
#include "core/printer/prtconfig.h"
#include "frame/prtui.h"
#include "printticket/values/driver_tools.h"
#include "printticket/xml/xml_reader.h"

using namespace standard_feature;
using Types::Orientation;

namespace {

constexpr int kFirst = static_cast<int>(Orientation::Portrait);
constexpr int kFirstReversed = static_cast<int>(Orientation::ReversePortrait);
constexpr int kLast = static_cast<int>(Orientation::ReverseLandscape);

bool IsOrientation(int value) {
    return value >= kFirst && value <= kLast;
}

}  // namespace

void PropertyControl_PageOrientation::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {kOrientation, kBaseQualifier, IDS_PROPERTY_ORIENTATION, IDS_PROPERTY_GROUP_PAGE_SETUP,
                             IDS_PROPERTY_ORIENTATION_DESCRIPTION, Types::NameScope::Page});
}

void PropertyControl_PageOrientation::Initialize_Derived() {
    const unsigned supported = GetModel()->GetSupportedPageOrientations();
    for (int value = kFirst; value <= kLast; ++value) {
        if (supported & 1U << (value - kFirst))
            AddListItem(value, DriverTools::GetOrientationNameFromId(Orientation{value}, false, GetLocale()));
    }
    const prtconfig* source = GetPrtUi() ? GetPrtUi()->GetPrtConfig() : nullptr;
    const bool reversed = source && source->HasPageFlag(prtconfig::kRotate180);
    SetSelectedOption(SourceDevmode(*this).dmOrientation + (reversed ? kFirstReversed - kFirst : 0));
}

void PropertyControl_PageOrientation::ValidateSettings_Derived() {
    if (IsOrientation(selectedOption))
        return;
    selectedOption = GetModel()->GetDefaultPageOrientation();
    ReportConflictResolved();
}

void PropertyControl_PageOrientation::ImportXml_Derived(XmlReader& reader) {
    const XmlString name = reader.GetFeatureOptionSelectionName(kOrientation);
    SetSelectedOption(name.IsEmpty() ? GetModel()->GetDefaultPageOrientation()
                                     : static_cast<int>(DriverTools::GetOrientationIdFromName(name, GetLocale())));
    ValidateSettings();
}

void PropertyControl_PageOrientation::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    ExportKeywordFeature(writer, capabilities, [&](const PtxListItem& item) {
        schema::OpenOption(writer, DriverTools::GetOrientationNameFromId(Orientation{item.value}, true, GetLocale()));
        if (capabilities)
            writer.AddDisplayName(DriverTools::OStringToXmlString(item.label));
        writer.CloseOption();
    });
}

int PropertyControl_PageOrientation::OrientationToDevmodeOrient(Orientation orientation) {
    switch (orientation) {
    case Orientation::Portrait:
    case Orientation::ReversePortrait:
        return DMORIENT_PORTRAIT;
    case Orientation::Landscape:
    case Orientation::ReverseLandscape:
        return DMORIENT_LANDSCAPE;
    default:
        return -1;
    }
}

void PropertyControl_PageOrientation::ConvertToDevmode_Derived(DevmodeWrapper* wrapper) {
    DEVMODEW* devMode = TargetDevmode(wrapper);
    if (!devMode)
        return;
    devMode->dmFields |= DM_ORIENTATION;
    devMode->dmOrientation = static_cast<short>(OrientationToDevmodeOrient(Orientation{selectedOption}));
    if (prtconfig* target = prtconfig::get_cfg(devMode); target && IsOrientation(selectedOption))
        target->SetPageFlag(prtconfig::kRotate180, selectedOption >= kFirstReversed);
}
