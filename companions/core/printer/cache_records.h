#pragma once

#include <cstdint>

// The records of the printer-cache escapes.

struct CacheSettingsRecord {
    struct Range {
        int32_t lower = 0;
        int32_t upper = 0;
    };

    uint32_t size = 0;  // bytes
    Range formats;
    Range graphics;
    uint32_t cacheLocation = 0;
    uint32_t storageLocation = 0;
};
static_assert(sizeof(CacheSettingsRecord) == 28);

// The cache information is this header and then its items.
struct UTCacheHeader {
    uint16_t version = 0;
    uint16_t length = 0;  // of the part whose changes count
    uint16_t itemCount = 0;
    uint16_t reserved = 0;
    uint32_t usedBytes = 0;
    uint32_t freeBytes = 0;
};
static_assert(sizeof(UTCacheHeader) == 16);

struct UTCacheItemInfo {
    enum Kind : uint16_t { kGraphic, kFormat };

    uint32_t id = 0;
    uint16_t kind = kGraphic;
    uint16_t locked = 0;
    int32_t number = 0;
    int32_t location = 0;
    uint32_t size = 0;
    uint16_t age = 0;  // jobs since it was last used
    uint16_t uses = 0;
    char name[32] = {};
};
static_assert(sizeof(UTCacheItemInfo) == 56);
