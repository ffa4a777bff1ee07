#include "printticket/values/xml_element.h"

#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_reader.h"

namespace Corvane::PrintTicketLib {

using Types::ControlType;
using Types::DisplayUiStyle;
using Types::ElementType;
using Types::ValueDataType;

namespace {

ControlType ControlForParameter(ValueDataType type, Types::ControlDisplayHint hint, ControlType otherwise) {
    switch (type) {
    case ValueDataType::String:
    case ValueDataType::QName:
        return hint == Types::ControlDisplayHint::MeasurementBox ? ControlType::MeasurementBox : ControlType::TextBox;
    case ValueDataType::Integer:
        return ControlType::IntRange;
    case ValueDataType::Decimal:
        return ControlType::DecimalRange;
    default:
        return otherwise;
    }
}

void ReadDefinition(const XmlReader& reader, ParameterData& data) {
    const auto property = [&](const wchar_t* name) { return reader.GetPropertyValueTagContent(name); };
    data.dataType = ValueDataTypeFromString(property(L"DataType"));
    data.unitType = UnitTypeFromString(property(L"UnitType"));
    data.mandatory = MandatoryTypeFromString(property(L"Mandatory"));
    data.multiple = property(L"Multiple");
    data.defaultValue = property(L"DefaultValue");
    if (data.dataType == ValueDataType::String || data.dataType == ValueDataType::QName) {
        data.minLength = property(L"MinLength");
        data.maxLength = property(L"MaxLength");
    } else if (data.dataType != ValueDataType::None) {
        data.minValue = property(L"MinValue");
        data.maxValue = property(L"MaxValue");
    }
}

}  // namespace

XmlElement::XmlElement(const XmlElement* other) {
    if (other)
        *this = *other;
}

void XmlElement::SetXmlNode(const XmlNode* source) {
    node.emplace(source);
}

void XmlElement::SetElementType(const XmlString& keyword) {
    elementType = ElementTypeFromString(keyword);
}

XmlString XmlElement::GetElementTypeName() const {
    return ElementTypeToString(elementType);
}

XmlString XmlElement::GetXmlText() const {
    return xmlText.IsEmpty() && node ? XmlNode(*node).ExportToString() : xmlText;
}

bool XmlElement::IsEditable() const {
    return displayUiStyle == DisplayUiStyle::ShownEnabled || displayUiStyle == DisplayUiStyle::HiddenEnabled;
}

bool XmlElement::IsNamed(const XmlString& localName, Types::NameScope scope) const {
    return nameScope == scope && elementName.GetName() == localName;
}

void XmlElement::SetSelectedData(const XmlString& value) {
    if (value.IsEqualTo(selectedData))
        return;
    selectedData = value;
    active = true;
}

void XmlElement::SelectOption(int index) {
    if (index >= 0 && index < optionList.GetCount())
        SetSelectedData(optionList[index].GetName());
}

void XmlElement::SelectOption(const XmlString& text) {
    SelectOption(optionList.FindOptionIndex(text));
}

XmlString XmlElement::GetCurrentDisplayValue() const {
    const int index = controlType == ControlType::DropList ? optionList.FindOptionIndexByName(selectedData) : -1;
    return index >= 0 ? optionList[index].GetDisplayName() : selectedData;
}

XmlReader XmlElement::CreateReader() {
    return XmlReader(node ? &*node : nullptr);
}

void XmlElement::ParseNode() {
    const XmlReader reader = CreateReader();
    elementName = reader.GetElementName();
    displayName = reader.GetElementDisplayName();
    displayGroup = reader.GetElementDisplayGroup();
    controlDisplayHint = reader.GetElementControlDisplayHint();
    displayDescription = reader.GetElementDisplayDescription();
    requiresRefresh = reader.GetElementRefresh();
    nameScope = node ? node->GetNameScope() : Types::NameScope::None;
    commonName = reader.GetElementCommonName();
    propertyGroup = reader.GetElementPropertyGroup();
    ParseControlType();
}

void XmlElement::ParseControlType() {
    XmlReader reader = CreateReader();
    parameterData = ParameterData();
    optionList.Clear();
    ParseDisplayStyle(reader);
    SetElementType(reader.GetCurrentNodeTypeString());

    if (elementType == ElementType::Feature) {
        controlType = ControlType::DropList;
        ParseOptionList(reader);
    } else if (elementType == ElementType::ParameterDef || elementType == ElementType::ParameterInit) {
        ParseParameterData(reader);
        controlType = ControlForParameter(parameterData.dataType, controlDisplayHint, controlType);
    } else {
        controlType = ControlType::None;
    }
}

void XmlElement::ParseDisplayStyle(XmlReader& reader) {
    active = reader.GetElementDisplayHint() == L"Enabled";
    if (reader.GetPropertyValueTagContent(L"DisplayUI") == L"Show")
        displayUiStyle = active ? DisplayUiStyle::ShownEnabled : DisplayUiStyle::ShownDisabled;
    else
        displayUiStyle = active ? DisplayUiStyle::HiddenEnabled : DisplayUiStyle::HiddenDisabled;
}

void XmlElement::ParseOptionList(XmlReader& reader) {
    optionList.Clear();
    reader.GotoRoot();
    for (XmlNode* optionNode : reader.GetCurrentNodeChildrenOfType(ElementTypeToString(ElementType::Option))) {
        const XmlReader option(optionNode);
        const XmlString constraint = option.GetCurrentNodeAttributeValue(kConstrainedAttribute);
        if (!constraint.IsEmpty() && !constraint.IsEqualTo_NoCase(L"none"))
            continue;
        const XmlString name = option.GetElementName().GetName();
        const auto orName = [&](const XmlString& text) { return text.IsEmpty() ? name : text; };
        optionList.Add(
            {name, orName(option.GetElementDisplayName()), orName(option.GetPropertyValueTagContent(L"OptValue"))});
    }
}

void XmlElement::ParseParameterData(XmlReader& reader) {
    reader.GotoRoot();
    parameterData.fromInitializer = elementType == ElementType::ParameterInit;
    if (parameterData.fromInitializer) {
        const XmlVariant value = XmlReader::ExtractVariantFromValueElement(reader.GotoChild(ElementType::Value));
        parameterData.defaultValue = value.GetStringValue();
        parameterData.dataType = value.GetDataType();
    } else {
        ReadDefinition(reader, parameterData);
    }
    parameterData.controlParameters = reader.GetPropertyValueTagContent(L"ControlParams");
    selectedData = parameterData.defaultValue;
    if (elementName.GetName() == kDevmodeSnapshotName)
        active = false;
}

std::vector<XmlElement> XmlElement::CreateXmlElementList(const XmlDocument* capabilities) {
    if (!capabilities)
        return {};
    std::vector<XmlElement> elements(capabilities->GetElementCount());
    for (int index = 0; XmlElement & element : elements) {
        element.SetDocumentNamespaces(capabilities->GetNamespaces());
        element.SetXmlNode(capabilities->GetRootNode()->GetChildNode(index++));
        element.ParseNode();
    }
    return elements;
}

}  // namespace Corvane::PrintTicketLib
