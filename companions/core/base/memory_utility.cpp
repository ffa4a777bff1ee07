#include "core/base/memory_utility.h"

#include "core/base/win32.h"

void* MemoryUtility::TMemAlloc(size_t size) {
    return HeapAlloc(GetProcessHeap(), 0, size);
}

void* MemoryUtility::TMemRealloc(void* block, size_t size) {
    return block ? HeapReAlloc(GetProcessHeap(), 0, block, size) : TMemAlloc(size);
}

void MemoryUtility::TMemFree(void* block) {
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
}
