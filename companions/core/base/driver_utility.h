#pragma once

#include "core/base/ostring.h"

// Where the driver's own files are.
namespace DriverUtility {
// The folder that the core library was loaded from.
CORE_API OString GetDriverDirectory();
// The path of a file in that folder.
CORE_API OString GetDriverFile(const OString& name);
// The library that runs queries for port monitors older than 7.0.2. It comes with such a monitor.
inline OString GetPrinterStatusDllFile() {
    return GetDriverFile("Corvane_Driver_Status.dll");
}
}  // namespace DriverUtility
