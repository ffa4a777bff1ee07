#pragma once

#include "core/base/win32.h"
#include "core/core_api.h"

class OString;

// While one lives on a thread, that thread's reads through ORegistry open each key once, and look for a missing key
// once, instead of at every value. Any change made through ORegistry, and Forget, start afresh. It is for a burst of
// reads that belong together, such as opening a printer's settings, which read the same few keys again and again.
class CORE_API RegistryReadScope {
public:
    RegistryReadScope();
    ~RegistryReadScope();
    RegistryReadScope(const RegistryReadScope&) = delete;
    RegistryReadScope& operator=(const RegistryReadScope&) = delete;

    // Drops the keys kept, for when another process may just have changed them at our request.
    static void Forget();

    // The key opened for reading, or null when it is missing; false when no scope lives on the thread, or the key
    // couldn't be opened for another reason, so that the caller opens it itself.
    static bool Find(HKEY hive, const OString& path, HKEY& key);
};
