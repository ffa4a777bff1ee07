#pragma once

#include "core/base/ostring.h"
#include "core/base/win32.h"

namespace PrinterDiagnostics {

enum TestKind : int { kBlankLabel = 0, kTestLabel = 1 };

// Prints one label in the printer's own language, on the paper of `devMode` or else of the printer's defaults.
// The model's description has the commands, as "BlankLabelCommands" and "TestLabelCommands".
CORE_API bool PrintTest(const OString& printerName, int kind, const DEVMODEW* devMode);

}  // namespace PrinterDiagnostics
