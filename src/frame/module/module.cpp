#include "frame/module/module.h"

#include "core/base/process_utility.h"

#include <optional>
#include <utility>

namespace {
HINSTANCE moduleInstance;
std::optional<PrinterPropertiesHookState> hookState;
}  // namespace

void SetModuleInstance(HINSTANCE module) {
    moduleInstance = module;
}

HINSTANCE GetModuleInstance() {
    return moduleInstance;
}

OString GetModulePath() {
    return ProcessUtility::GetModuleName(moduleInstance);
}

PrinterPropertiesHookState& PrinterPropertiesHookState::Get() {
    return *hookState;
}

bool PrinterPropertiesHookState::Install(prtui* newOwner, HOOKPROC procedure) {
    const OAutoLock guard(lock);
    if (hook)
        return true;
    hook = SetWindowsHookExW(WH_CALLWNDPROC, procedure, moduleInstance, 0);
    if (hook)
        owner = newOwner;
    return hook != nullptr;
}

prtui* PrinterPropertiesHookState::TakeOwner() {
    const OAutoLock guard(lock);
    if (const HHOOK installed = hook.exchange(nullptr))
        UnhookWindowsHookEx(installed);
    return std::exchange(owner, nullptr);
}

void PrinterPropertiesHookState::Release(const prtui* leaving) {
    const OAutoLock guard(lock);
    if (owner == leaving)
        TakeOwner();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        SetModuleInstance(module);
        hookState.emplace();
    } else if (reason == DLL_PROCESS_DETACH) {
        hookState.reset();
    }
    return TRUE;
}
