/*
 * Creates default ticket and capabilities documents, merges tickets and tidies trees, and brings a
 * document's namespace declarations in line with the prefixes its content uses.
 * FindNamespacesInNode derives a URI for each prefix it meets, and AddNamespacesFromContent then
 * declares those the document lacks. The functions that take a document pointer or reference
 * change that document in place, while MergeTickets leaves both inputs alone and returns a new
 * one. Parameters are written and deleted through an XmlWriter, which works over the document's
 * one shared cursor.
 */
#include "printticket/xml/xml_document_tools.h"

#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_writer.h"

#include <algorithm>
#include <set>

namespace Corvane::PrintTicketLib {

using Types::ElementType;

namespace {

XmlString DriverNamespaceUri(const XmlString& path) {
    return XmlString(kSchemaHost) + L"/windows/printdrivers/" + path;
}

// Relies on the default constructor giving the document a root, which is named here without a null
// check.
XmlDocument CreateDefaultDocument(ElementType rootType) {
    XmlDocument document;
    document.GetRootNode()->SetName(ElementTypeToString(rootType));
    document.SetDefaultAttributes();
    document.AddNamespace(kUniquePrefix, DriverNamespaceUri(L"generic/unique"));
    return document;
}

// The names end up as one comma-separated text in a single parameter. An empty list still writes
// the parameter, with an empty text.
void AddNameList(XmlDocument* document, const XmlString& parameter, const std::vector<XmlString>& names) {
    if (!document)
        return;
    XmlString joined;
    for (const XmlString& name : names)
        joined.AddDelimitedItem(name, L",");
    XmlWriter(document).AddUniqueParameterInit(parameter, joined);
}

// An empty prefix prints as "psk", so the two are one.
XmlString PrintedNamePrefix(const XmlNode& node) {
    const XmlString prefix = node.GetAttributeValueNamespace(kNameAttribute);
    return prefix.IsEmpty() ? XmlString(kKeywordsPrefix) : prefix;
}

// The scope has to be compared as well as the name, because parsing moves the scope word out of
// the name: "PageMediaSize" and "JobMediaSize" both carry the name "MediaSize" and differ in scope
// alone. Options and values are left out of the test, so a setting matches whatever it is set to.
bool IsSameSetting(const XmlNode& left, const XmlNode& right) {
    return left.GetName().View() == right.GetName().View() && left.GetNameScope() == right.GetNameScope() &&
           left.GetAttributeValue(kNameAttribute).View() == right.GetAttributeValue(kNameAttribute).View() &&
           PrintedNamePrefix(left) == PrintedNamePrefix(right);
}

// A match is overwritten where it stands, so the base's order is kept, and the search ends there.
// A setting without a match goes to the end, where a later setting of the same identity will find
// it.
void MergeSetting(XmlNode& root, const XmlNode& setting) {
    for (XmlNode* child = root.GetFirstChildNode(); child; child = child->GetNextSiblingNode()) {
        if (IsSameSetting(*child, setting)) {
            child->MakeCopyOf(&setting);
            return;
        }
    }
    root.AddChildNodeCopy(&setting);
}

// Looks at the prefixes of attribute values, not at those of element names or contents. The set
// holds views rather than copies, so the strings behind them must outlive it.
void GatherValuePrefixes(const XmlNode& node, std::set<std::wstring_view>& prefixes) {
    for (const XmlNodeAttribute& attribute : node.GetAttributes()) {
        if (!attribute.valuePrefix.IsEmpty())
            prefixes.insert(attribute.valuePrefix.View());
    }
    for (const XmlNode* child : node.GetChildNodes())
        GatherValuePrefixes(*child, prefixes);
}

}  // namespace

XmlDocument XmlDocumentTools::CreateDefaultPrintTicketDocument() {
    return CreateDefaultDocument(ElementType::PrintTicket);
}

XmlDocument XmlDocumentTools::CreateDefaultPrintCapabilitiesDocument() {
    return CreateDefaultDocument(ElementType::PrintCapabilities);
}

void XmlDocumentTools::SetAllowableFieldsList(XmlDocument* document, const std::vector<XmlString>& fields) {
    AddNameList(document, kAllowableFieldsName, fields);
}

void XmlDocumentTools::SetSuppressFieldList(XmlDocument* document, const std::vector<XmlString>& fields) {
    AddNameList(document, kSuppressFieldsName, fields);
}

void XmlDocumentTools::SetSuppressGroupList(XmlDocument* document, const std::vector<XmlString>& groups) {
    AddNameList(document, kSuppressGroupsName, groups);
}

// Works on what is below the node, not on the node itself. A Property goes together with all it
// contains, and an Option is entered so that its own children get the same treatment. Children of
// other kinds are not entered.
void XmlDocumentTools::CleanNodeForPrintTicket(XmlNode* node) {
    if (!node)
        return;
    for (XmlNode* child : node->GetChildNodes()) {
        if (child->Is(ElementType::Option))
            CleanNodeForPrintTicket(child);
        else if (child->Is(ElementType::Property))
            node->RemoveChildNode(child);
        else
            child->RemoveAttribute(kConstrainedAttribute);
    }
}

// The set drops duplicates and puts the result in prefix order. A dot in a prefix becomes a slash
// in the URI: "abc.tray" keeps its prefix and gets a URI ending in
// "/windows/printdrivers/abc/tray". The URI comes from the prefix alone, even for a standard one
// such as "psk", so a caller has to pass over prefixes that are already declared.
std::vector<XmlNamespace> XmlDocumentTools::FindNamespacesInNode(const XmlNode* node) {
    std::set<std::wstring_view> prefixes;
    if (node)
        GatherValuePrefixes(*node, prefixes);
    std::vector<XmlNamespace> found;
    for (const std::wstring_view prefix : prefixes) {
        XmlString path = prefix;
        path.Replace(L".", L"/");
        found.emplace_back(prefix, DriverNamespaceUri(path));
    }
    return found;
}

void XmlDocumentTools::AddNamespacesFromContent(XmlDocument& document) {
    for (const XmlNamespace& used : FindNamespacesInNode(document.GetRootNode())) {
        // A declaration can be in the document's list or still be just an attribute of the root:
        // xmlns:abc is stored as the attribute "abc" with the name prefix "xmlns". Without a root
        // the list is empty, so the root isn't touched here.
        if (!document.HasNamespace(used.GetPrefix()) &&
            document.GetRootNode()->GetAttributeNamespace(used.GetPrefix()) != kDeclarationPrefix)
            document.AddNamespace(used.GetPrefix(), used.GetName());
    }
}

void XmlDocumentTools::LoadNamespacesForDocument(XmlDocument* document) {
    if (!document || !document->GetRootNode())
        return;
    // Loops over a copy, so that the loop holds even if AddNamespace changes the root's
    // attributes. A bare "xmlns" has no name prefix and is passed over.
    for (const XmlNodeAttribute& attribute : std::vector(document->GetRootNode()->GetAttributes())) {
        if (attribute.namePrefix == kDeclarationPrefix)
            document->AddNamespace(attribute.name, attribute.value);
    }
}

// Top-level settings are replaced whole, with their options. If the base has MediaSize and
// Orientation and the other ticket has MediaSize and Duplex, the result is the other's MediaSize,
// the base's Orientation, then Duplex. If either document has no root, the result is a plain copy
// of the base.
XmlDocument XmlDocumentTools::MergeTickets(const XmlDocument& overriding, const XmlDocument& base) {
    XmlDocument merged(base);
    if (!overriding.GetRootNode() || !base.GetRootNode())
        return merged;
    XmlNode& root = *merged.GetRootNode();
    for (const XmlNode* setting : overriding.GetRootNode()->GetChildNodes())
        MergeSetting(root, *setting);

    // A ticket that was built and never printed has no "xmlns" on its declarations yet.
    for (const XmlNodeAttribute& attribute : overriding.GetRootNode()->GetAttributes()) {
        const bool isDeclaration =
            attribute.namePrefix == kDeclarationPrefix || overriding.HasNamespace(attribute.name);
        // A declaration that the base already has stays as it is, URI included.
        if (isDeclaration && !root.HasAttribute(attribute.name))
            root.SetAttribute(attribute);
    }
    return merged;
}

void XmlDocumentTools::RemoveDevmodeSnapshot(XmlDocument* document) {
    if (document)
        XmlWriter(document).DeleteElement(nullptr, ElementType::ParameterInit, kDevmodeSnapshotName);
}

// A root without a name is a mere wrapper. As TrimRoot leaves no root unless there is exactly one
// child, callers must be ready for a null root afterwards.
void XmlDocumentTools::RemoveDeadRoot(XmlDocument& document) {
    if (document.GetRootNode() && document.GetRootNode()->GetName().IsEmpty())
        document.TrimRoot();
}

}  // namespace Corvane::PrintTicketLib
