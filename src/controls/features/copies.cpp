#include "controls/features/copies.h"

#include "controls/features/standard_feature.h"
#include "core/printer/printer_model.h"
#include "printticket/xml/xml_writer.h"

#include <algorithm>
#include <utility>

using namespace standard_feature;

namespace {
constexpr int kOneCopy = 1;
constexpr wchar_t kValueKey[] = L"__currentvalue";
}  // namespace

void PropertyControl_CopiesAllDocuments::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration, {"CopiesAllDocuments", kBaseQualifier, IDS_PROPERTY_COPIES, IDS_PROPERTY_GROUP_PAGE_SETUP,
                             IDS_PROPERTY_COPIES_DESCRIPTION, Types::NameScope::Job});
}

void PropertyControl_CopiesAllDocuments::Initialize_Derived() {
    SetMinimumValue(kOneCopy);
    SetMaximumValue(GetModel()->GetMaxCopies());
    SetDefaultValue(kOneCopy);
    const DEVMODEW source = SourceDevmode(*this);
    SetCurrentValue(source.dmFields & DM_COPIES ? source.dmCopies : kOneCopy);
}

PropertyBag PropertyControl_CopiesAllDocuments::Serialize_Derived() const {
    PropertyBag state;
    state.Set(L"__pt_type", "__parameterdef");
    state.Set(L"__datatype", static_cast<int>(Types::ValueDataType::Integer));
    state.Set(L"__defaultvalue", kOneCopy);
    state.Set(kValueKey, GetCurrentValue());
    state.Set(L"__minvalue", kOneCopy);
    state.Set(L"__maxvalue", GetMaximumValue());
    state.Set(L"__multiple", kOneCopy);
    state.Set(L"__unittype", static_cast<int>(Types::UnitType::Copies));
    state.Set(L"__mandatory", static_cast<int>(Types::MandatoryType::Unconditional));
    return state;
}

void PropertyControl_CopiesAllDocuments::Deserialize_Derived(const PropertyBag& state) {
    SetCurrentValue(state.GetInt(kValueKey));
}

void PropertyControl_CopiesAllDocuments::ValidateSettings_Derived() {
    const int allowed = std::min(std::max(currentValue, kOneCopy), GetModel()->GetMaxCopies());
    if (std::exchange(currentValue, allowed) != allowed)
        ReportConflictResolved();
}

void PropertyControl_CopiesAllDocuments::ImportXml_Derived(XmlReader& reader) {
    SetCurrentValue(ReadParameterValue(reader).GetAsInt());
}

void PropertyControl_CopiesAllDocuments::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    if (capabilities) {
        writer.AddParameterDef(GetName(), GetNameScope());
        writer.AddProperty_ValueDataType(Types::ValueDataType::Integer);
        ExportXml_StandardProperties(writer);
        ExportLimits(writer);
        writer.AddProperty_UnitType(Types::UnitType::Copies);
        writer.AddProperty_Mandatory(Types::MandatoryType::Unconditional);
        writer.CloseParameterDef();
    } else {
        writer.AddParameterInit(GetName(), GetNameScope());
        writer.AddValue(GetCurrentValue());
        writer.CloseParameterInit();
    }
}

void PropertyControl_CopiesAllDocuments::ConvertToDevmode_Derived(DevmodeWrapper* wrapper) {
    if (DEVMODEW* devMode = TargetDevmode(wrapper)) {
        devMode->dmCopies = Saturate(GetCurrentValue());
        devMode->dmFields |= DM_COPIES;
    }
}
