#pragma once

#include "core/base/win32.h"
#include "core/core_api.h"

#include <memory>
#include <string>
#include <typeinfo>

class OString;

// While one lives on a thread, that thread's reads through ORegistry open each key once, and look for a missing key
// once, instead of at every value; below an open key that has no subkeys, they look for none. A write, creation or
// deletion through ORegistry drops what is kept of that key and of every key below it, and the misses and subkey counts
// above it; Forget drops all. It is for a burst of reads that belong together: each call into the library from outside
// (a context manager's request, a sheet's call, the access layer's opening and closing) opens one, and those opened
// within it add nothing. What a reader made of the values, such as a list parsed from them, may be kept for the scope
// too: any change through ORegistry drops it.
class CORE_API RegistryReadScope {
public:
    RegistryReadScope();
    ~RegistryReadScope();
    RegistryReadScope(const RegistryReadScope&) = delete;
    RegistryReadScope& operator=(const RegistryReadScope&) = delete;

    // Drops the keys kept, for when another process may just have changed them at our request.
    static void Forget();

    // A key was written, made or deleted through ORegistry: what is kept of it and of every key below it, the misses
    // of the keys above it, and what was made of the values are dropped. Another process may have made or remade the
    // key since the scope opened it.
    static void KeyChanged(HKEY hive, const OString& path);

    // The key opened for reading, or null when it is missing; false when no scope lives on the thread, or the key
    // couldn't be opened for another reason, so that the caller opens it itself.
    static bool Find(HKEY hive, const OString& path, HKEY& key);

    // What was kept under `name` since the values last changed; null when nothing was, or no scope lives on the thread.
    template <class Made>
    static std::shared_ptr<const Made> FindMade(const std::wstring& name) {
        return std::static_pointer_cast<const Made>(FindMade(typeid(Made), name));
    }
    // Does nothing when no scope lives on the thread.
    template <class Made>
    static void KeepMade(const std::wstring& name, std::shared_ptr<const Made> made) {
        KeepMade(typeid(Made), name, std::move(made));
    }
    // A value has changed through ORegistry: what was made of the values is dropped, and the keys stay.
    static void ValuesChanged();

private:
    static std::shared_ptr<const void> FindMade(const std::type_info& type, const std::wstring& name);
    static void KeepMade(const std::type_info& type, const std::wstring& name, std::shared_ptr<const void> made);
};
