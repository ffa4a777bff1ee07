#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <span>

// The pages and dialogs that can be opened by name alone. This is the frame's only way to the page classes.
struct PageTableEntry {
    const char* dialogName;
    DLGPROC procedure;
};

CONFIGBASE_API std::span<const PageTableEntry> GetPageTable();
// Null for a name that isn't in the table.
CONFIGBASE_API DLGPROC FindPageProcedure(const OString& dialogName);
