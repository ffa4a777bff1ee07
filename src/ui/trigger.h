#pragma once

#include "configbase_api.h"

#include <utility>
#include <vector>

// A change flag. Setting it sets the flags chained to it; chains may form cycles.
class CONFIGBASE_API UTrigger {
public:
    void Set() {
        if (std::exchange(state, true))
            return;
        for (UTrigger* other : chained)
            other->Set();
    }
    // Reads the flag and clears it.
    bool Get() { return std::exchange(state, false); }
    bool Peek() const { return state; }
    void Clear() { state = false; }
    bool operator=(bool set) {
        set ? Set() : Clear();
        return set;
    }
    void Chain(UTrigger& other) { chained.push_back(&other); }

private:
    bool state = false;
    std::vector<UTrigger*> chained;
};
