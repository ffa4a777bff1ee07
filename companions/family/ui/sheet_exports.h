#pragma once

#include "family/family_api.h"
#include "frame/print_system.h"

// The print system's two ways into a driver's configuration file. Without a sheet record, the first answers
// DocumentProperties: the size of a DEVMODE, or the printer's settings merged with the caller's.
extern "C" {
FAMILY_API LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* sheet, LPARAM parameter);
FAMILY_API LONG WINAPI DrvDevicePropertySheets(PROPSHEETUI_INFO* sheet, LPARAM parameter);
}
