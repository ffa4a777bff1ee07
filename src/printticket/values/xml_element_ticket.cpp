#include "printticket/values/xml_element.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_reader.h"
#include "printticket/xml/xml_writer.h"

namespace Corvane::PrintTicketLib {

using Types::ElementType;
using Types::ValueDataType;

namespace {

constexpr wchar_t kCommonValuesOption[] = L"strCorvaneDriver";

XmlElement* FindElement(std::vector<XmlElement>& elements, const XmlElementValue& value) {
    const auto found = std::ranges::find_if(elements, [&](const XmlElement& element) {
        return element.IsNamed(value.elementName.GetName(), value.nameScope);
    });
    return found == elements.end() ? nullptr : &*found;
}

XmlString WithSuffix(const CommonPropertyValue& common) {
    return common.value + L" " + CommonValueTypeToSuffix(common.unit);
}

}  // namespace

XmlNode* XmlElement::CreatePrintTicketElementXml() const {
    if (!active || controlType == Types::ControlType::None)
        return nullptr;
    if (elementType == ElementType::Feature)
        return CreatePrintTicketElement_Feature();
    return elementType == ElementType::ParameterDef ? CreatePrintTicketElement_ParameterInit() : nullptr;
}

XmlNode* XmlElement::CreatePrintTicketElement_Feature() const {
    XmlDocument fragment;
    XmlWriter writer(fragment);
    writer.AddFeature(elementName.GetName(), nameScope);
    writer.SetNameAttributeNamespace(elementName.GetPrefix());
    for (const OptionEntry& option : optionList) {
        if (selectedData != option.GetName())
            continue;
        writer.AddOption(option.GetName());
        AddScoredPropertiesForOption(writer, option.GetName());
        writer.CloseOption();
    }
    writer.CloseFeature();
    return FormatXmlForPrintTicketExport(fragment);
}

void XmlElement::AddScoredPropertiesForOption(XmlWriter& writer, const XmlString& optionName) const {
    const int index = optionList.FindOptionIndexByName(optionName);
    if (index < 0)
        return;
    for (const ScoredPropertyEntry& property : optionList[index].GetScoredProperties()) {
        writer.AddScoredProperty(property.name.GetName(), nameScope);
        writer.SetNameAttributeNamespace(elementName.GetPrefix());
        writer.AddValue(property.value);
        writer.CloseScoredProperty();
    }
}

XmlNode* XmlElement::CreatePrintTicketElement_ParameterInit() const {
    XmlDocument fragment;
    XmlWriter writer(fragment);
    writer.AddParameterInit(elementName.GetName(), nameScope);
    writer.SetNameAttributeNamespace(elementName.GetPrefix());
    writer.AddValue(selectedData, parameterData.dataType);
    writer.CloseParameterInit();
    return FormatXmlForPrintTicketExport(fragment);
}

XmlNode* XmlElement::FormatXmlForPrintTicketExport(XmlDocument& document) {
    XmlReader reader(document);
    while (XmlNode* const option = reader.FindNodeOfType(ElementType::Option, XmlString(), kConstrainedAttribute,
                                                         XmlString(), XmlNode::SearchHint::Down, false))
        option->RemoveAttribute(kConstrainedAttribute);
    XmlWriter(document).DeleteElement(nullptr, ElementType::Property, L"DisplayName");
    return GetNestedFormatNode(document);
}

XmlNode* XmlElement::GetNestedFormatNode(XmlDocument& document) {
    return new XmlNode(document.IsEmpty() ? nullptr : document.GetRootNode()->GetFirstChildNode());
}

XmlElementValue XmlElement::CreateXmlElementValue(XmlNode* source) {
    XmlReader reader(source);
    XmlElementValue result;
    result.elementType = reader.GetCurrentNodeType();
    result.elementName = reader.GetElementName();
    result.nameScope = source ? source->GetNameScope() : Types::NameScope::None;
    if (result.elementType == ElementType::Feature) {
        result.valueDataType = ValueDataType::String;
        result.value.SetName(reader.GetFeatureOptionSelectionName());
        return result;
    }

    result.valueDataType = ValueDataTypeFromString(reader.GetParameterInitValueType());
    reader.FindNodeOfType(ElementType::ParameterInit, XmlString(), true);
    if (const XmlNode* const value = reader.FindNodeOfType(ElementType::Value, XmlString(), true)) {
        // Only a QName has a prefix; in "12:30" the colon is part of the text.
        if (result.valueDataType == ValueDataType::QName)
            result.value.SetFromQualifiedName(value->GetNamespacedContent());
        else
            result.value.SetName(value->GetNamespacedContent());
    }
    return result;
}

std::vector<XmlElementValue> XmlElement::CreateXmlElementValueList(const XmlDocument* ticket) {
    std::vector<XmlElementValue> values;
    if (ticket && !ticket->IsEmpty())
        std::ranges::transform(ticket->GetRootNode()->GetChildNodes(), std::back_inserter(values),
                               CreateXmlElementValue);
    return values;
}

void XmlElement::UpdateElementListWithNewValues(std::vector<XmlElement>& elements,
                                                const std::vector<XmlElementValue>& values) {
    for (const XmlElementValue& value : values) {
        if (XmlElement* const element = FindElement(elements, value))
            element->SetSelectedData(value.value.GetName());
    }
}

void XmlElement::UpdateElementListWithNewValues(std::vector<XmlElement>& elements, const XmlDocument* ticket) {
    UpdateElementListWithNewValues(elements, CreateXmlElementValueList(ticket));
}

void XmlElement::UpdateElementListWithDefaultValues(std::vector<XmlElement>& elements,
                                                    const std::vector<XmlElementValue>& values) {
    for (const XmlElementValue& value : values) {
        if (XmlElement* const element = FindElement(elements, value))
            element->SetDefaultValue(value.value.GetName());
    }
}

XmlElement XmlElement::CreateCommonValueElement(const std::vector<CommonPropertyValue>& values) {
    XmlElement element;
    element.elementName = XmlNamespace(kCommonValuePrefix, kCommonValuesName);
    element.elementType = ElementType::Feature;
    element.controlType = Types::ControlType::DropList;
    element.SetSelectedData(kCommonValuesOption);

    OptionEntry option(kCommonValuesOption, XmlString(), kCommonValuesOption);
    for (const CommonPropertyValue& common : values)
        option.AddScoredProperty({{kCommonValuePrefix, common.name}, {WithSuffix(common), ValueDataType::String, 0}});
    element.optionList.Add(std::move(option));
    return element;
}

void XmlElement::UpdateCommonValueElement(XmlElement& element, const std::vector<CommonPropertyValue>& values) {
    if (element.elementName.GetName() != kCommonValuesName || element.optionList.GetCount() == 0)
        return;
    OptionEntry& option = element.optionList[0];
    for (const CommonPropertyValue& common : values) {
        XmlVariant value;
        value.SetStringValue(common.unit == Types::CommonValueType::None ? common.value : WithSuffix(common));
        if (ScoredPropertyEntry* const property = option.FindScoredProperty(common.name))
            property->value = value;
        else
            option.AddScoredProperty({{element.elementName.GetPrefix(), common.name}, value});
    }
}

}  // namespace Corvane::PrintTicketLib
