#pragma once

#include <memory>
#include <utility>

#include "core/base/win32.h"

// The sole owner of a handle, which it closes with `Close`. Null and INVALID_HANDLE_VALUE both mean "none".
template <class Handle, class Close>
class UniqueResource {
public:
    UniqueResource() = default;
    explicit UniqueResource(Handle handle) { reset(handle); }
    UniqueResource(UniqueResource&& other) noexcept : handle(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueResource() { reset(); }

    explicit operator bool() const { return handle && static_cast<void*>(handle) != INVALID_HANDLE_VALUE; }
    Handle get() const { return handle; }
    Handle release() { return std::exchange(handle, nullptr); }

    void reset(Handle replacement = nullptr) {
        if (*this)
            Close()(handle);
        handle = replacement;
    }

    // For a function that returns the handle through a parameter.
    Handle* put() {
        reset();
        return &handle;
    }

private:
    Handle handle = nullptr;
};

// The address of an imported function is no constant, so each closing function gets a small type of its own.
#define CORVANE_CLOSER(Name, Handle, call)             \
    struct Name {                                      \
        void operator()(Handle handle) const { call; } \
    }

namespace Closers {
CORVANE_CLOSER(Kernel, HANDLE, CloseHandle(handle));
CORVANE_CLOSER(Search, HANDLE, FindClose(handle));
CORVANE_CLOSER(Module, HMODULE, FreeLibrary(handle));
CORVANE_CLOSER(Key, HKEY, RegCloseKey(handle));
CORVANE_CLOSER(Printer, HANDLE, ClosePrinter(handle));
CORVANE_CLOSER(Gdi, HGDIOBJ, DeleteObject(handle));
CORVANE_CLOSER(Dc, HDC, DeleteDC(handle));
CORVANE_CLOSER(Icon, HICON, DestroyIcon(handle));
CORVANE_CLOSER(Menu, HMENU, DestroyMenu(handle));
CORVANE_CLOSER(Window, HWND, DestroyWindow(handle));
CORVANE_CLOSER(Global, HGLOBAL, GlobalFree(handle));
CORVANE_CLOSER(Local, void*, LocalFree(handle));
CORVANE_CLOSER(Heap, void*, HeapFree(GetProcessHeap(), 0, handle));
CORVANE_CLOSER(TaskMemory, void*, CoTaskMemFree(handle));
CORVANE_CLOSER(Bstr, BSTR, SysFreeString(handle));
CORVANE_CLOSER(Interface, IUnknown*, handle->Release());
}  // namespace Closers

using UniqueHandle = UniqueResource<HANDLE, Closers::Kernel>;
using UniqueFind = UniqueResource<HANDLE, Closers::Search>;
using UniqueModule = UniqueResource<HMODULE, Closers::Module>;
using UniqueKey = UniqueResource<HKEY, Closers::Key>;
using UniquePrinter = UniqueResource<HANDLE, Closers::Printer>;
using UniqueDC = UniqueResource<HDC, Closers::Dc>;
using UniqueIcon = UniqueResource<HICON, Closers::Icon>;
using UniqueMenu = UniqueResource<HMENU, Closers::Menu>;
using UniqueWindow = UniqueResource<HWND, Closers::Window>;
using UniqueGlobal = UniqueResource<HGLOBAL, Closers::Global>;
using UniqueBstr = UniqueResource<BSTR, Closers::Bstr>;
template <class Handle>
using UniqueGdi = UniqueResource<Handle, Closers::Gdi>;
using UniqueBitmap = UniqueGdi<HBITMAP>;
using UniqueBrush = UniqueGdi<HBRUSH>;
using UniqueFont = UniqueGdi<HFONT>;
using UniquePen = UniqueGdi<HPEN>;
using UniqueRegion = UniqueGdi<HRGN>;
template <class T>
using UniqueLocal = UniqueResource<T*, Closers::Local>;
template <class T>
using UniqueHeap = UniqueResource<T*, Closers::Heap>;
template <class T>
using UniqueTaskMemory = UniqueResource<T*, Closers::TaskMemory>;

// Owns one reference to a COM object.
template <class T>
class ComPtr : public UniqueResource<T*, Closers::Interface> {
public:
    using UniqueResource<T*, Closers::Interface>::UniqueResource;

    T* operator->() const { return this->get(); }
    void** put_void() { return reinterpret_cast<void**>(this->put()); }
};

// Runs an action when the scope ends: `const ScopeExit restore([&] { ... });`
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (armed)
            action();
    }

    void Dismiss() { armed = false; }

private:
    Action action;
    bool armed = true;
};

// Gives a variable a value until the scope ends: `const ScopedValue guard(updating, true);`
template <class T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable(variable), saved(std::exchange(variable, std::move(value))) {}
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable = std::move(saved); }

private:
    T& variable;
    T saved;
};

// Selects a GDI object into a device context until the scope ends.
class [[nodiscard]] ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc(dc), previous(SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() { SelectObject(dc, previous); }

private:
    HDC dc;
    HGDIOBJ previous;
};

// The device context of a window's client area, or of the screen for null.
class WindowDC {
public:
    explicit WindowDC(HWND window = nullptr) : window(window), dc(GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() { ReleaseDC(window, dc); }

    HDC get() const { return dc; }

private:
    HWND window;
    HDC dc;
};

// GetProcAddress with the function's type; null when the module or the name is missing.
template <class FunctionPointer>
FunctionPointer GetProcedure(HMODULE module, const char* name) {
    return module ? reinterpret_cast<FunctionPointer>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
