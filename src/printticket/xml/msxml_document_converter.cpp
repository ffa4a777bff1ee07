#include "printticket/xml/msxml_document_converter.h"

#include "core/base/handles.h"
#include "printticket/xml/guarded_parse.h"
#include "printticket/xml/xml_document_tools.h"
#include "printticket/xml/xml_string_via_bstr.h"

#include <msxml2.h>

namespace Corvane::PrintTicketLib {
namespace {

constexpr CLSID kDomDocument60 = {0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr IID kXmlDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

XmlString NameOf(IXMLDOMNode& node) {
    XmlStringViaBSTR name;
    node.get_nodeName(name.GetBSTR());
    return name.GetXmlString();
}

XmlString TextOf(IXMLDOMNode& node) {
    XmlStringViaBSTR text;
    node.get_text(text.GetBSTR());
    return text.GetXmlString();
}

// Visits the nodes of a child list or of an attribute map, which may be missing.
template <typename List, typename Visitor>
void ForEachNode(const ComPtr<List>& list, Visitor visit) {
    long count = 0;
    if (!list || FAILED(list->get_length(&count)))
        return;
    for (long index = 0; index < count; ++index) {
        ComPtr<IXMLDOMNode> node;
        if (SUCCEEDED(list->get_item(index, node.put())) && node)
            visit(*node.get());
    }
}

}  // namespace

IXMLDOMDocument2* MsXmlDocumentConverter::CreateExportDocument(const XmlDocument& document) {
    return CreateExportDocument(document.ExportToString(false));
}

IXMLDOMDocument2* MsXmlDocumentConverter::CreateExportDocument(const XmlString& text) {
    ComPtr<IXMLDOMDocument2> created;
    if (FAILED(CoCreateInstance(kDomDocument60, nullptr, CLSCTX_ALL, kXmlDomDocument2, created.put_void())))
        return nullptr;
    return SetMsXmlDocContents(created.get(), text) ? created.release() : nullptr;
}

void MsXmlDocumentConverter::CreateExportDocument(IXMLDOMDocument2* target, const XmlDocument* document) {
    if (document)
        SetMsXmlDocContents(target, *document);
}

bool MsXmlDocumentConverter::SetMsXmlDocContents(IXMLDOMDocument2* target, const XmlDocument& document) {
    return SetMsXmlDocContents(target, document.ExportToString(false));
}

bool MsXmlDocumentConverter::SetMsXmlDocContents(IXMLDOMDocument2* target, const XmlString& text) {
    if (!target || !IsXmlDepthSafe(text.CreateNarrowStringCopy()))
        return false;
    const UniqueBstr xml(SysAllocString(text.GetWideString()));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    return SUCCEEDED(target->loadXML(xml.get(), &loaded)) && loaded != VARIANT_FALSE;
}

XmlString MsXmlDocumentConverter::GetXmlStringFromDocument(IXMLDOMDocument2* source) {
    XmlStringViaBSTR xml;
    if (source)
        source->get_xml(xml.GetBSTR());
    return xml.GetXmlString();
}

XmlDocument MsXmlDocumentConverter::CreateXmlDocumentFrom(IXMLDOMDocument2* source) {
    return XmlDocument(GetXmlStringFromDocument(source));
}

XmlDocument MsXmlDocumentConverter::CreateXmlDocumentFromMsXml(IXMLDOMDocument2* source) {
    ComPtr<IXMLDOMElement> root;
    if (source)
        source->get_documentElement(root.put());
    return XmlDocument(CreateXmlNodeFromMsXmlNode(root.get()));
}

XmlNode* MsXmlDocumentConverter::CreateXmlNodeFromMsXmlNode(IXMLDOMNode* source) {
    if (!source)
        return nullptr;
    auto node = std::make_unique<XmlNode>();

    ComPtr<IXMLDOMNamedNodeMap> attributes;
    source->get_attributes(attributes.put());
    std::vector<XmlNamespace> declaredHere;
    ForEachNode(attributes, [&](IXMLDOMNode& attribute) {
        XmlDocumentTools::SetParsedAttribute(*node, NameOf(attribute).View(), TextOf(attribute).View(), declaredHere);
    });
    XmlDocumentTools::SetParsedName(*node, NameOf(*source).View(), declaredHere);

    ComPtr<IXMLDOMNodeList> children;
    source->get_childNodes(children.put());
    ForEachNode(children, [&](IXMLDOMNode& child) {
        DOMNodeType type = NODE_INVALID;
        child.get_nodeType(&type);
        if (type == NODE_TEXT)
            XmlDocumentTools::SetParsedContent(*node, TextOf(*source), {});
        else
            node->AddChildNode(CreateXmlNodeFromMsXmlNode(&child));
    });
    return node.release();
}

void MsXmlDocumentConverter::SaveXmlToFile(const XmlString& path, IXMLDOMDocument2* source) {
    XmlDocumentTools::SaveXmlToFile(path, GetXmlStringFromDocument(source));
}

XmlString MsXmlDocumentConverter::GetParseError(IXMLDOMDocument2* source) {
    ComPtr<IXMLDOMParseError> error;
    if (!source || FAILED(source->get_parseError(error.put())) || !error)
        return XmlString();
    long code = 0, line = 0, position = 0;
    XmlStringViaBSTR reason;
    error->get_errorCode(&code);
    error->get_line(&line);
    error->get_linepos(&position);
    error->get_reason(reason.GetBSTR());

    XmlString text;
    text.Format(L"Error parsing XML [%d] at line %d, pos %d: ", code, line, position);
    return text + reason.GetXmlString();
}

}  // namespace Corvane::PrintTicketLib
