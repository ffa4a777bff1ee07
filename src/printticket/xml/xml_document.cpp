/*
 * Keeps an XML tree together with a cursor into it, its namespace declarations and the texts of
 * its XML declaration. Text comes in through TinyXML, whose elements are converted into XmlNodes,
 * and goes out through PrintXmlTree. Searches and merges start from the cursor or from the root.
 * The tree may be borrowed: ownsRoot decides whether replacing the root or destroying the document
 * deletes it.
 */
#include "printticket/xml/xml_document.h"

#include "printticket/xml/guarded_parse.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/tree_printer.h"
#include "printticket/xml/xml_document_tools.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>

namespace Corvane::PrintTicketLib {

using Types::DocumentType;
using Types::ElementType;

namespace {

constexpr char kXmlVersion[] = "1.0";

}  // namespace

XmlDocument::XmlDocument() {
    Initialize(true);
}

// With owns false the tree is only borrowed and must outlive the document's use of it. Ownership
// is set last because Initialize turns it on.
XmlDocument::XmlDocument(XmlNode* root, bool owns) {
    Initialize(false);
    rootNode = workingNode = root;
    ownsRoot = owns;
}

XmlDocument::XmlDocument(const XmlDocument* other) : XmlDocument() {
    MakeCopyOf(other);
}

XmlDocument::XmlDocument(const XmlString& text) : XmlDocument() {
    ImportFromString(text);
}

// Delegating first gives this document an empty root, which the assignment can swap into the
// source, so that a moved-from document still has a tree.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept : XmlDocument() {
    *this = std::move(other);
}

XmlDocument& XmlDocument::operator=(const XmlDocument& other) {
    if (this != &other)
        MakeCopyOf(&other);
    return *this;
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) {
    // Swapping roots is right only when both trees are owned: a borrowed tree would change hands
    // along with the duty to delete it. Those cases, and a source without a root, are copied
    // instead.
    if (this == &other || !ownsRoot || !other.ownsRoot || !other.rootNode)
        return *this = other;
    std::swap(rootNode, other.rootNode);
    other.workingNode = other.rootNode;
    CopyAllButTree(other);
    return *this;
}

XmlDocument::~XmlDocument() {
    SetRootNode(nullptr);
}

// Overwrites the root pointer without deleting anything, so it may run only while no root is held.
void XmlDocument::Initialize(bool createRoot) {
    rootNode = workingNode = createRoot ? new XmlNode() : nullptr;
    ownsRoot = true;
    isValidated = false;
    declarationVersion = kXmlVersion;
    declarationEncoding = L"UTF-8";
}

// The old tree dies on return, unless it is borrowed or is the same node. The cursor is left
// alone, so a caller that goes on using the document must reset it.
void XmlDocument::SetRootNode(XmlNode* node) {
    const std::unique_ptr<XmlNode> previous(ownsRoot && rootNode != node ? rootNode : nullptr);
    rootNode = node;
}

void XmlDocument::MakeCopyOf(const XmlDocument* other) {
    if (!other)
        return;
    if (!rootNode)
        Initialize(true);
    rootNode->MakeCopyOf(other->rootNode);
    CopyAllButTree(*other);
}

// The cursor goes to this document's own root, since the other's cursor points into another tree.
void XmlDocument::CopyAllButTree(const XmlDocument& other) {
    workingNode = rootNode;
    declarationVersion = other.declarationVersion;
    declarationEncoding = other.declarationEncoding;
    namespaces = other.namespaces;
    debugString = other.debugString;
    isValidated = other.isValidated;
    if (!IsEmpty() && namespaces.empty())
        ParseDocumentNamespaces();
}

// A borrowed tree stays untouched, but the declaration texts are emptied either way; exporting
// with a declaration then prints just "<?xml ?>".
void XmlDocument::Clear() {
    if (rootNode && ownsRoot) {
        rootNode->Clear();
        workingNode = rootNode;
    }
    declarationVersion.Clear();
    declarationEncoding.Clear();
}

void XmlDocument::TrimRoot() {
    if (!rootNode)
        return;
    // Compared before Delete, which may replace the root. A cursor below the old root stays where
    // it is if an heir takes over; otherwise it follows the root, to null if nothing is left.
    const bool cursorSurvives = workingNode != rootNode;
    if (XmlNode* const heir = rootNode->Delete()) {
        rootNode = heir;
        if (cursorSurvives)
            return;
    } else {
        SetRootNode(nullptr);
    }
    workingNode = rootNode;
}

DocumentType XmlDocument::GetDocumentType() const {
    if (!rootNode)
        return DocumentType::None;
    switch (ElementTypeFromString(rootNode->GetName())) {
    case ElementType::PrintTicket:
        return DocumentType::PrintTicket;
    case ElementType::PrintCapabilities:
        return DocumentType::PrintCapabilities;
    default:
        return DocumentType::Other;
    }
}

