#pragma once

#include <cstddef>
#include <cstring>

// Where a virtual operation lies in its class's table. A family's module, built apart, calls it there. Under the
// Itanium ABI a pointer to a virtual member holds 1 plus the entry's byte offset, and the destructor has two entries.
template <class Member>
std::ptrdiff_t SlotOf(Member member) {
    std::ptrdiff_t word[2];
    static_assert(sizeof member == sizeof word);
    std::memcpy(word, &member, sizeof word);
    const std::ptrdiff_t entry = (word[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
    return entry < 1 ? entry : entry - 1;
}
