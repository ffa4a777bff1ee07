#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

// Pages of swatches around a color, from which to pick the values that print as wanted. The command is that of
// ColorSampleCommandLine, and a null DEVMODE stands for the printer's own. Failures are thrown.
namespace SpotColorSamples {

CONFIGBASE_API void Print(const OString& printerName, const OString& command, const DEVMODEW* devMode);
CONFIGBASE_API int EstimatePages(const OString& printerName, const OString& command, const DEVMODEW* devMode);

}  // namespace SpotColorSamples
