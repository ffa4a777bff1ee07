#pragma once

#include <string>

// What the caller of one command may do with the printer, asked once for the command.
struct CallerRights {
    std::string user;
    // Whose queries they are.
    std::string sender;
    bool mayPrint = false;
    bool mayAdminister = false;
    // UserInfo's, from the caller's tokens.
    int accessLevel = 0;
};
