#pragma once

#include "core/base/containers.h"
#include "core/base/ostring_array.h"

// What a printer allows of its object cache.
struct CacheParameters {
    long maximumSize = 0;  // KB; 0 for a printer without a cache
    long graphicsMinimum = 0, graphicsMaximum = 0;
    long formatsMinimum = 0, formatsMaximum = 0;
    OTypedArray<long> cacheLocationIds;
    OStringArray cacheLocationNames;
    OTypedArray<long> storageLocationIds;
    OStringArray storageLocationNames;
};
