#pragma once

#include "printticket/xml/xml_node.h"

namespace Corvane::PrintTicketLib {

// A Print Ticket or Print Capabilities document: the tree, its declarations, and the one cursor (the working node)
// that all readers and writers over it share. Copying, moving and importing put the cursor on the root.
class CONFIGBASE_API XmlDocument {
public:
    XmlDocument();
    explicit XmlDocument(XmlNode* root, bool ownsRoot = true);
    explicit XmlDocument(const XmlDocument* other);
    explicit XmlDocument(const XmlString& text);
    XmlDocument(const XmlDocument& other) : XmlDocument(&other) {}
    // Takes over the tree, or copies one that the other doesn't own; so lists of documents move them as they grow.
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(const XmlDocument& other);
    XmlDocument& operator=(XmlDocument&& other);
    virtual ~XmlDocument();

    void MakeCopyOf(const XmlDocument* other);
    void MakeCopyOf(const XmlDocument& other) { MakeCopyOf(&other); }
    void Clear();

    XmlNode* GetRootNode() const { return rootNode; }
    XmlNode* GetWorkingNode() const { return workingNode; }
    void SetWorkingNode(XmlNode* node) { workingNode = node; }
    // The root gives way to its only child; with any other number of children no root is left.
    void TrimRoot();
    bool IsEmpty() const { return GetElementCount() == 0; }
    int GetElementCount() const { return rootNode ? rootNode->GetChildNodeCount() : 0; }
    Types::DocumentType GetDocumentType() const;

    XmlString GetXmlDeclarationVersion() const { return declarationVersion; }
    XmlString GetXmlDeclarationEncoding() const { return declarationEncoding; }
    void SetXmlDeclarationVersion(const XmlString& version) { declarationVersion = version; }
    void SetXmlDeclarationEncoding(const XmlString& encoding) { declarationEncoding = encoding; }
    bool IsValidated() const { return isValidated; }
    void SetIsValidated(bool validated) { isValidated = validated; }

    std::vector<XmlNamespace> GetNamespaces() const { return namespaces; }
    void SetNamespaces(const std::vector<XmlNamespace>& list) { namespaces = list; }
    bool HasNamespace(const XmlString& prefix) const;
    void AddNamespace(XmlString prefix, XmlString uri);
    void ParseDocumentNamespaces();
    void SetDefaultAttributes();

    // Copies the other document's top-level elements into a node of this one.
    void MergeContents(const XmlDocument& other, XmlNode::NodeTarget target);
    void MergeContents(const XmlDocument& other, Types::ElementType type, const XmlString& name);

    void SetDebugString();
    // Reports nothing: a text that doesn't parse leaves an empty or partial document.
    void ImportFromString(const XmlString& text);
    // Fills in the tree's missing prefixes, and leaves "DevmodeSnapshot" out of the text.
    XmlString ExportToString(bool withDeclaration = false) const;

protected:
    friend class XmlReader;
    friend class XmlWriter;

    void Initialize(bool createRoot);
    void SetRootNode(XmlNode* node);
    XmlNode* AscendToNode(const XmlString& name, Types::ElementType type);
    static XmlNode* FindNamedNode(const XmlNode* start, const XmlString& name, XmlNode::SearchHint hint);

private:
    void CopyAllButTree(const XmlDocument& other);

    XmlNode* rootNode = nullptr;
    XmlNode* workingNode = nullptr;
    XmlString declarationVersion;
    XmlString declarationEncoding;
    XmlString debugString;
    bool ownsRoot = true;
    bool isValidated = false;
    std::vector<XmlNamespace> namespaces;
};

}  // namespace Corvane::PrintTicketLib
