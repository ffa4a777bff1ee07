#pragma once

#include <string>

#include "core/monitor/pipe_caller.h"

// What the caller of one command may do with the printer, asked once for the command.
struct CallerRights {
    std::string user;
    // Whose queries they are.
    std::string sender;
    bool mayPrint = false;
    bool mayAdminister = false;
    // UserInfo's, from the caller's tokens.
    int accessLevel = 0;

    // As the tokens that the pipe gave tell them.
    static CallerRights Of(const PipeCaller& caller, const OString& printerName);
};
