/*
 * Turns a list of elements into a print ticket. It starts from the default ticket, adds the
 * caller's namespaces, then appends and cleans one XML fragment per element, and last declares the
 * prefixes still undeclared. The elements are not const because the active ones may be stamped on
 * the way.
 */
#include "printticket/values/xml_element.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_document_tools.h"

namespace Corvane::PrintTicketLib {

XmlDocument XmlDocumentTools::CreatePrintTicketFromElementList(std::vector<XmlElement>& elements,
                                                               const std::vector<XmlNamespace>& namespaces) {
    XmlDocument ticket = CreateDefaultPrintTicketDocument();
    for (const XmlNamespace& declaration : namespaces)
        ticket.AddNamespace(declaration.GetPrefix(), declaration.GetName());

    for (XmlElement& element : elements) {
        if (element.IsActive())
            CheckForSpecialProcessElement(element);
        // Stamping comes first because it writes into the element from which this fragment is
        // made. The ticket's root takes the fragment over.
        XmlNode* const fragment = element.CreatePrintTicketElementXml();
        ticket.GetRootNode()->AddChildNode(fragment);
        CleanNodeForPrintTicket(fragment);
    }
    // Has to run after the loop, since it scans the finished tree. The caller's namespaces are in
    // by now, so they win over URIs derived from a prefix.
    AddNamespacesFromContent(ticket);
    return ticket;
}

// Fills in properties of the first option only, and skips those the option doesn't have. The count
// is tested before the option is indexed.
void XmlDocumentTools::CheckForSpecialProcessElement(XmlElement& element) {
    if (element.GetElementName().GetName() != L"TicketProperties" || element.GetOptionList().GetCount() == 0)
        return;
    const auto stamp = [&](const XmlString& name, const XmlString& text) {
        if (ScoredPropertyEntry* const property = element.GetOptionList()[0].FindScoredProperty(name))
            property->value.SetStringValue(text);
    };
    stamp(L"PtxLibVersion", GetPtxLibVersion());
    stamp(L"PtxDrvVersion", L"0.0");
    stamp(L"CreationTime", FormatCreationTime());
}

}  // namespace Corvane::PrintTicketLib
