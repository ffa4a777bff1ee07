#pragma once

// From now on a crash ends the program at once and prints its call stack, which scripts/in_sandbox.sh turns into source
// lines. Wine's debugger would take a minute to read the library's symbols.
void ReportCrashes();
