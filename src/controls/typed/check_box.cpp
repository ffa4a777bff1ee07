#include "controls/typed/check_box.h"

#include "controls/base/control_ids.h"
#include "controls/base/schema_output.h"
#include "frame/common_ids.h"
#include "printticket/values/driver_tools.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_reader.h"

namespace {

constexpr wchar_t kValueKey[] = L"__currentvalue";

const wchar_t* OptionName(bool on) {
    return on ? L"OptYes" : L"OptNo";
}

int LabelId(int displayStyle, bool on) {
    switch (displayStyle) {
    case PrintPropertyControl_CheckBox::kOnOff:
        return on ? IDS_OPTION_ON : IDS_OPTION_OFF;
    case PrintPropertyControl_CheckBox::kFlag:
        return on ? IDS_FLAG_SET : IDS_FLAG_CLEAR;
    default:
        return on ? IDS_YES : IDS_NO;
    }
}

}  // namespace

PrintPropertyControl_CheckBox::PrintPropertyControl_CheckBox()
    : PrintPropertyControl(kControlType, Types::ControlDisplayHint::CheckBox) {}

void PrintPropertyControl_CheckBox::Initialize_Control() {
    checked = defaultValue = false;
    displayStyle = kYesNo;
}

PropertyBag PrintPropertyControl_CheckBox::Serialize_Control() const {
    PropertyBag state;
    state.Set(kValueKey, checked);
    return state;
}

void PrintPropertyControl_CheckBox::Deserialize_Control(const PropertyBag& state) {
    checked = state.GetBool(kValueKey);
}

XmlString PrintPropertyControl_CheckBox::GetReport() {
    return GetName() + L": " + (checked ? L" True" : L" False");
}

void PrintPropertyControl_CheckBox::ImportXml_Derived(XmlReader& reader) {
    bool isString = false;
    const XmlString answer =
        Corvane::PrintTicketLib::ParseOptionName(reader.GetFeatureOptionSelectionName(GetName()), isString);
    const bool yes = answer.IsEqualTo_NoCase(L"yes");
    const bool answered = yes || answer.IsEqualTo_NoCase(L"no");
    checked = answered ? yes : defaultValue;
    FinishImport(answered);
}

XmlString PrintPropertyControl_CheckBox::GetOptionLabel(bool on) const {
    if (!GetLocale())
        return on ? L"Yes" : L"No";
    return DriverTools::OStringToXmlString(LoadText(LabelId(displayStyle, on)));
}

void PrintPropertyControl_CheckBox::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    OpenFeature(writer);
    if (capabilities) {
        writer.AddSelectionTypeProperty();
        ExportXml_StandardProperties(writer);
        for (const bool on : {true, false}) {
            schema::OpenOption(writer, OptionName(on), GetNamespace(), Types::ConstraintType::None);
            schema::DescribeOption(writer, GetOptionLabel(on), on ? 1 : 0, GetNamespace());
            writer.CloseOption();
        }
    } else {
        schema::OpenOption(writer, OptionName(checked), GetNamespace());
        writer.CloseOption();
    }
    writer.CloseFeature();
}
