#include "support/api_redirect.h"

#include "core/base/handles.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// The function's first bytes become "mov rax, replacement; jmp rax".
ApiRedirect::ApiRedirect(const wchar_t* module, const char* name, void* replacement)
    : target(GetProcedure<BYTE*>(LoadLibraryW(module), name)), code{0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0} {
    if (!target)
        throw std::invalid_argument(name);
    std::memcpy(&code[2], &replacement, sizeof(replacement));
    SwapCode();
}

void ApiRedirect::SwapCode() {
    DWORD protection = 0;
    VirtualProtect(target, code.size(), PAGE_EXECUTE_READWRITE, &protection);
    std::swap_ranges(code.begin(), code.end(), target);
    VirtualProtect(target, code.size(), protection, &protection);
    FlushInstructionCache(GetCurrentProcess(), target, code.size());
}
