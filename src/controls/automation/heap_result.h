#pragma once

#include "core/base/byte_reader.h"
#include "core/base/win32.h"

#include <algorithm>
#include <new>

// A copy on the process heap, where the callers of the automation contexts free their answers. An answer that can't
// be allocated fails the request, so that no caller is told of success and handed a null answer.
template <class Unit>
Unit* CopyToProcessHeap(ByteSpan bytes) {
    void* const block = HeapAlloc(GetProcessHeap(), 0, bytes.size());
    if (!block)
        throw std::bad_alloc();
    std::ranges::copy(bytes, static_cast<uint8_t*>(block));
    return static_cast<Unit*>(block);
}
