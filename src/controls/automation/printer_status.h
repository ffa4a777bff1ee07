#pragma once

#include "core/base/ostring.h"

#include <optional>
#include <string>

class prtui;

// Asks the port monitor, and gives its answers as a "PrinterStatus" document in UTF-8. Nothing when there is no reply.
std::optional<std::string> QueryPrinterStatusXml(const prtui& ui, const OString& language);
