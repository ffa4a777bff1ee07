/*
 * Loads and frees a copy of the library a hundred times in one process.
 */
#include "core/base/ofile.h"
#include "frame/module/module.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

TEST(Module, LoadsAndUnloadsRepeatedly) {
    // A copy, since this program holds the library itself.
    const TempFolder folder;
    const OString copy = folder.Path("Copy.dll");
    ASSERT_TRUE(OFile::Copy(GetModulePath(), copy));
    for (int round = 0; round < 100; ++round) {
        // A handle here would mean that the round before left the library loaded.
        ASSERT_EQ(GetModuleHandleW(copy), nullptr) << "round " << round;
        const HMODULE library = LoadLibraryW(copy);
        ASSERT_NE(library, nullptr) << GetLastError();
        ASSERT_TRUE(FreeLibrary(library));
    }
}
