// The private escapes of the sample family's driver. To add one, write its handler and give it a row in kEscapes.
// The printer has recorded the call before the handler runs, and Memory() is there for what must last.

#include "family/emulator/escapes.h"

#include "core/printer/spooler_interface.h"
#include "family/emulator/emulated_cache.h"

namespace {

// For an escape whose whole effect is that the printer has received it.
EscapeAnswer Accept(const EscapeCall&) {
    return ByteVector();
}

constexpr struct {
    int escape;
    EscapeHandler handler;
} kEscapes[] = {
    // clang-format off
    {kEscapeCancelBatch, Accept},
    {kEscapeFontHeader, Accept},
    {kEscapeFontData, Accept},
    {kEscapeBitmapCharacter, Accept},
    {kEscapeSendConfiguration, Accept},
    {kEscapeJobKind, Accept},
    {kEscapeGetCacheSettings, GetCacheSettings},
    {kEscapeSetCacheSettings, SetCacheSettings},
    {kEscapeCacheInformation, GetCacheInformation},
    {kEscapeCacheAction, RunCacheAction},
    {kEscapeCacheItemAction, RunCacheItemAction},
    // clang-format on
};

}  // namespace

EscapeHandler FindEscapeHandler(int escape) {
    for (const auto& row : kEscapes) {
        if (row.escape == escape)
            return row.handler;
    }
    return nullptr;
}
