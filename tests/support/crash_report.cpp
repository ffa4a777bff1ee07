#include "support/crash_report.h"

#include "core/base/win32.h"

#include <cstdio>
#include <cstring>

namespace {

void PrintFrame(const char* address) {
    HMODULE module = nullptr;
    char path[MAX_PATH];
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           address, &module) &&
        GetModuleFileNameA(module, path, MAX_PATH))
        std::printf("frame %s %lld\n", std::strrchr(path, '\\') + 1,
                    reinterpret_cast<intptr_t>(address) - reinterpret_cast<intptr_t>(module));
}

LONG WINAPI Report(EXCEPTION_POINTERS* crash) {
    const DWORD code = crash->ExceptionRecord->ExceptionCode;
    std::printf("Crashed with exception %08lX%s\n", code,
                code == EXCEPTION_ILLEGAL_INSTRUCTION ? " (undefined behaviour)" : "");
    void* frames[40];
    const int count = CaptureStackBackTrace(1, std::size(frames), frames, nullptr);
    // A return address belongs to what follows the call.
    for (int i = 0; i < count; ++i)
        PrintFrame(static_cast<const char*>(frames[i]) - (frames[i] != crash->ExceptionRecord->ExceptionAddress));
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void ReportCrashes() {
    SetUnhandledExceptionFilter(Report);
}
