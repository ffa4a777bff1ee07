#pragma once

#include "core/base/ostring.h"

namespace NetworkUtility {
// The dotted IPv4 address of a computer, whose name may begin with "\\". Empty when it can't be found.
CORE_API OString HostNameToIP(const OString& hostName);
}  // namespace NetworkUtility
