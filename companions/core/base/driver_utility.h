#pragma once

#include "core/base/ostring.h"

// Where the driver's own files are.
namespace DriverUtility {
// The folder that the core library was loaded from.
CORE_API OString GetDriverDirectory();
// The path of a file in that folder. Of a name with folders in it, only the last part counts.
CORE_API OString GetDriverFile(const OString& name);
// The library that runs queries for port monitors older than 7.0.2. It comes with such a monitor.
inline OString GetPrinterStatusDllFile() {
    return GetDriverFile("Corvane_Driver_Status.dll");
}

// The driver's other programs. Not every installation has them all.
inline OString GetXPMLServerFile() {
    return GetDriverFile("Corvane_Monitor.exe");
}
inline OString GetNetworkDispatcherFile() {
    return GetDriverFile("Corvane_NetworkDispatcher.exe");
}
inline OString GetDriverStartupExeFile() {
    return GetDriverFile("Corvane_Driver_Startup.exe");
}
inline OString GetEventMessagesFile() {
    return GetDriverFile("Corvane_EventMessages.dll");
}
inline OString GetZUzizuToCPX3File() {
    return GetDriverFile("ZUzizuToCPX3.exe");
}
inline OString GetCPXPrinterFile() {
    return GetDriverFile("CPXPrinter.dll");
}
// This one is in the system folder.
CORE_API OString GetAutomationFile();
}  // namespace DriverUtility
