#include "controls/typed/range.h"

#include "printticket/xml/xml_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

using Corvane::PrintTicketLib::XmlVariant;

namespace {

constexpr int kDecimals = PrintPropertyControl_DecimalRange::kDecimals;
constexpr double kPercent = 100;

template <class T>
constexpr auto kDataType = std::is_integral_v<T> ? Types::ValueDataType::Integer : Types::ValueDataType::Decimal;

XmlString Format(int value) {
    return XmlString(value);
}

XmlString Format(double value) {
    return XmlString(value, kDecimals);
}

template <class T>
T Parse(const XmlString& text) {
    if constexpr (std::is_integral_v<T>)
        return text.GetAsInt();
    else
        return text.GetAsDouble(false);
}

// Truncates toward zero for an int, and stops at the limits of the type.
template <class T>
T Narrow(double value) {
    return static_cast<T>(std::clamp<double>(value, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()));
}

template <class T>
XmlVariant Typed(T value) {
    return {Format(value), kDataType<T>, kDecimals};
}

}  // namespace

template <class T>
PrintPropertyControl_Number<T>::PrintPropertyControl_Number(Types::ControlType type)
    : PrintPropertyControl(type, Types::ControlDisplayHint::UpDown) {}

template <class T>
void PrintPropertyControl_Number<T>::Initialize_Control() {
    Range::InitializeRange_Base();
}

template <class T>
PropertyBag PrintPropertyControl_Number<T>::Serialize_Control() const {
    return Range::Serialize();
}

template <class T>
void PrintPropertyControl_Number<T>::Deserialize_Control(const PropertyBag& state) {
    Range::Deserialize(state);
}

template <class T>
void PrintPropertyControl_Number<T>::ValidateSettings_Control() {
    if (Range::ValidateCurrentValue())
        ReportConflictResolved();
}

template <class T>
XmlString PrintPropertyControl_Number<T>::GetReport() {
    return GetName() + L": " + Format(Range::GetCurrentValue()) + L" [Range " + Format(Range::GetMinimumValue()) +
           L" to " + Format(Range::GetMaximumValue()) + L"]";
}

template <class T>
void PrintPropertyControl_Number<T>::ImportXml_Derived(XmlReader& reader) {
    const XmlString text = ReadParameterValue(reader);
    // Stored unconformed, so that the validation reports a value outside the bounds.
    Range::currentValue = text.IsEmpty() ? Range::GetDefaultValue() : Parse<T>(text);
    FinishImport(!text.IsEmpty());
}

template <class T>
void PrintPropertyControl_Number<T>::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    ValidateSettings_Control();
    if (capabilities) {
        OpenParameterDef(writer);
        writer.AddProperty_ValueDataType(kDataType<T>);
        ExportLimits(writer);
        writer.AddProperty_UnitType(Types::UnitType::Microns);
        writer.AddProperty_Mandatory(Types::MandatoryType::Optional);
        writer.CloseParameterDef();
    } else {
        OpenParameterInit(writer);
        writer.AddValue(Typed(Range::GetCurrentValue()));
        writer.CloseParameterInit();
    }
}

template <class T>
void PrintPropertyControl_Number<T>::ExportLimits(XmlWriter& writer) const {
    writer.AddProperty_DefaultValue(Typed(Range::GetDefaultValue()));
    writer.AddProperty_MinValue(Typed(Range::GetMinimumValue()));
    writer.AddProperty_MaxValue(Typed(Range::GetMaximumValue()));
    writer.AddProperty_Multiple(Typed(Range::GetStepValue()));
}

template <class T>
double PrintPropertyControl_Number<T>::Span() const {
    return std::abs(static_cast<double>(Range::GetMaximumValue()) - Range::GetMinimumValue());
}

template <class T>
bool PrintPropertyControl_Number<T>::SetNormalizedValue_Control(const XmlString& text, Types::CommonValueType unit) {
    if (unit == Types::CommonValueType::Percent)
        Range::SetCurrentValue(Narrow<T>(Span() * text.GetAsInt() / kPercent + Range::GetMinimumValue()));
    else if (unit == Types::CommonValueType::Native)
        Range::SetCurrentValue(Parse<T>(text));
    else
        return false;
    return true;
}

template <class T>
bool PrintPropertyControl_Number<T>::GetNormalizedValue_Control(XmlString& text, Types::CommonValueType unit) {
    if (unit == Types::CommonValueType::Percent) {
        const double offset = std::abs(static_cast<double>(Range::GetCurrentValue()) - Range::GetMinimumValue());
        text = XmlString(Span() > 0 ? Narrow<int>(std::min(offset * kPercent / Span(), kPercent)) : 0);
    } else if (unit == Types::CommonValueType::Native) {
        text = Format(Range::GetCurrentValue());
    } else {
        return false;
    }
    return true;
}

template class PrintPropertyControl_Number<int>;
template class PrintPropertyControl_Number<double>;

PrintPropertyControl_Range::PrintPropertyControl_Range() : PrintPropertyControl_Number(kControlType) {}

PrintPropertyControl_DecimalRange::PrintPropertyControl_DecimalRange() : PrintPropertyControl_Number(kControlType) {}
