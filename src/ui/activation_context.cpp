#include "ui/activation_context.h"

#include "core/base/handles.h"

#include <algorithm>
#include <cstring>

namespace {

// Looked up at every use, so that the library also loads on a system without activation contexts.
template <class Function>
Function* Kernel32(const char* name) {
    return GetProcedure<Function*>(GetModuleHandleW(L"kernel32.dll"), name);
}

// The loader has the library's context active while the library's static objects are constructed.
struct ModuleContext {
    ModuleContext() {
        if (const auto current = Kernel32<decltype(GetCurrentActCtx)>("GetCurrentActCtx"); current && !current(&handle))
            handle = nullptr;
    }
    ~ModuleContext() {
        if (const auto release = Kernel32<decltype(ReleaseActCtx)>("ReleaseActCtx"); handle && release)
            release(handle);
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

    const ActivationContextScope scope;
    FullPropertySheetPage full{};
    std::memcpy(&full, page, std::min<size_t>(page->dwSize, sizeof full));
    full.page.dwSize = sizeof full;
    full.page.dwFlags |= PSP_USEFUSIONCONTEXT;
    full.page.hActCtx = moduleActivationContext.handle;
    return CreatePropertySheetPageW(&full.page);
}

ActivationContextScope::ActivationContextScope(bool useModuleContext) {
    const auto activate = Kernel32<decltype(ActivateActCtx)>("ActivateActCtx");
    if (Fusion_IsEnabled() && activate &&
        !activate(useModuleContext ? moduleActivationContext.handle : nullptr, &cookie))
        cookie = 0;
}

ActivationContextScope::~ActivationContextScope() {
    if (const auto deactivate = Kernel32<decltype(DeactivateActCtx)>("DeactivateActCtx"); cookie != 0 && deactivate)
        deactivate(0, cookie);
}
