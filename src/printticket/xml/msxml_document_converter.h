#pragma once

#include "printticket/xml/xml_document.h"

struct IXMLDOMDocument2;
struct IXMLDOMNode;

namespace Corvane::PrintTicketLib {

// Moves documents to and from MSXML 6. The calling thread must have initialised COM.
class CONFIGBASE_API MsXmlDocumentConverter {
public:
    // The caller releases the result, which is null when MSXML is missing or rejects the text.
    static IXMLDOMDocument2* CreateExportDocument(const XmlDocument& document);
    static IXMLDOMDocument2* CreateExportDocument(const XmlString& text);
    static void CreateExportDocument(IXMLDOMDocument2* target, const XmlDocument* document);
    static bool SetMsXmlDocContents(IXMLDOMDocument2* target, const XmlDocument& document);
    static bool SetMsXmlDocContents(IXMLDOMDocument2* target, const XmlString& text);

    static XmlString GetXmlStringFromDocument(IXMLDOMDocument2* source);
    static XmlDocument CreateXmlDocumentFrom(IXMLDOMDocument2* source);
    // Copies the DOM node by node: names keep their scope words and no declarations are gathered.
    static XmlDocument CreateXmlDocumentFromMsXml(IXMLDOMDocument2* source);
    static void SaveXmlToFile(const XmlString& path, IXMLDOMDocument2* source);

protected:
    static XmlNode* CreateXmlNodeFromMsXmlNode(IXMLDOMNode* source);
    XmlString GetParseError(IXMLDOMDocument2* source);
};

}  // namespace Corvane::PrintTicketLib
