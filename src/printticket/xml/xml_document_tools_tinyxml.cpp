/*
 * Converts in both directions between TinyXML's tree and XmlNode. Reading goes through
 * ConvertTinyXmlElement, which recurses over the elements, splits names, values and contents with
 * the shared naming rules, and collects namespace declarations in one list as it goes. Writing
 * first fills in the missing prefixes on our tree, then has TreeBuilder make a TinyXML copy
 * without the nodes that aren't printed.
 */
#include "printticket/xml/guarded_parse.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/tree_printer.h"
#include "printticket/xml/tree_text.h"
#include "printticket/xml/utf8.h"
#include "printticket/xml/xml_document_tools.h"

#include <tinyxml.h>

#include <algorithm>

namespace Corvane::PrintTicketLib {
namespace {

using namespace TreeText;

// A name or value as the text printer prints it, in UTF-8 for TinyXML; each is valid until the next of its kind.
class Utf8Text {
public:
    const char* Of(std::wstring_view printed) {
        utf8.clear();
        AppendUtf8(utf8, printed);
        return utf8.c_str();
    }
    const char* Of(const XmlString& prefix, const XmlString& text) {
        scratch.Clear();
        return Of(PutQualified(scratch, prefix, text));
    }
    const char* Of(const XmlNode& node, const XmlNodeAttribute& attribute) {
        scratch.Clear();
        return Of(PutPrintedValue(scratch, node, attribute));
    }

private:
    ScratchText scratch;
    std::string utf8;
};

// Builds a TinyXML tree of ours, for callers that go on with it.
class TreeBuilder {
public:
    void AddAttributes(TiXmlElement& element, const XmlNode& node) {
        for (const XmlNodeAttribute& attribute : node.GetAttributes()) {
            // This pointer has to survive the call for the name in the next statement, which is
            // why name and value have a buffer each.
            const char* const printed = value.Of(node, attribute);
            element.SetAttribute(name.Of(attribute.namePrefix, attribute.name), printed);
        }
    }

