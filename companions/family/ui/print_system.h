#pragma once

#include "core/base/win32.h"

// What the spooler hands a configuration file's DrvDocumentPropertySheets. MinGW's headers lack it.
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
