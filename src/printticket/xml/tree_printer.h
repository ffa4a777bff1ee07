#pragma once

#include "printticket/xml/xml_node.h"

namespace Corvane::PrintTicketLib {

// The node as text, after filling in its missing Print Schema prefixes; with a declaration when both of its texts
// are given.
XmlString PrintXmlTree(XmlNode& node, const XmlString* version = nullptr, const XmlString* encoding = nullptr);

}  // namespace Corvane::PrintTicketLib
