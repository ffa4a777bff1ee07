#pragma once

#include "printticket/xml/xml_document.h"

#include <string>
#include <vector>

// "CopiesAllDocuments 999999999 became 999", for each setting of `asked` that `validated` changed or left out.
std::vector<std::wstring> TicketChanges(const Corvane::PrintTicketLib::XmlDocument& asked,
                                        const Corvane::PrintTicketLib::XmlDocument& validated);
