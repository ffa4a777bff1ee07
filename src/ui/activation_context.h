#pragma once

// The library's manifest selects version 6 of the common controls, but only for code that runs under the library's
// activation context, while the host's threads run under the host's.

#include "configbase_api.h"
#include "core/base/win32.h"

extern "C" {
CONFIGBASE_API bool Fusion_IsEnabled();
CONFIGBASE_API void* Fusion_GetContext();
// The page's dialog is created, and later runs, under the library's context.
CONFIGBASE_API HPROPSHEETPAGE Fusion_CreatePropertySheetPageW(const PROPSHEETPAGEW* page);
}

// Put one around every call that creates a dialog, sheet or common control. It ends on the thread where it began.
class CONFIGBASE_API ActivationContextScope {
public:
    // False activates the process's default context.
    explicit ActivationContextScope(bool useModuleContext = true);
    ActivationContextScope(const ActivationContextScope&) = delete;
    ActivationContextScope& operator=(const ActivationContextScope&) = delete;
    ~ActivationContextScope();

private:
    ULONG_PTR cookie = 0;
};
