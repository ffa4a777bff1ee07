#pragma once

#include "configbase_api.h"
#include "core/base/locks.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <atomic>

class prtui;

// The library's own instance handle and file. The handle is set when the library is loaded.
CONFIGBASE_API void SetModuleInstance(HINSTANCE module);
CONFIGBASE_API HINSTANCE GetModuleInstance();
CONFIGBASE_API OString GetModulePath();

// The one window hook that waits for the system's printer-properties dialog, and the UI object it waits for.
class CONFIGBASE_API PrinterPropertiesHookState {
public:
    // The process's record, which lives as long as the library is loaded.
    static PrinterPropertiesHookState& Get();

    ~PrinterPropertiesHookState() { TakeOwner(); }

    // True when a hook is installed afterwards. An earlier hook stays, and so does its owner.
    bool Install(prtui* newOwner, HOOKPROC procedure);
    // Removes the hook and forgets its owner, which it returns.
    prtui* TakeOwner();
    // Removes the hook if it is this object's, so that it never outlives its owner.
    void Release(const prtui* leaving);
    HHOOK GetHook() const { return hook; }

private:
    prtui* owner = nullptr;
    std::atomic<HHOOK> hook = nullptr;
    OCriticalSection lock;
};
