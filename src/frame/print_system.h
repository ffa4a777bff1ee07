#pragma once

#include "core/base/win32.h"

#include <compstui.h>

// What the print system hands a configuration file's DrvDevicePropertySheets and DrvDocumentPropertySheets. MinGW's
// headers lack both.
struct DEVICEPROPERTYHEADER {
    WORD cbSize;
    WORD Flags;
    HANDLE hPrinter;
    wchar_t* pszPrinterName;
};

struct DOCUMENTPROPERTYHEADER {
    WORD cbSize;
    WORD Reserved;
    HANDLE hPrinter;
    wchar_t* pszPrinterName;
    DEVMODEW* pdmIn;
    DEVMODEW* pdmOut;
    DWORD cbOut;
    DWORD fMode;
};
