// This program imports nothing from the library, so it is the only holder of the DLL.
#include "core/base/win32.h"

#include <gtest/gtest.h>

TEST(Module, LoadsAndUnloadsRepeatedly) {
    constexpr wchar_t kLibrary[] = L"Corvane_ConfigBase.dll";
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(GetModuleHandleW(kLibrary), nullptr) << "round " << round;
        const HMODULE library = LoadLibraryW(kLibrary);
        ASSERT_NE(library, nullptr) << GetLastError();
        ASSERT_TRUE(FreeLibrary(library));
    }
}
