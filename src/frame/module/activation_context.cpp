#include "frame/module/activation_context.h"

#include <algorithm>
#include <cstring>

namespace {

// The loader has the library's context active while the library's static objects are constructed.
struct ModuleContext {
    ModuleContext() { GetCurrentActCtx(&handle); }
    ~ModuleContext() {
        if (handle)
            ReleaseActCtx(handle);
    }

    HANDLE handle = nullptr;
} moduleActivationContext;

// The record as version 6 of the common controls knows it; the compiler's header ends one field earlier.
struct FullPropertySheetPage {
    PROPSHEETPAGEW page;
    HBITMAP header;
};
static_assert(sizeof(FullPropertySheetPage) == 104);

}  // namespace

bool Fusion_IsEnabled() {
    return moduleActivationContext.handle != nullptr;
}

void* Fusion_GetContext() {
    return moduleActivationContext.handle;
}

HPROPSHEETPAGE Fusion_CreatePropertySheetPageW(const PROPSHEETPAGEW* page) {
    if (!Fusion_IsEnabled())
        return CreatePropertySheetPageW(page);

    FullPropertySheetPage full{};
    std::memcpy(&full, page, std::min<size_t>(page->dwSize, sizeof full));
    full.page.dwSize = sizeof full;
    full.page.dwFlags |= PSP_USEFUSIONCONTEXT;
    full.page.hActCtx = moduleActivationContext.handle;
    const ActivationContextScope scope;
    return CreatePropertySheetPageW(&full.page);
}

ActivationContextScope::ActivationContextScope(bool useModuleContext) {
    if (Fusion_IsEnabled() && !ActivateActCtx(useModuleContext ? moduleActivationContext.handle : nullptr, &cookie))
        cookie = 0;
}

ActivationContextScope::~ActivationContextScope() {
    if (cookie != 0)
        DeactivateActCtx(0, cookie);
}