bool XmlDocument::HasNamespace(const XmlString& prefix) const {
    return std::ranges::find(namespaces, prefix, &XmlNamespace::GetPrefix) != namespaces.end();
}

void XmlDocument::AddNamespace(XmlString prefix, XmlString uri) {
    // A repeated prefix replaces its entry and moves to the end of the list.
    std::erase_if(namespaces, [&](const XmlNamespace& entry) { return entry.GetPrefix() == prefix; });
    namespaces.emplace_back(prefix, uri);
    if (rootNode)
        rootNode->SetAttribute(std::move(prefix), std::move(uri));
}

// Appends without looking for duplicates, which is why CopyAllButTree calls it only for an empty
// list.
void XmlDocument::ParseDocumentNamespaces() {
    if (!rootNode)
        return;
    for (const XmlNodeAttribute& attribute : rootNode->GetAttributes()) {
        if (attribute.namePrefix == kDeclarationPrefix)
            namespaces.emplace_back(attribute.name, attribute.value);
    }
}

void XmlDocument::SetDefaultAttributes() {
    if (rootNode)
        rootNode->SetAttribute(L"version", L"1");
    AddNamespace(kFrameworkPrefix, L"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework");
    AddNamespace(L"xsi", L"http://www.w3.org/2001/XMLSchema-instance");
    AddNamespace(L"xsd", L"http://www.w3.org/2001/XMLSchema");
    AddNamespace(kKeywordsPrefix, L"http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords");
}

void XmlDocument::MergeContents(const XmlDocument& other, XmlNode::NodeTarget target) {
    if (XmlNode* const node = workingNode ? workingNode->GetNode(target) : nullptr)
        node->MergeNode(other.rootNode, true);
}

// Searches down from the root, wherever the cursor is; without a match nothing is merged.
void XmlDocument::MergeContents(const XmlDocument& other, ElementType type, const XmlString& name) {
    if (XmlNode* const node = rootNode ? rootNode->FindElement(type, name, XmlNode::SearchHint::Down, true) : nullptr)
        node->MergeNode(other.rootNode, true);
}

// The cursor moves only on success, so a failed search leaves it in place.
XmlNode* XmlDocument::AscendToNode(const XmlString& name, ElementType type) {
    if (!workingNode)
        return nullptr;
    constexpr auto kUp = XmlNode::SearchHint::Up;
    XmlNode* const found = type == ElementType::None
                               ? workingNode->FindNode(XmlString(), XmlString(), kNameAttribute, name, kUp, true)
                               : workingNode->FindElement(type, name, kUp, true);
    if (found)
        workingNode = found;
    return found;
}

// A match on the name attribute wins over one on the element's own name, even if the latter is
// nearer to the start.
XmlNode* XmlDocument::FindNamedNode(const XmlNode* start, const XmlString& name, XmlNode::SearchHint hint) {
    if (!start)
        return nullptr;
    const XmlString any;
    XmlNode* const found = start->FindNode(any, any, kNameAttribute, name, hint, true);
    return found ? found : start->FindNode(name, any, any, any, hint, true);
}

void XmlDocument::SetDebugString() {
    debugString = ExportToString(false);
}

void XmlDocument::ImportFromString(const XmlString& text) {
    TiXmlDocument parsed;
    // Nothing asks where in the text an element stood, so TinyXML need not count rows and columns as it goes.
    parsed.SetTabSize(0);
    ParseGuardedXml(parsed, text.CreateNarrowStringCopy());

    // Conversion hangs the top element under a placeholder, which is dropped when it has exactly
    // one child. Text without an element leaves the placeholder itself as the root.
    auto placeholder = std::make_unique<XmlNode>();
    std::vector<XmlNamespace> declared;
    if (TiXmlElement* const top = parsed.FirstChildElement())
        XmlDocumentTools::ConvertTinyXmlElement(*placeholder, *top, declared, true);
    XmlNode* const root = placeholder.release();
    // Must come before ownsRoot is set: SetRootNode still needs the old flag, or it would delete a
    // borrowed tree.
    SetRootNode(root->GetChildNodeCount() == 1 ? root->Delete() : root);
    ownsRoot = true;
    workingNode = rootNode;
    namespaces = std::move(declared);

    // A declaration counts only as the very first node; otherwise the defaults apply.
    const TiXmlDeclaration* const declaration = parsed.FirstChild() ? parsed.FirstChild()->ToDeclaration() : nullptr;
    declarationVersion = declaration ? declaration->Version() : kXmlVersion;
    declarationEncoding = declaration ? declaration->Encoding() : "utf-8";
}

// Although const, this can change the tree, because printing fills in missing Print Schema
// prefixes on the nodes themselves.
XmlString XmlDocument::ExportToString(bool withDeclaration) const {
    XmlNode empty;
    XmlNode& root = rootNode ? *rootNode : empty;
    return withDeclaration ? PrintXmlTree(root, &declarationVersion, &declarationEncoding) : PrintXmlTree(root);
}

}  // namespace Corvane::PrintTicketLib
