/*
 * Turns a sequence of calls into a tree by moving a cursor. Resolve picks the parent,
 * AppendNewNode hangs a new element there and steps into it, and CloseNode looks upward for an
 * element and steps out to its parent. The cursor lives in the document, so writers over one
 * document share it, while lastWorkingNode belongs to the single writer. Without a document the
 * cursor reads as null, and calls that depend on it do nothing.
 */
#include "printticket/xml/xml_writer.h"

#include "printticket/xml/keywords.h"

namespace Corvane::PrintTicketLib {

using Types::ElementType;
using Types::NameScope;
using Types::ValueDataType;
using Hint = XmlNode::SearchHint;

XmlWriter::XmlWriter(XmlNode* node) : ownedDocument(std::make_shared<XmlDocument>(node, false)) {
    // Copies of the writer copy this raw pointer too; the shared ownedDocument keeps its target
    // alive for them.
    document = ownedDocument.get();
}

XmlNode* XmlWriter::Resolve(const Parent& parent) const {
    // An explicit node is taken as it is, even null, and needs no document.
    if (const auto* const node = std::get_if<XmlNode*>(&parent.place))
        return *node;
    XmlNode* const working = GetWorkingNode();
    if (const auto* const target = std::get_if<NodeTarget>(&parent.place))
        return working ? working->GetNode(*target) : nullptr;
    return XmlDocument::FindNamedNode(working, std::get<XmlString>(parent.place), Hint::Up);
}

void XmlWriter::SetWorkingNode(XmlNode* node) {
    if (document)
        document->SetWorkingNode(node);
}

void XmlWriter::SetLastWorkingNode(XmlNode* node) {
    lastWorkingNode = node;
    SetWorkingNode(node);
}

// A null parent returns before anything is allocated and leaves the cursor where it was, so the
// next Add goes into the element that was already open.
XmlNode* XmlWriter::AppendNewNode(XmlString elementName, XmlString text, XmlNode* parent) {
    if (!parent)
        return nullptr;
    parent->AddChildNode(new XmlNode(std::move(elementName), std::move(text)));
    SetLastWorkingNode(parent->GetLastCreatedNode());
    // Not GetWorkingNode(), which is null for a writer without a document even though the element
    // was added under an explicit parent.
    return lastWorkingNode;
}

XmlNode* XmlWriter::AddNamedElement(ElementType type, const XmlString& name, NameScope scope, const Parent& parent) {
    XmlNode* const node = AppendNewNode(ElementTypeToString(type), XmlString(), Resolve(parent));
    if (node) {
        node->SetAttribute(kNameAttribute, name);
        node->SetNameScope(scope);
    }
    return node;
}

XmlNode* XmlWriter::AddFeature(const XmlString& name, NameScope scope, const Parent& parent) {
    return AddNamedElement(ElementType::Feature, name, scope, parent);
}

XmlNode* XmlWriter::AddProperty(const XmlString& name, NameScope scope, const Parent& parent) {
    return AddNamedElement(ElementType::Property, name, scope, parent);
}

XmlNode* XmlWriter::AddScoredProperty(const XmlString& name, NameScope scope, const Parent& parent) {
    return AddNamedElement(ElementType::ScoredProperty, name, scope, parent);
}

XmlNode* XmlWriter::AddParameterDef(const XmlString& name, NameScope scope, const Parent& parent) {
    return AddNamedElement(ElementType::ParameterDef, name, scope, parent);
}

XmlNode* XmlWriter::AddParameterRef(const XmlString& name, NameScope scope, const Parent& parent) {
    return AddNamedElement(ElementType::ParameterRef, name, scope, parent);
}

XmlNode* XmlWriter::AddParameterInit(const XmlString& name, NameScope scope, const Parent& parent) {
    return AddNamedElement(ElementType::ParameterInit, name, scope, parent);
}

XmlNode* XmlWriter::AddOption(const XmlString& name, const Parent& parent) {
    return AddNamedElement(ElementType::Option, name, NameScope::None, parent);
}

XmlNode* XmlWriter::AddOption(const XmlString& name, Types::ConstraintType constraint, const Parent& parent) {
    XmlNode* const option = AddOption(name, parent);
    if (option && constraint != Types::ConstraintType::Unspecified)
        option->SetAttribute(kConstrainedAttribute, ConstraintTypeToString(constraint));
    return option;
}

// The cursor ends up inside the Value, which has no typed Close of its own. Closing the enclosing
// element climbs past it: after AddProperty and AddValue, CloseProperty leaves the cursor at the
// Property's parent.
XmlNode* XmlWriter::AddValue(const XmlString& text, ValueDataType type, const Parent& parent) {
    XmlNode* const value = AppendNewNode(ElementTypeToString(ElementType::Value), text, Resolve(parent));
    if (value)
        value->SetValueType(type);
    return value;
}

XmlNode* XmlWriter::AddValue(int value, const Parent& parent) {
    return AddValue(XmlString(value), ValueDataType::Integer, parent);
}

XmlNode* XmlWriter::AddValue(const XmlString& text, const Parent& parent) {
    return AddValue(text, ValueDataType::String, parent);
}

XmlNode* XmlWriter::AddValue(double value, int decimals, const Parent& parent) {
    return AddValue(XmlString(value, decimals), ValueDataType::Decimal, parent);
}

// Strings pass through unchanged, while numbers are parsed from the text and formatted again: a
// Decimal holding "1.5" with precision 2 is written from the number 1.5 with two decimals.
XmlNode* XmlWriter::AddValue(const XmlVariant& value, const Parent& parent) {
    switch (value.GetDataType()) {
    case ValueDataType::String:
        return AddValue(value.GetStringValue(), parent);
    case ValueDataType::Integer:
        return AddValue(value.GetStringValue().GetAsInt(), parent);
    case ValueDataType::Decimal:
        return AddValue(value.GetDoubleValue(), value.GetPrecision(), parent);
    default:
        return nullptr;
    }
}

// Elements left open between the cursor and the match are closed along with it. When nothing
// matches, the result is null and lastWorkingNode keeps its value.
XmlNode* XmlWriter::CloseNode(const XmlString& name, ElementType type) {
    XmlNode* const closed = document ? document->AscendToNode(name, type) : nullptr;
    if (!closed)
        return nullptr;
    // The two pointers part here: lastWorkingNode stays on the closed element, so
    // MoveToLastWorkingNode can reopen it, and the cursor goes one level up. SetLastWorkingNode
    // would put both on the same node.
    lastWorkingNode = closed;
    SetWorkingNode(closed->Ascend(1));
    return closed->GetParentNode();
}

XmlNode* XmlWriter::CloseFeature(const XmlString& name) {
    return CloseNode(name, ElementType::Feature);
}

XmlNode* XmlWriter::CloseProperty(const XmlString& name) {
    return CloseNode(name, ElementType::Property);
}

XmlNode* XmlWriter::CloseOption(const XmlString& name) {
    return CloseNode(name, ElementType::Option);
}

XmlNode* XmlWriter::CloseScoredProperty(const XmlString& name) {
    return CloseNode(name, ElementType::ScoredProperty);
}

XmlNode* XmlWriter::CloseParameterDef(const XmlString& name) {
    return CloseNode(name, ElementType::ParameterDef);
}

XmlNode* XmlWriter::CloseParameterRef(const XmlString& name) {
    return CloseNode(name, ElementType::ParameterRef);
}

XmlNode* XmlWriter::CloseParameterInit(const XmlString& name) {
    return CloseNode(name, ElementType::ParameterInit);
}

XmlNode* XmlWriter::CloseCurrentNode() {
    return GetWorkingNode() ? CloseNode(XmlString(), GetWorkingNode()->GetElementType()) : nullptr;
}

// The result of the jump is stored even when it is null. lastWorkingNode is not touched, so
// MoveToLastWorkingNode can still lead back to it.
XmlNode* XmlWriter::MoveToSibling(int offset) {
    if (const XmlNode* const working = GetWorkingNode())
        SetWorkingNode(working->JumpToSibling(offset));
    return GetWorkingNode();
}

// Both pointers change only on a hit. The return value is the cursor either way, so a caller has
// to compare it with the earlier node to see whether the move worked.
XmlNode* XmlWriter::MoveToElement(ElementType type, Hint hint) {
    const XmlNode* const working = GetWorkingNode();
    if (XmlNode* const found = working ? working->FindElement(type, XmlString(), hint, false) : nullptr)
        SetLastWorkingNode(found);
    return GetWorkingNode();
}

XmlNode* XmlWriter::MoveToPreviousSiblingNode() {
    return MoveToSibling(-1);
}

XmlNode* XmlWriter::MoveToNextNode() {
    return MoveToSibling(1);
}

XmlNode* XmlWriter::MoveToLastNode() {
    SetWorkingNode(Resolve(NodeTarget::LastChild));
    return GetWorkingNode();
}

XmlNode* XmlWriter::MoveToLastWorkingNode() {
    SetWorkingNode(lastWorkingNode);
    return GetWorkingNode();
}

// Searches upward, unlike the untyped overload, which goes to the last child.
XmlNode* XmlWriter::MoveToLastNode(ElementType type) {
    return MoveToElement(type, Hint::Up);
}

// Searches downward, where the untyped overload steps to the next sibling.
XmlNode* XmlWriter::MoveToNextNode(ElementType type) {
    return MoveToElement(type, Hint::Down);
}

// The cursor does not move. With copy the caller keeps the original; without it the node itself
// joins the tree, unless the target does not resolve, in which case it stays with the caller.
void XmlWriter::InsertNode(XmlNode* node, bool copy, NodeTarget target) {
    XmlNode* const parent = Resolve(target);
    if (parent && node)
        parent->AddChildNode(copy ? node->Clone() : node);
}

bool XmlWriter::DeleteElement(const XmlNode* start, const XmlString& elementName, const XmlString& name) {
    if (!start)
        start = GetRootNode();
    XmlNode* const doomed =
        start ? start->FindNode(elementName, XmlString(), kNameAttribute, name, Hint::Down, true) : nullptr;
    if (!doomed)
        return false;
    if (XmlNode* const survivor = doomed->GetParentNode()) {
        // The pointers have to leave the subtree before Prune, while Contains can still compare
        // them with its nodes.
        if (doomed->Contains(GetWorkingNode()))
            SetWorkingNode(survivor);
        if (doomed->Contains(lastWorkingNode))
            lastWorkingNode = survivor;
        if (doomed->Contains(GetRootNode()))
            document->rootNode = survivor;  // a document over a node of someone else's tree
        doomed->Prune();
    }
    return true;
}

bool XmlWriter::DeleteElement(const XmlNode* start, ElementType type, const XmlString& name) {
    return DeleteElement(start, ElementTypeToString(type), name);
}

void XmlWriter::SetAttribute(const XmlString& name, const XmlString& value) {
    if (XmlNode* const working = GetWorkingNode())
        working->SetAttribute(name, value);
}

void XmlWriter::SetAttribute(const XmlString& name, int value) {
    SetAttribute(name, XmlString(value));
}

void XmlWriter::SetAttribute(const XmlString& name, double value) {
    SetAttribute(name, XmlString(value, 1));
}

void XmlWriter::SetAttributeNamespace(const XmlString& name, const XmlString& prefix, NodeTarget target) {
    if (XmlNode* const node = Resolve(target))
        node->SetAttributeNamespace(name, prefix);
}

// The prefix belongs to the value of the name attribute, whereas SetAttributeNamespace puts it on
// the attribute itself.
void XmlWriter::SetNameAttributeNamespace(const XmlString& prefix, NodeTarget target) {
    if (XmlNode* const node = Resolve(target))
        node->SetAttributeValueNamespace(kNameAttribute, prefix);
}

void XmlWriter::SetContentNamespace(const XmlString& prefix, NodeTarget target) {
    if (XmlNode* const node = Resolve(target))
        node->SetContentNamespace(prefix);
}

}  // namespace Corvane::PrintTicketLib
