// Print Schema documents as text, for tests.
#pragma once

#include "printticket/xml/xml_document_tools.h"

#include <ostream>
#include <string>

namespace Corvane::PrintTicketLib {

inline void PrintTo(const XmlString& text, std::ostream* out) {
    *out << '"' << text.CreateNarrowStringCopy() << '"';
}

// A Print Ticket around the given elements, with the standard prefixes declared.
inline XmlString TicketText(const std::string& elements = "") {
    XmlString text = XmlDocumentTools::CreateDefaultPrintTicketDocument().ExportToString();
    text.Replace(L"/>", ">" + elements + "</psf:PrintTicket>");
    return text;
}

inline std::string ValueElement(const std::string& kind, const std::string& name, const std::string& value,
                                const std::string& type = "string") {
    return "<psf:" + kind + " name='" + name + "'><psf:Value xsi:type='xsd:" + type + "'>" + value +
           "</psf:Value></psf:" + kind + ">";
}

inline std::string Parameter(const std::string& name, const std::string& value, const std::string& type = "string") {
    return ValueElement("ParameterInit", name, value, type);
}

inline std::string Feature(const std::string& name, const std::string& option, const std::string& content = "") {
    return "<psf:Feature name='" + name + "'><psf:Option name='" + option + "'>" + content +
           "</psf:Option></psf:Feature>";
}

// The "name" attributes of a node's children, joined by blanks.
inline std::string ChildNames(const XmlNode* node) {
    XmlString names;
    for (const XmlNode* child : node->GetChildNodes())
        names.AddDelimitedItem(child->GetAttributeValue(L"name"), L" ");
    return names.GetAsStdString();
}

}  // namespace Corvane::PrintTicketLib
