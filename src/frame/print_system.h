#pragma once

#include "core/base/win32.h"

#include <compstui.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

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

// Writes as much of a DEVMODE as fits in a caller's buffer of `capacity` bytes, as the system's own DEVMODE conversion
// does: the public part up to what fits, then what fits of the private part behind a whole public part. The copy's
// dmSize and dmDriverExtra say what was written. A buffer too short to hold those two fields gets nothing. Answers the
// bytes written.
inline DWORD CopyDevModeWithin(DEVMODEW* target, DWORD capacity, const DEVMODEW* source) {
    constexpr DWORD kLeast = offsetof(DEVMODEW, dmFields);
    if (!target || !source || capacity < kLeast || source->dmSize < kLeast)
        return 0;
    const DWORD publicSize = std::min<DWORD>(source->dmSize, capacity);
    const DWORD extra =
        publicSize == source->dmSize ? std::min<DWORD>(source->dmDriverExtra, capacity - publicSize) : 0;
    std::memmove(target, source, publicSize);
    std::memmove(reinterpret_cast<BYTE*>(target) + publicSize, reinterpret_cast<const BYTE*>(source) + source->dmSize,
                 extra);
    target->dmSize = static_cast<WORD>(publicSize);
    target->dmDriverExtra = static_cast<WORD>(extra);
    return publicSize + extra;
}
