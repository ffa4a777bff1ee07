#pragma once

#include "printticket/xml/types.h"
#include "printticket/xml/xml_namespace.h"

#include <memory>
#include <vector>

class TiXmlDocument;

namespace Corvane::PrintTicketLib {

struct XmlNodeSearchData;

struct XmlNodeAttribute {
    XmlString namePrefix;
    XmlString name;
    XmlString valuePrefix;
    XmlString value;
};

// One element of a Print Schema tree. It owns its children. Prefixes are kept apart from names and values, and take
// no part in any lookup.
class CONFIGBASE_API XmlNode {
public:
    enum class NodeTarget { Root, Parent, LastChild, Self };

    enum class SearchHint {
        Up,        // the node, then each ancestor among its siblings
        Down,      // the node, then its subtree breadth-first
        Children,  // its children only
        Siblings,  // its parent's children
        Across,    // down from the node, from its next sibling, and from its parent's next sibling
    };

    XmlNode() = default;
    explicit XmlNode(const XmlNode* source);
    XmlNode(const XmlNode& source) : XmlNode(&source) {}
    XmlNode(XmlString name, XmlString content);
    XmlNode& operator=(const XmlNode& source);
    virtual ~XmlNode();

    // Drops children and attributes; a root loses its name and content too.
    virtual void Clear();
    // Destroys the node with its subtree. A root stays.
    virtual void Prune();
    // Destroys the node but keeps its children, and returns the node that now holds them or is the root. A root that
    // doesn't have exactly one child stays, and the result is null.
    virtual XmlNode* Delete();
    virtual void MakeCopyOf(const XmlNode* source);
    virtual XmlNode* Clone() const;
    // A node that is added becomes the property of its new parent.
    virtual void AddChildNode(XmlNode* node);
    virtual void AddChildNodeCopy(const XmlNode* node);
    virtual XmlNode* AddNode(const XmlString& name, const XmlString& content);
    virtual void AddNode(XmlNode* node, NodeTarget target);
    // Adds either copies of the node's children or the node itself.
    virtual void MergeNode(XmlNode* node, bool copyChildren);
    virtual void RemoveChildNode(XmlNode* node);
    virtual void Initialize();

    XmlNode* GetParentNode() const { return parent; }
    void SetParentNode(XmlNode* node) { parent = node; }
    XmlNode* GetRootNode() const;
    XmlNode* GetNode(NodeTarget target) const;
    XmlNode* Ascend(int levels) const;
    int GetChildNodeCount() const { return static_cast<int>(children.size()); }
    XmlNode* GetChildNode(int index) const;
    XmlNode* GetFirstChildNode() const { return GetChildNode(0); }
    XmlNode* GetLastCreatedNode() const { return GetChildNode(GetChildNodeCount() - 1); }
    int GetChildNodeIndex(const XmlNode* node) const;
    std::vector<XmlNode*> GetChildNodes() const;
    XmlNode* GetNextSiblingNode() const { return JumpToSibling(1); }
    XmlNode* GetPreviousSiblingNode() const { return JumpToSibling(-1); }
    XmlNode* JumpToSibling(int offset) const;
    // The next node in document order, with or without this one's subtree.
    XmlNode* GetNextNode(bool descend = true) const;
    // Whether the node is this one or lies below it.
    bool Contains(const XmlNode* node) const;

    void SetName(XmlString localName) { name.SetName(std::move(localName)); }
    const XmlString& GetName() const { return name.GetName(); }
    void SetNamespace(XmlString prefix) { name.SetPrefix(std::move(prefix)); }
    const XmlString& GetNamespace() const { return name.GetPrefix(); }
    XmlString GetNamespacedName() const { return name.GetQualifiedName(); }
    bool Is(Types::ElementType type) const;
    void SetContent(XmlString text, XmlString prefix = XmlString());
    void SetContent(int value) { content.SetName(XmlString(value)); }
    void SetContent(double value, int precision) { content.SetName(XmlString(value, precision)); }
    void SetContentNamespace(XmlString prefix) { content.SetPrefix(std::move(prefix)); }
    const XmlString& GetContentNamespace() const { return content.GetPrefix(); }
    const XmlString& GetContent() const { return content.GetName(); }
    XmlString GetNamespacedContent() const { return content.GetQualifiedName(); }
    void SetNameScope(Types::NameScope scope) { nameScope = scope; }
    Types::NameScope GetNameScope() const { return nameScope; }
    void SetValueType(Types::ValueDataType type);
    // The type that the "name" attribute names, not the element's own.
    Types::ElementType GetElementType() const;

