#include "family/emulator/emulated_cache.h"

#include "core/base/crc32.h"
#include "core/printer/printer_model.h"
#include "core/printer/spooler_interface.h"

namespace {

constexpr const char* kItems = "Cache/Items";
constexpr const char* kSettings = "Cache/Settings";
constexpr uint32_t kBytesPerKB = 1024;

CacheSettingsRecord SettingsOf(const EscapeCall& call) {
    const CacheSettingsRecord::Range all{kFirstCacheNumber, kLastCacheNumber};
    CacheSettingsRecord settings{call.model.Number("CacheSize") / 2 * kBytesPerKB, all, all, kCacheInRam, kCacheInRam};
    call.printer.Memory().GetBinary(kSettings, &settings, sizeof settings);
    return settings;
}

ByteSpan BytesOf(const std::vector<UTCacheItemInfo>& items) {
    return AsBytes(items.data(), items.size() * sizeof(UTCacheItemInfo));
}

EscapeAnswer DoneIf(bool done) {
    return done ? EscapeAnswer(ByteVector()) : std::nullopt;
}

}  // namespace

std::vector<UTCacheItemInfo> GetCacheItems(const EmulatedPrinter& printer) {
    const ByteVector stored = printer.Memory().GetBinary(kItems).value_or(ByteVector());
    std::vector<UTCacheItemInfo> items(stored.size() / sizeof(UTCacheItemInfo));
    ByteReader reader(stored);
    for (UTCacheItemInfo& item : items)
        item = reader.Read<UTCacheItemInfo>();
    return items;
}

void SetCacheItems(const EmulatedPrinter& printer, const std::vector<UTCacheItemInfo>& items) {
    printer.Memory().SetBinary(kItems, BytesOf(items));
}

void UseCacheItem(const EmulatedPrinter& printer, UTCacheItemInfo::Kind kind, const OString& name, uint32_t size) {
    const OAutoLock lock(printer.Memory().GetMutex());
    std::vector<UTCacheItemInfo> items = GetCacheItems(printer);
    const uint32_t id = CRC32Of(kind, name);
    int32_t number = kFirstCacheNumber;
    for (UTCacheItemInfo& item : items) {
        ++item.age;
        if (item.kind == kind)
            number = std::max(number, item.number + 1);
    }
    auto used = std::ranges::find(items, id, &UTCacheItemInfo::id);
    if (used == items.end()) {
        used = items.insert(items.end(),
                            {.id = id, .kind = kind, .number = number, .location = kCacheInRam, .size = size});
        ("R:" + name).Narrow().copy(used->name, sizeof used->name - 1);
    }
    used->age = 0;
    ++used->uses;
    SetCacheItems(printer, items);
}

EscapeAnswer GetCacheSettings(const EscapeCall& call) {
    return call.model.Number("CacheSize") > 0 ? EscapeAnswer(ByteWriter().Write(SettingsOf(call)).Take())
                                              : std::nullopt;
}

EscapeAnswer SetCacheSettings(const EscapeCall& call) {
    return DoneIf(call.input.size() == sizeof(CacheSettingsRecord) &&
                  call.printer.Memory().SetBinary(kSettings, call.input));
}

EscapeAnswer GetCacheInformation(const EscapeCall& call) {
    const std::vector<UTCacheItemInfo> items = GetCacheItems(call.printer);
    UTCacheHeader header;
    header.length = static_cast<uint16_t>(std::min<size_t>(sizeof header + BytesOf(items).size(), UINT16_MAX));
    header.itemCount = static_cast<uint16_t>(items.size());
    for (const UTCacheItemInfo& item : items)
        header.usedBytes += item.size;
    header.freeBytes = std::max(SettingsOf(call).size, header.usedBytes) - header.usedBytes;
    return ByteWriter().Write(header).Bytes(BytesOf(items)).Take();
}

EscapeAnswer RunCacheAction(const EscapeCall& call) {
    ByteReader reader(call.input);
    const uint16_t action = reader.Read<UTCacheAction>().action;
    const bool known = reader.Ok() && (action == UTCacheAction::kClear || action == UTCacheAction::kResetSettings);
    return DoneIf(known && call.printer.Memory().Delete(action == UTCacheAction::kClear ? kItems : kSettings));
}

EscapeAnswer RunCacheItemAction(const EscapeCall& call) {
    ByteReader reader(call.input);
    const auto request = reader.Read<UTCacheItemAction>();
    const OAutoLock lock(call.printer.Memory().GetMutex());
    std::vector<UTCacheItemInfo> items = GetCacheItems(call.printer);
    const auto item = std::ranges::find(items, request.itemId, &UTCacheItemInfo::id);
    if (!reader.Ok() || item == items.end())
        return std::nullopt;
    if (request.action == UTCacheItemAction::kDelete)
        items.erase(item);
    else if (request.action == UTCacheItemAction::kPrint)
        ++item->uses;
    else
        item->locked = request.action == UTCacheItemAction::kLock;
    SetCacheItems(call.printer, items);
    return DoneIf(true);
}
