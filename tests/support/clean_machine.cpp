#include "support/clean_machine.h"

#include "core/base/win32.h"

#include <algorithm>
#include <array>

void WipeStoredSettings() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteTreeW(root, L"SOFTWARE\\Corvanix");
}

bool HeapsAreIntact() {
    std::array<HANDLE, 64> heaps{};
    const size_t count = std::min<size_t>(GetProcessHeaps(heaps.size(), heaps.data()), heaps.size());
    return std::all_of(heaps.begin(), heaps.begin() + count,
                       [](HANDLE heap) { return HeapValidate(heap, 0, nullptr); });
}
