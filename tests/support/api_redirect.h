#pragma once

#include "core/base/win32.h"

#include <array>

// While it lives, every call of a Windows function, from any module, goes to a replacement.
class ApiRedirect {
public:
    template <class Function>
    ApiRedirect(const wchar_t* module, const char* name, Function* replacement)
        : ApiRedirect(module, name, reinterpret_cast<void*>(replacement)) {}
    ApiRedirect(const wchar_t* module, const char* name, void* replacement);
    ApiRedirect(const ApiRedirect&) = delete;
    ApiRedirect& operator=(const ApiRedirect&) = delete;
    ~ApiRedirect() { SwapCode(); }

private:
    void SwapCode();

    BYTE* target;
    std::array<BYTE, 12> code;
};
