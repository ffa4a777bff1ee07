#pragma once

// The driver access layer: a printer's settings and actions for programs that show no sheet. The UI object comes from
// the driver's UI module. With a null one, nothing happens.

#include "configbase_api.h"
#include "core/base/win32.h"
#include "frame/settings_file.h"

class prtui;

extern "C" {
// Pulls the shared settings of the printer, before a UI object is made for it.
CONFIGBASE_API void _DAL_Printer_Open(void* printer);
// Deletes the UI object.
CONFIGBASE_API void _DAL_Printer_Close(prtui* ui);
CONFIGBASE_API void _DAL_Settings_Load(prtui* ui);
CONFIGBASE_API void _DAL_Settings_Save(prtui* ui);
CONFIGBASE_API void _DAL_Settings_Export(prtui* ui, const wchar_t* path, KDSettingsFilter filter);
CONFIGBASE_API void _DAL_Settings_Import(prtui* ui, const wchar_t* path, KDSettingsFilter filter);
CONFIGBASE_API void _DAL_Settings_Reset(prtui* ui, KDSettingsFilter filter);
CONFIGBASE_API bool _DAL_Printer_Action(prtui* ui, int action);
CONFIGBASE_API bool _DAL_Printer_ActionUI(prtui* ui, HWND owner, int action);
// -2 for a null UI object.
CONFIGBASE_API long _DAL_Printer_ActionFlag(prtui* ui, int action);
CONFIGBASE_API void _DAL_Printer_SendFile(prtui* ui, const wchar_t* path);

// For rundll32: serves these calls on the named pipe that the command line names, until the printer is closed.
// rundll32 looks for the name with "W" first, and passes wide text only to that.
CONFIGBASE_API void _DAL_Proxy(HWND, HINSTANCE, wchar_t* commandLine, int);
CONFIGBASE_API void _DAL_ProxyW(HWND, HINSTANCE, wchar_t* commandLine, int);
}
