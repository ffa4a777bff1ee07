/*
 * Builds and edits larger pieces out of the single-step calls. The property helpers funnel into
 * AddValueProperty and the driver's own parameters into AddUniqueParameter; both open an element,
 * fill it and close it, so the cursor ends where it began. Updates write into elements that
 * already exist and create none. Those without a name look at the children of the working node,
 * and those with a name let an XmlReader over the same document find the element, which moves the
 * shared cursor.
 */
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_document_tools.h"
#include "printticket/xml/xml_reader.h"
#include "printticket/xml/xml_writer.h"

namespace Corvane::PrintTicketLib {

using Types::ElementType;
using Types::ValueDataType;

namespace {

constexpr wchar_t kDefaultValue[] = L"DefaultValue";

// Looks at direct children only, so the Option of a nested Feature is not taken for the outer
// one's.
XmlNode* FindChild(const XmlNode* parent, ElementType type) {
    return parent ? parent->FindElement(type, XmlString(), XmlNode::SearchHint::Children, false) : nullptr;
}

}  // namespace

XmlNode* XmlWriter::AddValueProperty(const XmlString& keyword, const XmlString& text, ValueDataType type) {
    AddProperty(keyword);
    // AddValue puts the cursor inside the Value, and CloseProperty then climbs out of both
    // elements. The returned pointer lets the caller refine the Value after that.
    XmlNode* const value = AddValue(text, type);
    CloseProperty();
    return value;
}

// The type is checked before a Property is opened, so a String, QName or untyped variant writes
// nothing at all rather than a Property without a Value.
void XmlWriter::AddNumericProperty(const XmlString& keyword, const XmlVariant& value) {
    if (value.GetDataType() == ValueDataType::Integer)
        AddProperty_Helper(keyword, value.GetStringValue().GetAsInt());
    else if (value.GetDataType() == ValueDataType::Decimal)
        AddProperty_Helper(keyword, value.GetDoubleValue(), value.GetPrecision());
}

void XmlWriter::AddProperty_Helper(const XmlString& keyword, int value) {
    AddValueProperty(keyword, XmlString(value), ValueDataType::Integer);
}

void XmlWriter::AddProperty_Helper(const XmlString& keyword, double value, int decimals) {
    AddValueProperty(keyword, XmlString(value, decimals), ValueDataType::Decimal);
}

void XmlWriter::AddProperty_Helper(const XmlString& keyword, const XmlString& value) {
    AddValueProperty(keyword, value, ValueDataType::String);
}

void XmlWriter::AddProperty_ValueDataType(ValueDataType type) {
    // The type name is stored bare and gets its prefix separately, and the Value is typed QName,
    // not String.
    if (XmlNode* const value = AddValueProperty(L"DataType", ValueDataTypeToString(type), ValueDataType::QName))
        value->SetContentNamespace(L"xsd");
}

void XmlWriter::AddProperty_DefaultValue(int value) {
    AddProperty_Helper(kDefaultValue, value);
}

void XmlWriter::AddProperty_DefaultValue(double value, int decimals) {
    AddProperty_Helper(kDefaultValue, value, decimals);
}

void XmlWriter::AddProperty_DefaultValue(const XmlString& value) {
    AddProperty_Helper(kDefaultValue, value);
}

void XmlWriter::AddProperty_DefaultValue(const XmlVariant& value) {
    if (value.GetDataType() == ValueDataType::String)
        AddProperty_DefaultValue(value.GetStringValue());
    else
        AddNumericProperty(kDefaultValue, value);
}

void XmlWriter::AddProperty_Mandatory(Types::MandatoryType type) {
    AddProperty_Helper(L"Mandatory", MandatoryTypeToString(type));
}

void XmlWriter::AddProperty_UnitType(Types::UnitType type) {
    AddProperty_Helper(L"UnitType", UnitTypeToString(type));
}

void XmlWriter::AddSelectionTypeProperty() {
    AddProperty_Helper(L"SelectionType", L"PickOne");
}

void XmlWriter::AddDisplayName(const XmlString& displayName) {
    AddProperty_Helper(L"DisplayName", displayName);
}

XmlNode* XmlWriter::AddUniqueParameter(ElementType kind, const XmlString& name, const XmlString& text,
                                       ValueDataType type) {
    AddNamedElement(kind, XmlDocumentTools::CreateUniqueParameterName(name), Types::NameScope::Job, {});
    // Has to come before AddValue: it acts on the working node, which is the new parameter only
    // until the Value is added.
    SetNameAttributeNamespace(kUniquePrefix);
    AddValue(text, type);
    CloseNode(XmlString(), kind);
    // This is the element around the parameter, not the parameter itself.
    return GetWorkingNode();
}

XmlNode* XmlWriter::AddUniqueParameterDef(const XmlString& name, const XmlString& value) {
    return AddUniqueParameter(ElementType::ParameterDef, name, value, ValueDataType::String);
}

XmlNode* XmlWriter::AddUniqueParameterDef(const XmlString& name, int value) {
    return AddUniqueParameter(ElementType::ParameterDef, name, XmlString(value), ValueDataType::Integer);
}

XmlNode* XmlWriter::AddUniqueParameterDef(const XmlString& name, double value, int decimals) {
    return AddUniqueParameter(ElementType::ParameterDef, name, XmlString(value, decimals), ValueDataType::Decimal);
}

XmlNode* XmlWriter::AddUniqueParameterInit(const XmlString& name, const XmlString& value) {
    return AddUniqueParameter(ElementType::ParameterInit, name, value, ValueDataType::String);
}

XmlNode* XmlWriter::AddUniqueParameterInit(const XmlString& name, int value) {
    return AddUniqueParameter(ElementType::ParameterInit, name, XmlString(value), ValueDataType::Integer);
}

XmlNode* XmlWriter::AddUniqueParameterInit(const XmlString& name, double value, int decimals) {
    return AddUniqueParameter(ElementType::ParameterInit, name, XmlString(value, decimals), ValueDataType::Decimal);
}

void XmlWriter::AddPrintTicketCommand(Types::PrintTicketCommand command) {
    AddUniqueParameterInit(kTicketCommandName, PrintTicketCommandToString(command));
}

// Takes the bare name, as AddUniqueParameterDef and AddUniqueParameterInit do, and builds the full
// one the same way. The search starts at the root, wherever the cursor is, and removes at most one
// element of each kind.
void XmlWriter::DeleteCustomElement(const XmlString& name) {
    const XmlString uniqueName = XmlDocumentTools::CreateUniqueParameterName(name);
    DeleteElement(nullptr, ElementType::ParameterDef, uniqueName);
    DeleteElement(nullptr, ElementType::ParameterInit, uniqueName);
}

void XmlWriter::UpdateValue(const XmlString& value) {
    switch (XmlReader(document).GetCurrentNodeType()) {
    case ElementType::Feature:
        UpdateFeatureValue(value);
        break;
    case ElementType::Property:
    case ElementType::ScoredProperty:
    case ElementType::ParameterInit:
        UpdateChildValue(value);
        break;
    // On other types, such as Option or ParameterDef, the call changes nothing.
    default:
        break;
    }
}

void XmlWriter::UpdateFeatureValue(const XmlString& value) {
    XmlNode* const option = FindChild(GetWorkingNode(), ElementType::Option);
    if (!option)
        return;
    // An empty name yields the mark alone. If the present name begins with it in any letter case,
    // the mark is kept as spelled and only the rest is replaced: with a mark M, "Mold" updated to
    // "new" becomes "Mnew", while "old" becomes "new".
    const XmlString entryMark = MakeOptionName(XmlString());
    const XmlString mark = option->GetAttributeValue(kNameAttribute).GetSubstring(0, entryMark.GetLength());
    option->SetAttribute(kNameAttribute, mark.IsEqualTo_NoCase(entryMark) ? mark + value : value);
}

void XmlWriter::UpdateChildValue(const XmlString& value) {
    if (XmlNode* const element = FindChild(GetWorkingNode(), ElementType::Value))
        element->SetContent(value);
}

// Here newName replaces the whole name; unlike in UpdateFeatureValue, no mark is carried over.
void XmlWriter::UpdateOptionName(const XmlString& name, const XmlString& newName) {
    if (XmlNode* const option = XmlReader(document).FindNodeOfType(ElementType::Option, name, true))
        option->SetAttribute(kNameAttribute, newName);
}

// The cursor stays on the element found, not on its Value, so a second named update searches below
// that element. To update its sibling, set the working node back first.
void XmlWriter::UpdateNamedValue(ElementType type, const XmlString& name, const XmlString& value) {
    const XmlNode* const found = XmlReader(document).FindNodeOfType(type, name, true);
    if (XmlNode* const element = found ? found->FindNode(ElementTypeToString(ElementType::Value)) : nullptr)
        element->SetContent(value);
}

void XmlWriter::UpdatePropertyValue(const XmlString& name, const XmlString& value) {
    UpdateNamedValue(ElementType::Property, name, value);
}

void XmlWriter::UpdateScoredPropertyValue(const XmlString& name, const XmlString& value) {
    UpdateNamedValue(ElementType::ScoredProperty, name, value);
}

}  // namespace Corvane::PrintTicketLib
