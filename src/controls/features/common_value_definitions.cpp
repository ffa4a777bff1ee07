#include "controls/features/common_value_definitions.h"

#include "controls/base/control_factory.h"
#include "controls/base/schema_output.h"
#include "controls/features/standard_feature.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_reader.h"

#include <optional>

using namespace standard_feature;
using namespace Corvane::PrintTicketLib;

namespace {

// In the unit that goes with the control's common name, or else in percent.
std::optional<XmlString> FormatCommonValue(PrintPropertyControl& control) {
    for (const auto unit : {CommonValueTypeFromName(control.GetCommonName()), Types::CommonValueType::Percent}) {
        if (XmlString value; control.GetNormalizedValue(value, unit))
            return value + L" " + CommonValueTypeToSuffix(unit);
    }
    return std::nullopt;
}

// Calls `visit` with each ScoredProperty below the element and the control that answers to its name.
template <class Visitor>
void VisitValues(const XmlNode& element, const PrintPropertyControlFactory& factory, Visitor visit) {
    for (XmlNode* child : element.GetChildNodes()) {
        if (!child->Is(Types::ElementType::ScoredProperty))
            VisitValues(*child, factory, visit);
        else if (PrintPropertyControl* control = factory.GetProperty(child->GetAttributeValue(kNameAttribute), {},
                                                                     PrintPropertyControlFactory::kCommonNameOrAlias))
            visit(child, *control);
    }
}

void ImportValue(XmlNode* scoredProperty, PrintPropertyControl& control) {
    XmlString value = XmlReader(scoredProperty).GetScoredPropertyValueTagContent();
    const Types::CommonValueType unit = CommonValueTypeFromOptionName(value);

    // A common value is truncated, so setting the one a control already has would move its exact value.
    if (XmlString current; control.GetNormalizedValue(current, unit) && current.View() == value.View())
        return;
    control.SetNormalizedValue(value, unit);
}

}  // namespace

void PropertyControl_CommonValueDefinitions::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration,
             {"CommonValueDefinitions", kBaseQualifier, IDS_PROPERTY_COMMON_VALUES, IDS_PROPERTY_GROUP_PAGE_SETUP});
    // After the controls have read their own elements.
    configuration.delayLoadIndex = 0;
}

void PropertyControl_CommonValueDefinitions::ExportCargo(XmlWriter& writer, bool capabilities) {
    if (capabilities || !GetFactory())
        return;
    for (PrintPropertyControl* control : GetFactory()->GetPropertyList()) {
        if (!control->HasCommonName())
            continue;
        if (const auto value = FormatCommonValue(*control))
            schema::WriteScoredProperty(writer, control->GetCommonName(), *value, GetNamespace());
    }
}

void PropertyControl_CommonValueDefinitions::ImportXml_Derived(XmlReader& reader) {
    if (reader.IsValid() && GetFactory())
        VisitValues(*reader.GetWorkingNode(), *GetFactory(), ImportValue);
}

std::vector<PrintPropertyControl*> PropertyControl_CommonValueDefinitions::FindReceivers(const XmlNode& element) const {
    std::vector<PrintPropertyControl*> receivers;
    if (GetFactory())
        VisitValues(element, *GetFactory(),
                    [&](XmlNode*, PrintPropertyControl& control) { receivers.push_back(&control); });
    return receivers;
}
