#pragma once

#include <vector>

#include "core/printer/cache_records.h"
#include "family/emulator/escapes.h"

enum SampleCacheLocation : long { kCacheInRam = 1, kCacheInFlash = 2 };
inline constexpr long kFirstCacheNumber = 1;
inline constexpr long kLastCacheNumber = 999;

// What an emulated printer has in its object cache.
FAMILY_API std::vector<UTCacheItemInfo> GetCacheItems(const EmulatedPrinter& printer);
FAMILY_API void SetCacheItems(const EmulatedPrinter& printer, const std::vector<UTCacheItemInfo>& items);
// Caches an object, or counts another use of the one that has the name.
FAMILY_API void UseCacheItem(const EmulatedPrinter& printer, UTCacheItemInfo::Kind kind, const OString& name,
                             uint32_t size);

EscapeAnswer GetCacheSettings(const EscapeCall& call);
EscapeAnswer SetCacheSettings(const EscapeCall& call);
EscapeAnswer GetCacheInformation(const EscapeCall& call);
EscapeAnswer RunCacheAction(const EscapeCall& call);
EscapeAnswer RunCacheItemAction(const EscapeCall& call);
