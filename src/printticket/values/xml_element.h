#pragma once

#include "printticket/values/option_list.h"
#include "printticket/xml/xml_document.h"

#include <optional>

namespace Corvane::PrintTicketLib {

class XmlReader;
class XmlWriter;

// What a ParameterDef or ParameterInit says of its parameter. The texts stay as they were read.
struct ParameterData {
    XmlString multiple;
    XmlString minValue;
    XmlString maxValue;
    XmlString defaultValue;
    XmlString minLength;
    XmlString maxLength;
    XmlString controlParameters;
    Types::ValueDataType dataType = Types::ValueDataType::None;
    Types::UnitType unitType = Types::UnitType::None;
    Types::MandatoryType mandatory = Types::MandatoryType::Optional;
    bool fromInitializer = true;
};

// The name and value of one top-level element of a Print Ticket.
struct XmlElementValue {
    XmlNamespace elementName;
    XmlNamespace value;
    Types::ElementType elementType = Types::ElementType::None;
    Types::ValueDataType valueDataType = Types::ValueDataType::None;
    Types::NameScope nameScope = Types::NameScope::None;
};

// A setting in a form that any model understands, such as a print speed in millimetres per second.
struct CommonPropertyValue {
    XmlString name;
    XmlString value;
    Types::CommonValueType unit = Types::CommonValueType::None;
};

// One top-level element of a Print Capabilities document, read into plain fields, with the value chosen for it.
// Only an active element goes into a ticket, and choosing a new value makes it active.
class CONFIGBASE_API XmlElement {
public:
    static constexpr wchar_t kCommonValuesName[] = L"CommonValueDefinitions";

    XmlElement() = default;
    explicit XmlElement(const XmlNode* source) { SetXmlNode(source); }
    explicit XmlElement(const XmlElement* other);
    XmlElement(const XmlElement&) = default;
    XmlElement& operator=(const XmlElement&) = default;
    virtual ~XmlElement() = default;
    void MakeCopyOf(const XmlElement& other) { *this = other; }

    void SetXmlNode(const XmlNode* source);
    void SetDocumentNamespaces(std::vector<XmlNamespace> list) { documentNamespaces = std::move(list); }
    void SetXmlText(const XmlString& text) { xmlText = text; }
    void SetDefaultValue(const XmlString& value) { defaultValue = value; }
    void SetSelectedData(const XmlString& value);
    void SelectOption(int index);
    void SelectOption(const XmlString& text);  // by name, display name or option value

    XmlString GetDisplayName() const { return displayName; }
    XmlString GetDisplayGroup() const { return displayGroup; }
    XmlString GetDisplayDescription() const { return displayDescription; }
    XmlString GetCommonName() const { return commonName; }
    XmlString GetDefaultValue() const { return defaultValue; }
    XmlString GetSelectedData() const { return selectedData; }
    XmlString GetCurrentDisplayValue() const;
    const XmlNamespace& GetElementName() const { return elementName; }
    Types::NameScope GetNameScope() const { return nameScope; }
    Types::ElementType GetElementType() const { return elementType; }
    XmlString GetElementTypeName() const;
    Types::ControlType GetControlType() const { return controlType; }
    Types::ControlDisplayHint GetControlDisplayHint() const { return controlDisplayHint; }
    Types::DisplayUiStyle GetDisplayUiStyle() const { return displayUiStyle; }
    Types::PropertyGroup GetPropertyGroup() const { return propertyGroup; }
    XmlString GetXmlText() const;
    bool GetRequiresRefresh() const { return requiresRefresh; }
    bool IsActive() const { return active; }
    bool IsEditable() const;
    bool HasCommonName() const { return !commonName.IsEmpty(); }
    bool IsAtDefaultValue() const { return selectedData == defaultValue; }
    // PageInputBin and JobInputBin share a name, so the scope counts too.
    bool IsNamed(const XmlString& localName, Types::NameScope scope) const;
    ParameterData& GetParameterData() { return parameterData; }
    OptionList& GetOptionList() { return optionList; }

    void ParseNode();
    static std::vector<XmlElement> CreateXmlElementList(const XmlDocument* capabilities);

    // The element as it stands in a ticket, owned by the caller; null when it has no place there.
    XmlNode* CreatePrintTicketElementXml() const;

    static XmlElementValue CreateXmlElementValue(XmlNode* source);
    static std::vector<XmlElementValue> CreateXmlElementValueList(const XmlDocument* ticket);
    static void UpdateElementListWithNewValues(std::vector<XmlElement>& elements,
                                               const std::vector<XmlElementValue>& values);
    static void UpdateElementListWithNewValues(std::vector<XmlElement>& elements, const XmlDocument* ticket);
    static void UpdateElementListWithDefaultValues(std::vector<XmlElement>& elements,
                                                   const std::vector<XmlElementValue>& values);

    static XmlElement CreateCommonValueElement(const std::vector<CommonPropertyValue>& values);
    static void UpdateCommonValueElement(XmlElement& element, const std::vector<CommonPropertyValue>& values);

protected:
    void SetElementType(Types::ElementType type) { elementType = type; }
    void SetElementType(const XmlString& keyword);
    void ParseDisplayStyle(XmlReader& reader);
    void ParseControlType();
    void ParseOptionList(XmlReader& reader);
    void ParseParameterData(XmlReader& reader);

    XmlNode* CreatePrintTicketElement_Feature() const;
    XmlNode* CreatePrintTicketElement_ParameterInit() const;
    void AddScoredPropertiesForOption(XmlWriter& writer, const XmlString& optionName) const;
    static XmlNode* FormatXmlForPrintTicketExport(XmlDocument& document);
    static XmlNode* GetNestedFormatNode(XmlDocument& document);

private:
    XmlReader CreateReader();

    std::optional<XmlNode> node;
    XmlString displayName;
    XmlNamespace elementName;
    Types::ElementType elementType = Types::ElementType::None;
    Types::ControlType controlType = Types::ControlType::None;
    Types::ControlDisplayHint controlDisplayHint = Types::ControlDisplayHint::None;
    std::vector<XmlNamespace> documentNamespaces;
    XmlString xmlText;
    XmlString selectedData;
    XmlString displayGroup;
    Types::DisplayUiStyle displayUiStyle = Types::DisplayUiStyle::HiddenDisabled;
    XmlString displayDescription;
    bool requiresRefresh = false;
    Types::NameScope nameScope = Types::NameScope::None;
    XmlString commonName;
    bool active = true;
    XmlString defaultValue;
    Types::PropertyGroup propertyGroup = Types::PropertyGroup::None;
    ParameterData parameterData;
    OptionList optionList;
};

}  // namespace Corvane::PrintTicketLib
