/*
 * Prints one line with the product version found for the module's path, or fails when none is
 * found.
 */
#include "host/commands.h"

#include "frame/module/component_versions.h"
#include "frame/module/module.h"

void ShowVersion(const Invocation&) {
    FileVersionStrings strings;
    if (!GetFileVersionStrings(GetModulePath(), strings))
        throw CommandError{L"the library has no version information"};
    Print((L"Corvane_ConfigBase " + strings.productVersion + L"\n").View());
}
