/*
 * Moves a working node through a document and reads values at or below it. The Goto and Find
 * functions search from the working node and pass the result to MoveTo, while the getters read
 * through Current or search downwards without moving. A search without a result hands null to the
 * document as its new working node, so callers should check what a move returns before they read
 * on. Parameter lookups and the list of top-level elements start at the root instead.
 */
#include "printticket/xml/xml_reader.h"

#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_document_tools.h"

namespace Corvane::PrintTicketLib {

using Types::ElementType;
using Hint = XmlNode::SearchHint;

namespace {

// The first element of the type at or below a node that may be null.
const XmlNode* FindFrom(const XmlNode* start, ElementType type, const XmlString& name = XmlString()) {
    // Passing null through lets lookups be chained without a check after each step.
    return start ? start->FindElement(type, name, Hint::Down, true) : nullptr;
}

}  // namespace

XmlReader::XmlReader(XmlDocument* source, bool ownsDocument) : document(source) {
    // The calls go through the plain pointer either way; the owning one only ties the document's
    // lifetime to the reader.
    if (ownsDocument)
        ownedDocument.reset(source);
}

// Nobody else holds the document made here, so the reader has to own it.
XmlReader::XmlReader(XmlNode* node) : XmlReader(new XmlDocument(node, false), true) {}

// Without a working node, reads see an empty element.
const XmlNode& XmlReader::Current() const {
    // One shared element with no name, attributes, children or parent, so getters need no check of
    // their own.
    static const XmlNode nothing;
    return IsValid() ? *GetWorkingNode() : nothing;
}

XmlNode* XmlReader::MoveTo(XmlNode* node) {
    // Also keeps the shared empty element from becoming the working node. GotoParent, for one,
    // gets that very element from Ascend when there is no working node.
    if (!IsValid())
        return nullptr;
    document->SetWorkingNode(node);
    return node;
}

XmlNode* XmlReader::Search(ElementType type, const XmlString& name, Hint hint, bool includeStart) const {
    return Current().FindElement(type, name, hint, includeStart);
}

// Makes the node both root and working node. It needs a document, and after a clone the caller's
// pointer is no longer the node in use.
void XmlReader::SetSearchNode(XmlNode* node) {
    XmlNode* const root = GetRootNode();
    if (document->ownsRoot && root && root != node && root->Contains(node))
        node = node->Clone();  // the tree that holds the node is about to go
    document->SetRootNode(node);
    document->SetWorkingNode(node);
}

XmlNode* XmlReader::SetSearchNode(ElementType type, const XmlString& name) {
    // A search without a result passes null on as the new root.
    if (IsValid())
        SetSearchNode(Search(type, name, Hint::Down, true));
    // Asks for the working node again because the element found may have been replaced by its
    // clone.
    return GetWorkingNode();
}

XmlNode* XmlReader::GotoRoot() {
    return MoveTo(GetRootNode());
}

XmlNode* XmlReader::GotoParent() {
    // At the root this stays where it is and doesn't return null, so a loop that climbs until null
    // wouldn't end.
    return MoveTo(Current().Ascend(1));
}

XmlNode* XmlReader::GotoParent(ElementType type, const XmlString& name) {
    // The upward search also looks among the siblings of each ancestor, so the result need not be
    // an ancestor.
    return MoveTo(Search(type, name, Hint::Up, false));
}

XmlNode* XmlReader::GotoNextNode() {
    // Goes on past the subtree of the node where a caller began, up to the end of the whole tree.
    return MoveTo(Current().GetNextNode(true));
}

XmlNode* XmlReader::GotoNextNode(ElementType type, const XmlString& name, bool across) {
    return MoveTo(Search(type, name, across ? Hint::Across : Hint::Down, false));
}

XmlNode* XmlReader::GotoFirstChild() {
    return MoveTo(Current().GetFirstChildNode());
}

XmlNode* XmlReader::GotoChild(ElementType type, const XmlString& name) {
    return MoveTo(Search(type, name, Hint::Children, false));
}

XmlNode* XmlReader::GotoFirstSibling() {
    const XmlNode* const parent = Current().GetParentNode();
    // A root has no siblings and stays the working node.
    return MoveTo(parent ? parent->GetFirstChildNode() : GetWorkingNode());
}

XmlNode* XmlReader::GotoNextSibling() {
    return MoveTo(Current().GetNextSiblingNode());
}

XmlNode* XmlReader::GotoSibling(ElementType type, const XmlString& name) {
    // Takes the first match in the parent's list, which may lie before the working node or be that
    // node itself.
    return MoveTo(Search(type, name, Hint::Siblings, true));
}

XmlNode* XmlReader::GotoElementName(const XmlString& name) {
    // Each piece is searched from where the one before it ended. For A:B that means an element
    // named A first, then B at or below it. Elements of any type count.
    for (const XmlString& piece : name.Explode(L":"))
        FindNode(XmlString(), XmlString(), kNameAttribute, piece, Hint::Down, true);
    return GetWorkingNode();
}

XmlNode* XmlReader::FindNode(const XmlString& elementName, const XmlString& elementNamespace,
                             const XmlString& attributeName, const XmlString& attributeValue, Hint hint,
                             bool includeStart) {
    return MoveTo(Current().FindNode(elementName, elementNamespace, attributeName, attributeValue, hint, includeStart));
}

XmlNode* XmlReader::FindNodeOfType(ElementType type, const XmlString& name, bool includeStart) {
    return MoveTo(Search(type, name, Hint::Down, includeStart));
}

XmlNode* XmlReader::FindNodeOfType(ElementType type, const XmlString& elementNamespace, const XmlString& attributeName,
                                   const XmlString& attributeValue, Hint hint, bool includeStart) {
    return FindNode(ElementTypeToString(type), elementNamespace, attributeName, attributeValue, hint, includeStart);
}

ElementType XmlReader::GetCurrentNodeType() const {
    // Judges by the element's own name, whereas XmlNode::GetElementType goes by the value of its
    // name attribute.
    return ElementTypeFromString(Current().GetName());
}

XmlString XmlReader::GetCurrentNodeTypeString() const {
    return Current().GetName();
}

XmlString XmlReader::GetCurrentNodeNamespace() const {
    return Current().GetNamespace();
}

XmlString XmlReader::GetCurrentNodeContents() const {
    return Current().GetContent();
}

XmlString XmlReader::GetCurrentNodeContentNamespace() const {
    return Current().GetContentNamespace();
}

std::vector<XmlNodeAttribute> XmlReader::GetCurrentNodeAttributes() const {
    return Current().GetAttributes();
}

XmlString XmlReader::GetCurrentNodeAttributeValue(const XmlString& attributeName) const {
    return Current().GetAttributeValue(attributeName);
}

XmlString XmlReader::GetCurrentNodeNameNamespace() const {
    // This is the prefix of the attribute itself, the next function returns that of its value: for
    // p:name="q:Size" they give p and q.
    return Current().GetAttributeNamespace(kNameAttribute);
}

XmlString XmlReader::GetCurrentNodeNameValueNamespace() const {
    return Current().GetAttributeValueNamespace(kNameAttribute);
}

XmlNamespace XmlReader::GetElementName() const {
    // Joins the value's prefix with the value, so p:name="q:Size" gives {q, Size}.
    return {GetCurrentNodeNameValueNamespace(), GetCurrentNodeAttributeValue(kNameAttribute)};
}

int XmlReader::GetCurrentNodeChildCount() const {
    return Current().GetChildNodeCount();
}

std::vector<XmlNode*> XmlReader::GetCurrentNodeChildNodes() const {
    return Current().GetChildNodes();
}

std::vector<XmlNode*> XmlReader::GetCurrentNodeChildrenOfType(const XmlString& elementName) const {
    std::vector<XmlNode*> children = GetCurrentNodeChildNodes();
    // Only the returned list shrinks; the nodes still belong to the tree.
    std::erase_if(children, [&](const XmlNode* child) { return child->GetName() != elementName; });
    return children;
}

std::vector<XmlNode*> XmlReader::GetTopLevelElements() const {
    return GetRootNode() ? GetRootNode()->GetChildNodes() : std::vector<XmlNode*>();
}

XmlString XmlReader::GetElementValueContent(ElementType type, const XmlString& name) const {
    // Finds the element first and then the nearest Value at or below it. If either is missing the
    // result is empty, just as for a Value without content.
    const XmlNode* const value = FindFrom(FindFrom(GetWorkingNode(), type, name), ElementType::Value);
    return value ? value->GetContent() : XmlString();
}

XmlString XmlReader::GetOptionValueTagContent(const XmlString& name) const {
    return GetElementValueContent(ElementType::Option, name);
}

XmlString XmlReader::GetPropertyValueTagContent(const XmlString& name) const {
    return GetElementValueContent(ElementType::Property, name);
}

XmlString XmlReader::GetScoredPropertyValueTagContent(const XmlString& name) const {
    return GetElementValueContent(ElementType::ScoredProperty, name);
}

XmlString XmlReader::GetParameterInitValueTagContent(const XmlString& name) const {
    return GetElementValueContent(ElementType::ParameterInit, name);
}

XmlString XmlReader::GetParameterInitValueType() const {
    // Doesn't check that the working node is a ParameterInit; the first Value at or below it
    // counts.
    const XmlNode* const value = FindFrom(GetWorkingNode(), ElementType::Value);
    return value ? value->GetAttributeValue(kTypeAttribute) : XmlString();
}

XmlString XmlReader::GetFeatureOptionSelectionName(const XmlString& featureName) const {
    // Without a name the working node itself is taken as the feature, whatever its type.
    const XmlNode* const feature =
        featureName.IsEmpty() ? GetWorkingNode() : FindFrom(GetWorkingNode(), ElementType::Feature, featureName);
    // With several options, the first one nearest to the feature gives the name.
    const XmlNode* const option = FindFrom(feature, ElementType::Option);
    return option ? option->GetAttributeValue(kNameAttribute) : XmlString();
}

XmlVariant XmlReader::ExtractVariantFromValueElement(const XmlNode* valueElement) {
    if (!valueElement)
        return {};
    // The text goes in as it stands, together with the type that the element's type attribute
    // names.
    return {valueElement->GetContent(), ValueDataTypeFromString(valueElement->GetAttributeValue(kTypeAttribute))};
}

XmlNode* XmlReader::GetUniqueParameterNode(const XmlString& name) const {
    const XmlNode* const root = GetRootNode();
    if (!root)
        return nullptr;
    // The tree is searched for the converted name, so callers pass the name as it is before that
    // conversion.
    const XmlString uniqueName = XmlDocumentTools::CreateUniqueParameterName(name);
    XmlNode* const initializer = root->FindElement(ElementType::ParameterInit, uniqueName, Hint::Down, true);
    // A ParameterInit wins over a ParameterDef of the same name, wherever the two stand in the
    // document.
    return initializer ? initializer : root->FindElement(ElementType::ParameterDef, uniqueName, Hint::Down, true);
}

bool XmlReader::GetUniqueParameterString(const XmlString& name, XmlString& value) const {
    // If the ParameterInit has no Value, the ParameterDef isn't tried. On failure the caller's
    // variable keeps its content.
    const XmlNode* const element = FindFrom(GetUniqueParameterNode(name), ElementType::Value);
    if (element)
        value = element->GetContent();
    return element != nullptr;
}

bool XmlReader::GetUniqueParameterInt(const XmlString& name, int& value) const {
    XmlString text;
    if (!GetUniqueParameterString(name, text))
        return false;
    // True means that a Value was found, not that its text is a number.
    value = text.GetAsInt();
    return true;
}

bool XmlReader::GetUniqueParameterDouble(const XmlString& name, double& value) const {
    XmlString text;
    if (!GetUniqueParameterString(name, text))
        return false;
    value = text.GetAsDouble();
    return true;
}

XmlString XmlReader::GetElementDisplayName() const {
    // The search goes breadth-first through the whole subtree. A property directly under the
    // working node comes before one in a nested element, but the nested one is returned if there
    // is no other. The getters below work the same way.
    return GetPropertyValueTagContent(L"DisplayName");
}

XmlString XmlReader::GetElementDisplayHint() const {
    return GetPropertyValueTagContent(L"DisplayHint");
}

XmlString XmlReader::GetElementDisplayDescription() const {
    return GetPropertyValueTagContent(L"DisplayDescription");
}

XmlString XmlReader::GetElementCommonName() const {
    return GetPropertyValueTagContent(L"CommonName");
}

XmlString XmlReader::GetElementAliases() const {
    return GetPropertyValueTagContent(L"PropertyAliases");
}

Types::ControlDisplayHint XmlReader::GetElementControlDisplayHint() const {
    // A missing property arrives here as an empty string, so the conversion function decides what
    // the default is. The same holds for the property group.
    return ControlDisplayHintFromString(GetPropertyValueTagContent(L"ControlDisplayHint"));
}

Types::PropertyGroup XmlReader::GetElementPropertyGroup() const {
    return PropertyGroupFromString(GetPropertyValueTagContent(L"PropertyGroup"));
}

bool XmlReader::GetElementRefresh() const {
    const XmlString text = GetPropertyValueTagContent(L"RequiresRefresh");
    // A missing or empty property counts as true, so an element must say explicitly that it needs
    // no refresh.
    return text.IsEmpty() || text.GetAsBool();
}

XmlString XmlReader::GetElementDisplayGroup() const {
    XmlString group = GetPropertyValueTagContent(L"DisplayGroup");
    // An explicit group wins. Without a working node the result stays empty; otherwise the empty
    // element would be given a default group too.
    if (!group.IsEmpty() || !IsValid())
        return group;
    // The prefix of the name's value picks the default: names with the keywords prefix go to the
    // page setup group, others to Print Preferences.
    return GetCurrentNodeNameValueNamespace() == kKeywordsPrefix ? kPageSetupGroupName : L"Print Preferences";
}

}  // namespace Corvane::PrintTicketLib
