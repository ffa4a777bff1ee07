#pragma once

#include <cstddef>

#include "core/core_api.h"

// The heap of container storage, so that a block made in one module can be freed in another. Failure gives null.
namespace MemoryUtility {
CORE_API void* TMemAlloc(size_t size);
CORE_API void* TMemRealloc(void* block, size_t size);
CORE_API void TMemFree(void* block);
}  // namespace MemoryUtility
