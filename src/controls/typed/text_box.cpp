#include "controls/typed/text_box.h"

#include "controls/base/schema_output.h"
#include "printticket/values/driver_tools.h"

namespace {
constexpr wchar_t kTextKey[] = L"__currentvalue";
constexpr wchar_t kDefaultKey[] = L"__defaultvalue";
constexpr wchar_t kMinimumKey[] = L"__minimumvalue";
constexpr wchar_t kMaximumKey[] = L"__maximumvalue";
constexpr wchar_t kMandatoryKey[] = L"__mandatory";
constexpr wchar_t kPadding = L'_';
}  // namespace

PrintPropertyControl_TextBox::PrintPropertyControl_TextBox()
    : PrintPropertyControl(kControlType, Types::ControlDisplayHint::TextBox) {}

void PrintPropertyControl_TextBox::Initialize_Control() {
    minimumLength = 0;
    maximumLength = kDefaultMaximumLength;
}

void PrintPropertyControl_TextBox::SetText(const XmlString& value) {
    SetText(DriverTools::XmlStringToOString(value));
}

void PrintPropertyControl_TextBox::SetDefaultValue(const char* value) {
    if (value)
        defaultValue = value;
}

void PrintPropertyControl_TextBox::SetDefaultValue(const XmlString& value) {
    SetDefaultValue(DriverTools::XmlStringToOString(value));
}

OString PrintPropertyControl_TextBox::ConformValue(OString value) const {
    return value.Truncate(maximumLength).PadRight(minimumLength, kPadding);
}

void PrintPropertyControl_TextBox::ValidateSettings_Control() {
    if (minimumLength > maximumLength) {
        minimumLength = maximumLength;
        ReportConflictResolved();
    }
    const auto length = text.GetLength();
    text = ConformValue(text);
    if (text.GetLength() != length)
        ReportConflictResolved();
}

PropertyBag PrintPropertyControl_TextBox::Serialize_Control() const {
    PropertyBag state;
    state.Set(kTextKey, DriverTools::OStringToXmlString(text));
    state.Set(kDefaultKey, DriverTools::OStringToXmlString(defaultValue));
    state.Set(kMinimumKey, minimumLength);
    state.Set(kMaximumKey, maximumLength);
    state.Set(kMandatoryKey, static_cast<int>(Types::MandatoryType::Optional));
    return state;
}

void PrintPropertyControl_TextBox::Deserialize_Control(const PropertyBag& state) {
    text = DriverTools::XmlStringToOString(state.GetString(kTextKey));
    defaultValue = DriverTools::XmlStringToOString(state.GetString(kDefaultKey));
    minimumLength = state.GetInt(kMinimumKey);
    maximumLength = state.GetInt(kMaximumKey);
}

XmlString PrintPropertyControl_TextBox::GetReport() {
    return GetName() + L": \"" + DriverTools::OStringToXmlString(text) + L"\"";
}

void PrintPropertyControl_TextBox::ImportXml_Derived(XmlReader& reader) {
    const XmlString value = ReadParameterValue(reader);
    text = value.IsEmpty() ? defaultValue : DriverTools::XmlStringToOString(value);
    FinishImport(!value.IsEmpty());
}

void PrintPropertyControl_TextBox::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    if (capabilities) {
        OpenParameterDef(writer);
        schema::DescribeTextParameter(writer, DriverTools::OStringToXmlString(defaultValue), minimumLength,
                                      maximumLength);
        writer.CloseParameterDef();
    } else {
        OpenParameterInit(writer);
        writer.AddValue(DriverTools::OStringToXmlString(text));
        writer.CloseParameterInit();
    }
}
