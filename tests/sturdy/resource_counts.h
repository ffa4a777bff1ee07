#pragma once

#include <cstdint>
#include <ostream>

// What a process holds that a leak makes grow. Wine's GetGuiResources answers 0, so GDI objects are counted in the
// process's handle table, each confirmed by GetObjectType.
struct ResourceCounts {
    int64_t heapBytes = 0;  // in use, in every heap of the process
    int gdiObjects = 0;     // stock objects left out
    int windows = 0;        // the process's, children included
    int temporaryFiles = 0;

    static ResourceCounts Now();
    ResourceCounts operator-(const ResourceCounts& earlier) const;
};

std::ostream& operator<<(std::ostream& out, const ResourceCounts& counts);
