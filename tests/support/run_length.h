#pragma once

#include <cstdlib>

// How many rounds a test of sturdiness makes: few in "./test", many in "./test soak".
inline int RunLength(int shortRun, int soakRun) {
    return std::getenv("CORVANE_SOAK") ? soakRun : shortRun;
}
