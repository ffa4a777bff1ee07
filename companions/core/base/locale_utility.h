#pragma once

#include "core/core_api.h"

namespace LocaleUtility {

// The driver's language that is nearest to a Windows language abbreviation ("DEA" gives "deu"); "enu" when none is.
CORE_API const char* GetSupportedLanguage(const char* abbreviation);

}  // namespace LocaleUtility
