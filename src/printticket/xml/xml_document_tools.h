#pragma once

#include "printticket/xml/xml_document.h"

#include <map>

class TiXmlElement;

namespace Corvane::PrintTicketLib {

class XmlElement;

// Rules and operations over whole Print Schema documents.
class CONFIGBASE_API XmlDocumentTools {
public:
    // Qualified names. A URI is never split; a name whose prefix is unknown is, unless its local part is one letter.
    static XmlNamespace ParseNamespacedString(const XmlString& text, const std::vector<XmlNamespace>& declared = {});
    static XmlString RemoveNamespace(const XmlString& text);  // a reserved prefix only
    static bool IsReservedNamespace(const XmlString& prefix);
    static bool HasNamespace(const XmlString& text);
    static bool IsPropertyPsfKeyword(const XmlString& name);

    // Scope words: "PageMediaSize" is "MediaSize" in the scope Page.
    static Types::NameScope GetNameScope(const XmlString& name);
    static bool IsScopedName(const XmlString& name);
    static XmlString GetUnscopedName(const XmlString& name);
    static XmlString CreateScopedName(const XmlString& name, Types::NameScope scope);
    static void UnscopeNodeName(XmlNode* node);
    static XmlString CreateUniqueParameterName(const XmlString& name);

    // Importing reports nothing, so ask this of a text whose author should hear of a mistake.
    static bool IsWellFormed(const XmlString& text);

    // The two ways between our tree and TinyXML's.
    static void TinyXmlElementToXmlNode(XmlNode* parent, const TiXmlElement* element,
                                        std::vector<XmlNamespace>& declared);
    static TiXmlElement* XmlNodeToTinyXmlElement(TiXmlElement* parent, XmlNode* node);
    static void AddAttributes(TiXmlElement* element, const XmlNode* node);
    static void SetPrintSchemaNamesOnNode(XmlNode* node);
    static void CheckKeywords(XmlNode* node);
    static void AddPrintSchemaFrameworkData(XmlDocument& document);

    static XmlDocument CreateDefaultPrintTicketDocument();
    static XmlDocument CreateDefaultPrintCapabilitiesDocument();
    static XmlDocument CreatePrintTicketFromElementList(std::vector<XmlElement>& elements,
                                                        const std::vector<XmlNamespace>& namespaces);
    // The base ticket, with the other one's elements in place of or after its own.
    static XmlDocument MergeTickets(const XmlDocument& overriding, const XmlDocument& base);

    // Which features a capabilities request asks for, by unscoped name or by display group.
    static void SetAllowableFieldsList(XmlDocument* document, const std::vector<XmlString>& fields);
    static void SetSuppressFieldList(XmlDocument* document, const std::vector<XmlString>& fields);
    static void SetSuppressGroupList(XmlDocument* document, const std::vector<XmlString>& groups);

    static void CleanNodeForPrintTicket(XmlNode* node);
    static std::vector<XmlNamespace> FindNamespacesInNode(const XmlNode* node);
    static void AddNamespacesFromContent(XmlDocument& document);  // declares only what is undeclared
    static void LoadNamespacesForDocument(XmlDocument* document);
    static void RemoveDevmodeSnapshot(XmlDocument* document);
    static void RemoveDeadRoot(XmlDocument& document);

    // Files are read as UTF-16LE or UTF-8 and written as UTF-16LE. One that can't be read gives an empty text.
    static XmlString LoadXmlFromFile(const XmlString& path);
    static void SaveXmlToFile(const XmlString& path, const XmlString& text);
    static void SaveXmlToFile(const XmlString& path, const XmlDocument& document);

    // Empties the two tables for a leak check. No document may be parsed or printed afterwards.
    static void DebugRelease();

protected:
    using PropertyTypes = std::map<XmlString, Types::ValueDataType>;

    static std::vector<XmlString> InitReservedNamespaceNames();
    static PropertyTypes InitPrintSchemaNames();
    static void CheckForSpecialProcessElement(XmlElement& element);

private:
    friend class MsXmlDocumentConverter;

    static bool IsKnownPrefix(const XmlString& prefix, const std::vector<XmlNamespace>& declared);
    // Where ParseNamespacedString splits the text, or kNotFound.
    static size_t FindPrefixEnd(std::wstring_view text, const std::vector<XmlNamespace>& declared);
    static XmlNamespace ParseNamespacedText(std::wstring_view text, const std::vector<XmlNamespace>& declared);
    static void SetParsedName(XmlNode& node, std::wstring_view text, const std::vector<XmlNamespace>& declared);
    static void SetParsedContent(XmlNode& node, XmlString text, const std::vector<XmlNamespace>& declared);
    static void SetParsedAttribute(XmlNode& node, std::wstring_view name, std::wstring_view value,
                                   std::vector<XmlNamespace>& declared);
    // With `consume`, each parsed child is freed once ours stands, so that the two trees are never whole together.
    static void ConvertTinyXmlElement(XmlNode& parent, TiXmlElement& element, std::vector<XmlNamespace>& declared,
                                      bool consume);
    struct ParseBuffers;
    static void ConvertTinyXmlElement(XmlNode& parent, TiXmlElement& element, std::vector<XmlNamespace>& declared,
                                      bool consume, ParseBuffers& buffers);
    friend class XmlDocument;

    static std::vector<XmlString> ReservedNamespaceNames;
    static PropertyTypes PrintSchemaNames;
};

}  // namespace Corvane::PrintTicketLib
