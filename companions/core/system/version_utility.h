#pragma once

#include "core/base/ostring.h"

namespace VersionUtility {

// Each is empty when Windows doesn't say.
struct OSInformation {
    OString name;
    OString version;
    OString servicePack;
};

CORE_API OSInformation GetOSInformation();

}  // namespace VersionUtility
