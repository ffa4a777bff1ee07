#pragma once

#include "core/base/byte_reader.h"

#include <string>

class prtui;

struct CommandScriptResult {
    int succeeded = 0;
    // A "CommandResponseScript" document, with a response for each command that was run.
    std::string response;
};

// Runs the "Command" elements of a "CommandScript" document in order. Commands of an unknown action are passed over,
// and a script that doesn't parse has none.
CommandScriptResult RunCommandScript(prtui& ui, ByteSpan script, unsigned long flags);
