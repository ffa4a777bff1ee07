// The print-ticket types under the short names by which the controls and the driver UI modules use them.
#pragma once

#include "printticket/values/property_bag.h"
#include "printticket/xml/types.h"
#include "printticket/xml/xml_string.h"

namespace Corvane::PrintTicketLib {
class DevmodeWrapper;
class DriverTools;
class TraceLog;
class XmlDocument;
class XmlNode;
class XmlReader;
class XmlWriter;
}  // namespace Corvane::PrintTicketLib

namespace Types = Corvane::PrintTicketLib::Types;
using Corvane::PrintTicketLib::DevmodeWrapper;
using Corvane::PrintTicketLib::DriverTools;
using Corvane::PrintTicketLib::PropertyBag;
using Corvane::PrintTicketLib::TraceLog;
using Corvane::PrintTicketLib::XmlDocument;
using Corvane::PrintTicketLib::XmlNode;
using Corvane::PrintTicketLib::XmlReader;
using Corvane::PrintTicketLib::XmlString;
using Corvane::PrintTicketLib::XmlWriter;
