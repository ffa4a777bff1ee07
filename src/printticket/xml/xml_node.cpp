/*
 * Builds, copies and rearranges a tree of elements, where a parent owns its children and a child
 * points back to its parent without owning it. AddChildNode, DetachChild and MakeCopyOf keep that
 * back pointer and the child's recorded index in step with the list of children. The steps to
 * siblings and through the document rest on those two values, so a change to the list has to
 * update them too.
 */
#include "printticket/xml/xml_node.h"

#include "printticket/xml/keywords.h"

#include <algorithm>

namespace Corvane::PrintTicketLib {

using Types::ElementType;

XmlNode::XmlNode(const XmlNode* source) {
    if (source)
        XmlNode::MakeCopyOf(source);
}

XmlNode::XmlNode(XmlString localName, XmlString text)
    : content(XmlString(), std::move(text)), name(XmlString(), std::move(localName)) {}

// Only what the node holds is replaced. Its parent and its index there stay, so a node can be
// assigned to while it sits in a tree.
XmlNode& XmlNode::operator=(const XmlNode& source) {
    MakeCopyOf(&source);
    return *this;
}

XmlNode::~XmlNode() = default;

void XmlNode::Initialize() {
    parent = nullptr;
    nameScope = Types::NameScope::None;
}

void XmlNode::Clear() {
    children.clear();
    attributes.clear();
    if (!parent) {
        name.Clear();
        content.Clear();
    }
}

// The node is destroyed inside this call, so nothing may touch it afterwards.
void XmlNode::Prune() {
    if (parent)
        parent->RemoveChildNode(this);
}

XmlNode* XmlNode::Delete() {
    if (XmlNode* const heir = parent) {
        // Keeps the node alive until the function returns, since the loop still walks its
        // children. They go to the end of the parent's list: [a, x, b] with x holding c and d
        // becomes [a, b, c, d].
        const std::unique_ptr<XmlNode> self = heir->DetachChild(this);
        for (auto& child : children)
            heir->AddChildNode(child.release());
        return heir;
    }
    if (children.size() != 1)
        return nullptr;
    // Takes over the root itself, which must therefore come from new and have no other owner. The
    // only child is detached first and becomes the new root.
    const std::unique_ptr<XmlNode> self(this);
    return DetachChild(GetFirstChildNode()).release();
}

void XmlNode::MakeCopyOf(const XmlNode* source) {
    if (!source) {
        Clear();
        return;
    }
    if (source == this)
        return;

    // The source may lie below this node, so the old children go last.
    std::vector<std::unique_ptr<XmlNode>> others;
    others.reserve(source->children.size());
    for (const auto& child : source->children)
        others.emplace_back(child->Clone());
    attributes = source->attributes;
    content = source->content;
    name = source->name;
    nameScope = source->nameScope;
    children.swap(others);
    // The clones come without a parent and with index 0, so both links are set here.
    for (int index = 0; const auto& child : children) {
        child->parent = this;
        child->indexInParent = index++;
    }
}

XmlNode* XmlNode::Clone() const {
    return new XmlNode(this);
}

// The node must come from new and must not belong to another parent, or two owners would delete
// it.
void XmlNode::AddChildNode(XmlNode* node) {
    if (!node)
        return;
    node->parent = this;
    // Read before the push, the count is the position that the new child will get.
    node->indexInParent = GetChildNodeCount();
    children.push_back(std::unique_ptr<XmlNode>(node));
}

void XmlNode::AddChildNodeCopy(const XmlNode* node) {
    if (node)
        AddChildNode(node->Clone());
}

XmlNode* XmlNode::AddNode(const XmlString& localName, const XmlString& text) {
    AddChildNode(new XmlNode(localName, text));
    return GetLastCreatedNode();
}

// Without a target, such as the parent of a root, nothing is added and the node stays with the
// caller.
void XmlNode::AddNode(XmlNode* node, NodeTarget target) {
    if (XmlNode* const newParent = GetNode(target))
        newParent->AddChildNode(node);
}

void XmlNode::MergeNode(XmlNode* node, bool copyChildren) {
    if (!copyChildren) {
        AddChildNode(node);
    } else if (node) {
        // The list is a snapshot, so merging a node into itself ends after one copy of each child.
        // The source node stays with the caller.
        for (const XmlNode* child : node->GetChildNodes())
            AddChildNodeCopy(child);
    }
}

void XmlNode::RemoveChildNode(XmlNode* node) {
    // The returned owner is dropped at once, which destroys the child and its subtree.
    DetachChild(node);
}

std::unique_ptr<XmlNode> XmlNode::DetachChild(const XmlNode* node) {
    const int index = GetChildNodeIndex(node);
    if (index < 0)
        return nullptr;
    std::unique_ptr<XmlNode> child = std::move(children[index]);
    // Children behind the gap move down by one: without b, [a, b, c, d] leaves c at 1 and d at 2.
    for (auto later = children.erase(children.begin() + index); later != children.end(); ++later)
        --(*later)->indexInParent;
    child->parent = nullptr;
    return child;
}

XmlNode* XmlNode::GetRootNode() const {
    return Ascend(INT_MAX);
}

XmlNode* XmlNode::GetNode(NodeTarget target) const {
    switch (target) {
    case NodeTarget::Root:
        return GetRootNode();
    case NodeTarget::Parent:
        return parent;
    case NodeTarget::LastChild:
        return GetLastCreatedNode();
    case NodeTarget::Self:
        return Ascend(0);
    }
    return nullptr;
}

// Stops at the root when there are fewer ancestors than levels. Zero gives the node itself.
XmlNode* XmlNode::Ascend(int levels) const {
    auto* node = const_cast<XmlNode*>(this);
    for (; levels > 0 && node->parent; --levels)
        node = node->parent;
    return node;
}

XmlNode* XmlNode::GetChildNode(int index) const {
    return index >= 0 && index < GetChildNodeCount() ? children[index].get() : nullptr;
}

int XmlNode::GetChildNodeIndex(const XmlNode* node) const {
    // The recorded index counts only if that slot really holds the node, so the child of another
    // parent gives -1.
    return node && GetChildNode(node->indexInParent) == node ? node->indexInParent : -1;
}

std::vector<XmlNode*> XmlNode::GetChildNodes() const {
    std::vector<XmlNode*> nodes(children.size());
    std::ranges::transform(children, nodes.begin(), &std::unique_ptr<XmlNode>::get);
    return nodes;
}

XmlNode* XmlNode::JumpToSibling(int offset) const {
    return parent ? parent->GetChildNode(parent->GetChildNodeIndex(this) + offset) : nullptr;
}

XmlNode* XmlNode::GetNextNode(bool descend) const {
    if (descend && !children.empty())
        return GetFirstChildNode();
    // Climbs until some ancestor has a next sibling. If a holds b and c, and b holds d, then d has
    // no sibling, b has c, and c is the result.
    for (const XmlNode* node = this; node; node = node->parent) {
        if (XmlNode* const sibling = node->GetNextSiblingNode())
            return sibling;
    }
    return nullptr;
}

bool XmlNode::Contains(const XmlNode* node) const {
    while (node && node != this)
        node = node->parent;
    return node != nullptr;
}

bool XmlNode::Is(ElementType type) const {
    return GetName().View() == ElementKeyword(type);
}

void XmlNode::SetContent(XmlString text, XmlString prefix) {
    // Replaces the prefix as well, so a call without one drops the old prefix.
    content = XmlNamespace(std::move(prefix), std::move(text));
}

void XmlNode::SetValueType(Types::ValueDataType type) {
    SetAttribute(kTypeAttribute, ValueDataTypeToString(type));
}

ElementType XmlNode::GetElementType() const {
    return ElementTypeFromString(GetAttributeValue(kNameAttribute));
}

bool IsNamedPrintSchemaElement(const XmlNode& node) {
    static constexpr ElementType kNamed[] = {ElementType::Feature, ElementType::Property, ElementType::ParameterInit,
                                             ElementType::ParameterRef, ElementType::ParameterDef};
    return std::ranges::any_of(kNamed, [&](ElementType type) { return node.Is(type); });
}

}  // namespace Corvane::PrintTicketLib
