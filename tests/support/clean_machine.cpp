#include "support/clean_machine.h"

#include "core/base/win32.h"
#include "core/registry/oregistry.h"

#include <algorithm>
#include <array>

// The machine's keys go through the registry's own deletion, which removes a registry link that a test planted as the
// link: RegDeleteTreeW would empty what it stands for and leave the link, and so the tree, behind.
void WipeStoredSettings() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Corvanix");
    ORegistry().Delete("LOCAL_MACHINE:SOFTWARE/Corvanix", true);
}

bool HeapsAreIntact() {
    std::array<HANDLE, 64> heaps{};
    const size_t count = std::min<size_t>(GetProcessHeaps(heaps.size(), heaps.data()), heaps.size());
    return std::all_of(heaps.begin(), heaps.begin() + count,
                       [](HANDLE heap) { return HeapValidate(heap, 0, nullptr); });
}
