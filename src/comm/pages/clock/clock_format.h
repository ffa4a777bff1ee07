#pragma once

#include "configbase_api.h"
#include "core/printer/clock_capabilities.h"

// Rewrites a Windows date or time picture into the %-codes of a printer's clock. What the clock can't print is
// dropped, with one separator. Only the first picture of each kind is rewritten; without capabilities, none is.
CONFIGBASE_API void ConvertClockFormat(OString& format, const UTClockCapabilities* capabilities);
