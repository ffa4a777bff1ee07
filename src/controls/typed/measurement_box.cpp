#include "controls/typed/measurement_box.h"

#include "controls/base/schema_output.h"
#include "core/printer/printer_model.h"
#include "frame/prtlocale.h"

namespace {

using Range = Corvane::PrintTicketLib::PrintTicketRange_Base<double>;

constexpr int kShortestText = 1;
constexpr int kLongestText = 255;

Types::MeasurementType DisplayUnit(int units) {
    switch (units) {
    case kUnitsInches:
        return Types::MeasurementType::Inches;
    case kUnitsCentimetres:
        return Types::MeasurementType::Centimeters;
    default:
        return Types::MeasurementType::Millimeters;
    }
}

}  // namespace

PrintPropertyControl_MeasurementBox::PrintPropertyControl_MeasurementBox()
    : PrintPropertyControl(kControlType, Types::ControlDisplayHint::MeasurementBox) {}

void PrintPropertyControl_MeasurementBox::SetDefaultMeasurementType(int units) {
    SetDisplayMeasurementType(DisplayUnit(units));
}

void PrintPropertyControl_MeasurementBox::Initialize_Control() {
    if (GetLocale())
        SetDefaultMeasurementType(GetLocale()->GetUnits());
    if (GetModel())
        SetResolution(GetModel()->GetXResolution());
}

PropertyBag PrintPropertyControl_MeasurementBox::Serialize_Control() const {
    PropertyBag state = PrintTicketMeasurement::Serialize();
    state.Append(Range::Serialize());
    return state;
}

void PrintPropertyControl_MeasurementBox::Deserialize_Control(const PropertyBag& state) {
    PrintTicketMeasurement::Deserialize(state);
    Range::Deserialize(state);
    ComposeTextValue();
}

void PrintPropertyControl_MeasurementBox::ValidateSettings_Control() {
    if (!ValidateCurrentValue())
        return;
    ComposeTextValue();
    ReportConflictResolved();
}

XmlString PrintPropertyControl_MeasurementBox::GetCustomControlParameters() const {
    return CreateControlParameterString();
}

XmlString PrintPropertyControl_MeasurementBox::GetReport() {
    return GetName() + L": " + XmlString(GetCurrentValue(), GetPrecision()) + L" [\"" + GetDisplayText() + L"\"]";
}

void PrintPropertyControl_MeasurementBox::ImportXml_Derived(XmlReader& reader) {
    const XmlString text = ReadParameterValue(reader);
    // The text is rounded for display: reading our own text back would move the length.
    if (text.IsEmpty())
        SetCurrentValue(GetDefaultValue());
    else if (!text.IsEqualTo(GetDisplayText()))
        SetValueFromText(text);
    FinishImport(!text.IsEmpty());
}

void PrintPropertyControl_MeasurementBox::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    if (capabilities) {
        OpenParameterDef(writer);
        schema::DescribeTextParameter(writer, GetDisplayText(), kShortestText, kLongestText);
        schema::WriteProperty(writer, L"ControlParams", GetCustomControlParameters(), GetNamespace());
        writer.CloseParameterDef();
    } else {
        OpenParameterInit(writer);
        writer.AddValue(GetDisplayText());
        writer.CloseParameterInit();
    }
}
