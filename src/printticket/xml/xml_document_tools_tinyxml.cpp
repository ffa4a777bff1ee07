#include "printticket/xml/guarded_parse.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/utf8.h"
#include "printticket/xml/xml_document_tools.h"

#include <tinyxml.h>

namespace Corvane::PrintTicketLib {
namespace {

// Builds the printed form of qualified texts in one buffer, each valid until the next.
class QualifiedText {
public:
    const char* Of(const XmlString& prefix, const XmlString& text) {
        utf8.clear();
        if (!prefix.IsEmpty()) {
            AppendUtf8(utf8, prefix.View());
            utf8 += ':';
        }
        // TinyXML escapes every "&", so a reference of ours would reach the client as literal text.
        if (text.View().find(L'&') == XmlString::kNotFound)
            AppendUtf8(utf8, text.View());
        else
            AppendUtf8(utf8, UnescapeNameCharacters(text).View());
        return utf8.c_str();
    }

private:
    std::string utf8;
};

class TreePrinter {
public:
    void AddAttributes(TiXmlElement& element, const XmlNode& node) {
        const bool isScoped = node.GetNameScope() != Types::NameScope::None && IsNamedPrintSchemaElement(node);
        for (const XmlNodeAttribute& attribute : node.GetAttributes()) {
            const char* const printed = isScoped && attribute.name == kNameAttribute
                                            ? value.Of(attribute.valuePrefix, XmlDocumentTools::CreateScopedName(
                                                                                  attribute.value, node.GetNameScope()))
                                            : value.Of(attribute.valuePrefix, attribute.value);
            element.SetAttribute(name.Of(attribute.namePrefix, attribute.name), printed);
        }
    }

    std::unique_ptr<TiXmlElement> Convert(const XmlNode& node) {
        const XmlNodeAttribute* const nameAttribute = node.FindAttribute(kNameAttribute);
        if (node.GetName().IsEmpty() || (nameAttribute && nameAttribute->value == kDevmodeSnapshotName))
            return nullptr;

        auto element = std::make_unique<TiXmlElement>(name.Of(node.GetNamespace(), node.GetName()));
        AddAttributes(*element, node);
        for (const XmlNode* child = node.GetFirstChildNode(); child; child = child->GetNextSiblingNode()) {
            if (auto converted = Convert(*child))
                element->LinkEndChild(converted.release());
        }
        if (IsValue(node)) {
            if (const char* const text = value.Of(node.GetContentNamespace(), node.GetContent()); *text)
                element->LinkEndChild(new TiXmlText(text));
        }
        return element;
    }

private:
    static bool IsValue(const XmlNode& node) {
        return node.Is(Types::ElementType::Value) || (XmlDocumentTools::HasNamespace(node.GetName()) &&
                                                      XmlDocumentTools::RemoveNamespace(node.GetName()) == L"Value");
    }

    QualifiedText name;
    QualifiedText value;
};

}  // namespace

bool XmlDocumentTools::IsWellFormed(const XmlString& text) {
    TiXmlDocument parsed;
    return ParseGuardedXml(parsed, text.CreateNarrowStringCopy());
}

void XmlDocumentTools::SetParsedName(XmlNode& node, const XmlString& text, const std::vector<XmlNamespace>& declared) {
    node.name = ParseNamespacedString(text, declared);
}

void XmlDocumentTools::SetParsedContent(XmlNode& node, XmlString text, const std::vector<XmlNamespace>& declared) {
    // Most texts with a colon are no qualified names: "12:30", "C:\x".
    if (HasNamespace(text)) {
        node.content = ParseNamespacedString(text, declared);
        if (IsKnownPrefix(node.content.GetPrefix(), declared))
            return;
    }
    node.SetContent(std::move(text));
}

void XmlDocumentTools::SetParsedAttribute(XmlNode& node, const XmlString& name, const XmlString& value,
                                          std::vector<XmlNamespace>& declared) {
    const XmlNamespace splitName = ParseNamespacedString(name, declared);
    if (splitName.GetPrefix() == kDeclarationPrefix) {
        node.SetAttribute(splitName.GetName(), value, kDeclarationPrefix);
        declared.emplace_back(splitName.GetName(), value);
        return;
    }
    const XmlNamespace splitValue = ParseNamespacedString(value, declared);
    node.SetAttribute({splitName.GetPrefix(), splitName.GetName(), splitValue.GetPrefix(), splitValue.GetName()});
}

void XmlDocumentTools::TinyXmlElementToXmlNode(XmlNode* parent, const TiXmlElement* element,
                                               std::vector<XmlNamespace>& declared) {
    if (!parent || !element)
        return;
    parent->AddChildNode(new XmlNode());
    XmlNode& node = *parent->GetLastCreatedNode();

    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        SetParsedAttribute(node, attribute->Name(), attribute->Value(), declared);
    SetParsedName(node, element->Value(), declared);
    const char* const text = element->GetText();
    SetParsedContent(node, text ? text : "", declared);
    if (IsNamedPrintSchemaElement(node))
        UnscopeNodeName(&node);

    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        TinyXmlElementToXmlNode(&node, child, declared);
}

TiXmlElement* XmlDocumentTools::XmlNodeToTinyXmlElement(TiXmlElement* parent, XmlNode* node) {
    if (!node)
        return nullptr;
    SetPrintSchemaNamesOnNode(node);
    TiXmlElement* const element = TreePrinter().Convert(*node).release();
    if (parent && element)
        parent->LinkEndChild(element);
    return element;
}

void XmlDocumentTools::AddAttributes(TiXmlElement* element, const XmlNode* node) {
    if (element && node)
        TreePrinter().AddAttributes(*element, *node);
}

XmlString XmlNode::ExportToString() {
    TiXmlDocument document;
    return ExportToString(&document);
}

XmlString XmlNode::ExportToString(TiXmlDocument* document) {
    if (!document)
        return XmlString();
    if (TiXmlElement* const element = XmlDocumentTools::XmlNodeToTinyXmlElement(nullptr, this))
        document->LinkEndChild(element);
    TiXmlPrinter printer;
    document->Accept(&printer);
    return printer.CStr();
}

}  // namespace Corvane::PrintTicketLib