    // Gives null for a node that isn't printed, and its whole subtree is then left out. The
    // recursion reuses both buffers, which works because TinyXML copies each text it is handed.
    std::unique_ptr<TiXmlElement> Convert(const XmlNode& node) {
        if (!IsPrinted(node))
            return nullptr;

        auto element = std::make_unique<TiXmlElement>(name.Of(node.GetNamespace(), node.GetName()));
        AddAttributes(*element, node);
        for (const XmlNode* child = node.GetFirstChildNode(); child; child = child->GetNextSiblingNode()) {
            // LinkEndChild takes ownership, hence the release.
            if (auto converted = Convert(*child))
                element->LinkEndChild(converted.release());
        }
        if (IsValue(node)) {
            // An empty content adds no text node.
            if (const char* const text = value.Of(node.GetContentNamespace(), node.GetContent()); *text)
                element->LinkEndChild(new TiXmlText(text));
        }
        return element;
    }

private:
    Utf8Text name;
    Utf8Text value;
};

}  // namespace

bool XmlDocumentTools::IsWellFormed(const XmlString& text) {
    TiXmlDocument parsed;
    return ParseGuardedXml(parsed, text.CreateNarrowStringCopy());
}

void XmlDocumentTools::SetParsedName(XmlNode& node, std::wstring_view text, const std::vector<XmlNamespace>& declared) {
    node.name = ParseNamespacedText(text, declared);
}

void XmlDocumentTools::SetParsedContent(XmlNode& node, XmlString text, const std::vector<XmlNamespace>& declared) {
    // Most texts with a colon are no qualified names: "12:30", "C:\x".
    if (HasNamespace(text)) {
        // The split is stored first and judged afterwards. "psk:A4" keeps the prefix "psk" and the
        // content "A4". "12:30" is split into "12" and "30", but unless "12" is a known prefix,
        // control falls through and SetContent puts the whole text back.
        node.content = ParseNamespacedString(text, declared);
        if (IsKnownPrefix(node.content.GetPrefix(), declared))
            return;
    }
    node.SetContent(std::move(text));
}

// A declaration such as xmlns:abc="uri" is kept with its value unsplit and joins the list at once,
// so later attributes, names and contents can use "abc". The list only grows here, so a prefix
// stays known after its element ends.
void XmlDocumentTools::SetParsedAttribute(XmlNode& node, std::wstring_view name, std::wstring_view value,
                                          std::vector<XmlNamespace>& declared) {
    const size_t nameColon = FindPrefixEnd(name, declared);
    const std::wstring_view localName = nameColon == XmlString::kNotFound ? name : name.substr(nameColon + 1);
    if (nameColon != XmlString::kNotFound && name.substr(0, nameColon) == kDeclarationPrefix) {
        node.SetAttribute(localName, value, kDeclarationPrefix);
        declared.emplace_back(localName, value);
        return;
    }
    const size_t valueColon = FindPrefixEnd(value, declared);
    // A part that is missing has no buffer, as ParseNamespacedText leaves it.
    const auto prefixOf = [](std::wstring_view text, size_t colon) {
        return colon == XmlString::kNotFound ? XmlString() : XmlString(text.substr(0, colon));
    };
    const auto localOf = [](std::wstring_view text, size_t colon) {
        return XmlString(colon == XmlString::kNotFound ? text : text.substr(colon + 1));
    };
    // The lookup is by local name without the prefix. A name that is already there goes to
    // SetAttribute rather than being appended as a second entry.
    if (node.FindAttribute(localName)) {
        node.SetAttribute(
            {prefixOf(name, nameColon), localName, prefixOf(value, valueColon), localOf(value, valueColon)});
        return;
    }
    // Built where it is kept: a parse sets thousands of attributes, and each move of one moves four strings.
    XmlNodeAttribute& attribute = node.attributes.emplace_back();
    if (nameColon != XmlString::kNotFound)
        attribute.namePrefix = prefixOf(name, nameColon);
    attribute.name = XmlString(localName);
    if (valueColon != XmlString::kNotFound)
        attribute.valuePrefix = prefixOf(value, valueColon);
    attribute.value = localOf(value, valueColon);
}

void XmlDocumentTools::TinyXmlElementToXmlNode(XmlNode* parent, const TiXmlElement* element,
                                               std::vector<XmlNamespace>& declared) {
    // Without `consume` the element is only read.
    if (parent && element)
        ConvertTinyXmlElement(*parent, const_cast<TiXmlElement&>(*element), declared, false);
}

// The texts are decoded into two buffers that every element of a parse reuses, so that a text costs only the strings
// that keep it.
struct XmlDocumentTools::ParseBuffers {
    // Takes each attribute's name in turn, and then the element's own.
    std::wstring first;
    std::wstring second;
};

// The entry point for a whole tree: it makes the buffers that the overload below passes down.
void XmlDocumentTools::ConvertTinyXmlElement(XmlNode& parent, TiXmlElement& element,
                                             std::vector<XmlNamespace>& declared, bool consume) {
    ParseBuffers buffers;
    ConvertTinyXmlElement(parent, element, declared, consume, buffers);
}

void XmlDocumentTools::ConvertTinyXmlElement(XmlNode& parent, TiXmlElement& element,
                                             std::vector<XmlNamespace>& declared, bool consume, ParseBuffers& buffers) {
    // The parent owns the new node from the start, so there is nothing to free here if a later
    // step throws.
    parent.AddChildNode(new XmlNode());
    XmlNode& node = *parent.GetLastCreatedNode();

    auto& [first, second] = buffers;
    int attributeCount = 0;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        ++attributeCount;
    // TinyXML keeps attributes in a linked list, so they are counted first to let the vector
    // allocate once. The children get the same treatment below.
    node.attributes.reserve(attributeCount);
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        AssignUtf8(first, attribute->Name());
        AssignUtf8(second, attribute->Value());
        SetParsedAttribute(node, first, second, declared);
    }
    // The name and content come after the attributes, because the element may itself declare the
    // prefix they use.
    AssignUtf8(first, element.Value());
    SetParsedName(node, first, declared);
    // TinyXML's GetText gives null unless the element's first child is a text, so text that
    // follows a child element isn't read.
    const char* const text = element.GetText();
    SetParsedContent(node, text ? text : "", declared);
    // Needs both the name and the attributes in place: the name decides whether this applies, and
    // the "name" attribute is what gets changed.
    if (IsNamedPrintSchemaElement(node))
        UnscopeNodeName(&node);

    int childCount = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        ++childCount;
    node.children.reserve(childCount);
    for (TiXmlElement* child = element.FirstChildElement(); child;) {
        // The child overwrites both buffers, so nothing of this element may still be needed from
        // them.
        ConvertTinyXmlElement(node, *child, declared, consume, buffers);
        // Has to be fetched before RemoveChild deletes the child that leads to it.
        TiXmlElement* const next = child->NextSiblingElement();
        if (consume)
            element.RemoveChild(child);
        child = next;
    }
}

// Fills in prefixes on the caller's own tree before copying it. With a parent, the parent owns the
// result; without one, the caller does. A node that isn't printed gives null.
TiXmlElement* XmlDocumentTools::XmlNodeToTinyXmlElement(TiXmlElement* parent, XmlNode* node) {
    if (!node)
        return nullptr;
    SetPrintSchemaNamesOnNode(node);
    TiXmlElement* const element = TreeBuilder().Convert(*node).release();
    if (parent && element)
        parent->LinkEndChild(element);
    return element;
}

// Copies the attributes with the prefixes they have now; unlike XmlNodeToTinyXmlElement, it
// doesn't fill in missing ones first.
void XmlDocumentTools::AddAttributes(TiXmlElement* element, const XmlNode* node) {
    if (element && node)
        TreeBuilder().AddAttributes(*element, *node);
}

XmlString XmlNode::ExportToString(TiXmlDocument* document) {
    if (!document)
        return XmlString();
    // The document takes the element over and keeps it after the call. Anything it held before is
    // printed ahead of this node.
    if (TiXmlElement* const element = XmlDocumentTools::XmlNodeToTinyXmlElement(nullptr, this))
        document->LinkEndChild(element);
    TiXmlPrinter printer;
    document->Accept(&printer);
    return printer.CStr();
}

}  // namespace Corvane::PrintTicketLib
