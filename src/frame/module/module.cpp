#include "frame/module/module.h"

namespace {
HINSTANCE moduleInstance;
}

HINSTANCE GetModuleInstance() {
    return moduleInstance;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        moduleInstance = module;
    return TRUE;
}
