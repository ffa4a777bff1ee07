#pragma once

#include "core/base/ostring.h"

namespace NetworkUtility {
// The dotted IPv4 address of a computer, whose name may begin with "\\". Empty when it can't be found.
CORE_API OString HostNameToIP(const OString& hostName);
// Lets TCP connections in at the port, under a rule of this name, which replaces an earlier one. It takes an
// elevated process.
CORE_API bool OpenFirewall(const OString& ruleName, unsigned long port);
}  // namespace NetworkUtility