    // Setting an attribute with an empty prefix keeps the prefix it has.
    void SetAttribute(XmlString name, XmlString value, XmlString namePrefix = XmlString(),
                      XmlString valuePrefix = XmlString());
    void SetAttribute(const XmlString& name, int value, const XmlString& namePrefix = XmlString(),
                      const XmlString& valuePrefix = XmlString());
    void SetAttribute(const XmlString& name, double value, int precision, const XmlString& namePrefix = XmlString(),
                      const XmlString& valuePrefix = XmlString());
    void SetAttribute(XmlNodeAttribute attribute);
    void SetAttributeNamespace(const XmlString& name, const XmlString& prefix);
    void SetAttributeValueNamespace(const XmlString& name, const XmlString& prefix);
    void ReplaceAttribute(const XmlString& name, XmlString newName, XmlString newValue);
    void ReplaceAttribute(const XmlString& name, const XmlNodeAttribute& attribute);
    void RenameAttribute(const XmlString& oldName, const XmlString& newName);
    void RemoveAttribute(const XmlString& name);
    bool HasAttribute(const XmlString& name) const { return FindAttribute(name.View()) != nullptr; }
    int GetAttributeIndex(const XmlString& name) const;
    XmlString GetAttributeValue(const XmlString& name) const;
    XmlString GetAttributeNamespace(const XmlString& name) const;
    XmlString GetAttributeValueNamespace(const XmlString& name) const;
    XmlNodeAttribute GetAttribute(int index) const;
    XmlNodeAttribute GetAttribute(const XmlString& name) const { return GetAttribute(GetAttributeIndex(name)); }
    int GetAttributeCount() const { return static_cast<int>(attributes.size()); }
    const std::vector<XmlNodeAttribute>& GetAttributes() const { return attributes; }
    const XmlNodeAttribute* FindAttribute(std::wstring_view name) const;
    XmlNodeAttribute* FindAttribute(std::wstring_view name);

    // An empty criterion is not used. The value may be that of any attribute.
    XmlNode* FindNode(const XmlString& elementName, const XmlString& elementNamespace, const XmlString& attributeName,
                      const XmlString& attributeValue, SearchHint hint, bool includeStart) const;
    XmlNode* FindNode(const XmlNodeSearchData& search) const;
    XmlNode* FindNode(const XmlString& elementName) const;
    // The first element of the type that has the name, or any name when that is empty.
    XmlNode* FindElement(Types::ElementType type, const XmlString& name, SearchHint hint, bool includeStart) const;

    // Printing fills in the missing Print Schema prefixes, and they stay in the tree.
    XmlString ExportToString();
    XmlString ExportToString(TiXmlDocument* document);

private:
    friend class XmlDocumentTools;

    std::unique_ptr<XmlNode> DetachChild(const XmlNode* node);

    XmlNode* parent = nullptr;
    std::vector<std::unique_ptr<XmlNode>> children;
    std::vector<XmlNodeAttribute> attributes;
    XmlNamespace content;
    XmlNamespace name;
    Types::NameScope nameScope = Types::NameScope::None;
    int indexInParent = 0;  // makes a step to a sibling cost the same in a list of any length
};

struct XmlNodeSearchData {
    enum Criterion : unsigned { kElementName = 1, kNamespace = 2, kAttributeName = 4, kAttributeValue = 8 };

    XmlString elementName;
    XmlString elementNamespace;  // recorded, never matched
    XmlString attributeName;
    XmlString attributeValue;
    XmlNode::SearchHint hint = XmlNode::SearchHint::Up;
    unsigned flags = 0;
    bool includeStart = true;
    const XmlNode* start = nullptr;
};

// Whether the element's name can begin with a scope word: Feature, Property and the three parameter elements.
CONFIGBASE_API bool IsNamedPrintSchemaElement(const XmlNode& node);

}  // namespace Corvane::PrintTicketLib
