/*
 * Takes a snapshot of the heap bytes, GDI objects, windows and temporary files that exist now, so
 * that subtracting an earlier snapshot shows what grew in between. Now calls one counting function
 * for each figure, and they share no state.
 */
#include "sturdy/resource_counts.h"

#include "core/base/win32.h"

#include <winternl.h>

#include <array>
#include <filesystem>
#include <system_error>

namespace {

// The process's table of GDI handles, which the PEB points to as it does on Windows.
struct GdiHandleEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;  // the handle's upper word
    uint8_t type;
    uint8_t flags;
    uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr size_t kGdiHandleCount = 0x10000;
constexpr size_t kPebGdiTableOffset = 0xF8;
constexpr uint16_t kStockFlag = 0x80;

int CountGdiObjects() {
    const auto* peb = reinterpret_cast<const BYTE*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kPebGdiTableOffset);
    // Tells a missing table apart from one without objects.
    if (!table)
        return -1;
    int count = 0;
    for (size_t index = 0; index < kGdiHandleCount; ++index) {
        const GdiHandleEntry& entry = table[index];
        if (entry.type == 0 || (entry.unique & kStockFlag))
            continue;
        // A handle is the entry's index below its upper word: index 0x25 with 0x0A04 gives
        // 0x0A040025. Widening to unsigned before the shift keeps a set top bit from being
        // extended as a sign.
        const auto handle = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(index | uint32_t{entry.unique} << 16));
        count += GetObjectType(handle) != 0;
    }
    return count;
}

int64_t CountHeapBytes() {
    std::array<HANDLE, 256> heaps{};
    // GetProcessHeaps returns how many heaps there are, even beyond the 256 slots, so the smaller
    // number bounds the loop.
    const DWORD count = std::min<DWORD>(GetProcessHeaps(heaps.size(), heaps.data()), heaps.size());
    int64_t bytes = 0;
    for (DWORD i = 0; i < count; ++i) {
        // The lock keeps other threads from changing the heap during the walk.
        if (!HeapLock(heaps[i]))
            continue;
        // A zeroed entry starts the walk at the heap's beginning; HeapWalk then goes on from the
        // entry it last filled.
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return bytes;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<int*>(count);
        // EnumChildWindows reaches grandchildren too, so CountChild needn't recurse.
        EnumChildWindows(window, CountChild, count);
    }
    return TRUE;
}

// FindWindowExW resumes after the window it last found and returns null at the end, which stops
// the loop.
int CountWindows() {
    int count = 0;
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not top-level windows of the desktop.
    for (HWND window = nullptr; (window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
        CountWindow(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Folders count as well as the files in them: a folder of two files adds three. Errors end the
// count early instead of throwing.
int CountTemporaryFiles() {
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    int count = 0;
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(path, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        ++count;
    return count;
}

}  // namespace

ResourceCounts ResourceCounts::Now() {
    // Braces evaluate from left to right, so the heap is measured before the other counts can
    // allocate.
    return {CountHeapBytes(), CountGdiObjects(), CountWindows(), CountTemporaryFiles()};
}

ResourceCounts ResourceCounts::operator-(const ResourceCounts& earlier) const {
    return {heapBytes - earlier.heapBytes, gdiObjects - earlier.gdiObjects, windows - earlier.windows,
            temporaryFiles - earlier.temporaryFiles};
}

std::ostream& operator<<(std::ostream& out, const ResourceCounts& counts) {
    return out << counts.heapBytes << " heap bytes, " << counts.gdiObjects << " GDI objects, " << counts.windows
               << " windows, " << counts.temporaryFiles << " temporary files";
}
