// The private escapes of the sample family's driver. To add one, write its handler and give it a row in kEscapes.
// The printer has recorded the call before the handler runs, and Memory() is there for what must last.

#include "family/emulator/escapes.h"

#include "core/printer/spooler_interface.h"
#include "family/emulator/emulated_cache.h"
#include "family/emulator/font_escapes.h"

namespace {

// For an escape whose whole effect is that the printer has received it.
EscapeAnswer Accept(const EscapeCall&) {
    return ByteVector();
}

constexpr struct {
    int escape;
    EscapeHandler handler;
} kEscapes[] = {
    {kEscapeBitmapCharacter, Accept},
    {kEscapeCacheAction, RunCacheAction},
    {kEscapeCacheInformation, GetCacheInformation},
    {kEscapeCacheItemAction, RunCacheItemAction},
    {kEscapeCancelBatch, Accept},
    {kEscapeEncodingInfo, DescribeEncoding},
    {kEscapeFontData, Accept},
    {kEscapeFontHeader, TakeFontHeader},
    {kEscapeFontProperties, DescribeFont},
    {kEscapeGetCacheSettings, GetCacheSettings},
    {kEscapeHoldsFont, HoldsFont},
    {kEscapeJobKind, Accept},
    {kEscapeRfidTagFormats, ListTagFormats},
    {kEscapeRfidTagTypes, ListTagTypes},
    {kEscapeSendConfiguration, Accept},
    {kEscapeSetCacheSettings, SetCacheSettings},
};

}  // namespace

EscapeHandler FindEscapeHandler(int escape) {
    for (const auto& row : kEscapes) {
        if (row.escape == escape)
            return row.handler;
    }
    return nullptr;
}
