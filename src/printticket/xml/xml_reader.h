#pragma once

#include "printticket/xml/xml_document.h"
#include "printticket/xml/xml_variant.h"

namespace Corvane::PrintTicketLib {

// Reads the Print Schema vocabulary at a document's working node. Names are given without prefix and scope word
// ("MediaSize"), and an empty name means any.
class CONFIGBASE_API XmlReader {
public:
    XmlReader() = default;
    explicit XmlReader(XmlDocument& document) : document(&document) {}
    explicit XmlReader(XmlDocument* document, bool ownsDocument = false);
    // Reads the node's subtree with a cursor of its own; the tree stays with its owner.
    explicit XmlReader(XmlNode* node);
    // Copies share the document; one that is owned lives as long as the last of them.
    XmlReader(const XmlReader&) = default;
    XmlReader& operator=(const XmlReader&) = default;
    virtual ~XmlReader() = default;

    bool IsValid() const { return GetWorkingNode() != nullptr; }
    XmlDocument* GetDocument() const { return document; }
    XmlNode* GetRootNode() const { return document ? document->GetRootNode() : nullptr; }
    XmlNode* GetWorkingNode() const { return document ? document->GetWorkingNode() : nullptr; }
    // Narrows the document to the node's subtree.
    void SetSearchNode(XmlNode* node);
    XmlNode* SetSearchNode(Types::ElementType type, const XmlString& name);

    // Moves return the new working node. One that fails leaves none, and then all fail, GotoRoot too, until the
    // working node is set again.
    XmlNode* GotoRoot();
    XmlNode* GotoParent();
    XmlNode* GotoParent(Types::ElementType type, const XmlString& name = XmlString());
    XmlNode* GotoNextNode();
    XmlNode* GotoNextNode(Types::ElementType type, const XmlString& name = XmlString(), bool across = false);
    XmlNode* GotoFirstChild();
    XmlNode* GotoNextChild() { return GotoFirstChild(); }
    XmlNode* GotoChild(Types::ElementType type, const XmlString& name = XmlString());
    XmlNode* GotoFirstSibling();
    XmlNode* GotoNextSibling();
    XmlNode* GotoSibling(Types::ElementType type, const XmlString& name = XmlString());
    XmlNode* GotoElementName(const XmlString& name);
    XmlNode* FindNode(const XmlString& elementName, const XmlString& elementNamespace, const XmlString& attributeName,
                      const XmlString& attributeValue, XmlNode::SearchHint hint, bool includeStart);
    XmlNode* FindNodeOfType(Types::ElementType type, const XmlString& name, bool includeStart);
    XmlNode* FindNodeOfType(Types::ElementType type, const XmlString& elementNamespace, const XmlString& attributeName,
                            const XmlString& attributeValue, XmlNode::SearchHint hint, bool includeStart);

    Types::ElementType GetCurrentNodeType() const;
    XmlString GetCurrentNodeTypeString() const;
    XmlString GetCurrentNodeNamespace() const;
    XmlString GetCurrentNodeContents() const;
    XmlString GetCurrentNodeContentNamespace() const;
    std::vector<XmlNodeAttribute> GetCurrentNodeAttributes() const;
    XmlString GetCurrentNodeAttributeValue(const XmlString& attributeName) const;
    XmlString GetCurrentNodeNameNamespace() const;
    XmlString GetCurrentNodeNameValueNamespace() const;
    XmlNamespace GetElementName() const;
    int GetCurrentNodeChildCount() const;
    std::vector<XmlNode*> GetCurrentNodeChildNodes() const;
    std::vector<XmlNode*> GetCurrentNodeChildrenOfType(const XmlString& elementName) const;
    std::vector<XmlNode*> GetTopLevelElements() const;

    // The text of the first Value in the first such element at or below the working node, which doesn't move.
    XmlString GetElementValueContent(Types::ElementType type, const XmlString& name = XmlString()) const;
    XmlString GetOptionValueTagContent(const XmlString& name = XmlString()) const;
    XmlString GetPropertyValueTagContent(const XmlString& name = XmlString()) const;
    XmlString GetScoredPropertyValueTagContent(const XmlString& name = XmlString()) const;
    XmlString GetParameterInitValueTagContent(const XmlString& name = XmlString()) const;
    XmlString GetParameterInitValueType() const;
    XmlString GetFeatureOptionSelectionName(const XmlString& featureName = XmlString()) const;
    static XmlVariant ExtractVariantFromValueElement(const XmlNode* valueElement);

    // Searched from the root. False leaves the value as it was.
    bool GetUniqueParameterString(const XmlString& name, XmlString& value) const;
    bool GetUniqueParameterInt(const XmlString& name, int& value) const;
    bool GetUniqueParameterDouble(const XmlString& name, double& value) const;

    // The private display metadata of the element at the working node.
    XmlString GetElementDisplayName() const;
    XmlString GetElementDisplayHint() const;
    XmlString GetElementDisplayDescription() const;
    XmlString GetElementCommonName() const;
    XmlString GetElementAliases() const;
    Types::ControlDisplayHint GetElementControlDisplayHint() const;
    Types::PropertyGroup GetElementPropertyGroup() const;
    bool GetElementRefresh() const;
    XmlString GetElementDisplayGroup() const;

protected:
    XmlNode* GetUniqueParameterNode(const XmlString& name) const;

private:
    const XmlNode& Current() const;
    XmlNode* MoveTo(XmlNode* node);
    XmlNode* Search(Types::ElementType type, const XmlString& name, XmlNode::SearchHint hint, bool includeStart) const;

    XmlDocument* document = nullptr;
    std::shared_ptr<XmlDocument> ownedDocument;
};

}  // namespace Corvane::PrintTicketLib
