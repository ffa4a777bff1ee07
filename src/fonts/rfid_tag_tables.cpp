/*
 * Decodes two tables of a driver's answer, each a 16-bit count followed by fixed-size entries that
 * refer to their texts by offset. Both parsers share one loop and supply only the layout of an
 * entry.
 */
#include "fonts/rfid_tag_tables.h"

namespace {

constexpr size_t kCountOffset = 8;
constexpr size_t kEntriesOffset = 12;

// Reads an offset and gives the text that it points to.
OString ReadText(ByteReader& entry, ByteSpan answer, bool optional = false) {
    // Offsets count from the start of the answer. A second reader follows them, so the entry's own
    // position stays put for its next field.
    const size_t offset = entry.U16();
    if (optional && offset == 0)
        return {};
    ByteReader text(answer);
    const OString result = text.Seek(offset).CString();
    if (!text.Ok())
        entry.Fail();
    return result;
}

template <class ReadEntry>
auto ParseTable(ByteSpan answer, ReadEntry readEntry) {
    ByteReader reader(answer);
    const size_t count = reader.Seek(kCountOffset).U16();
    reader.Seek(kEntriesOffset);
    std::vector<decltype(readEntry(reader))> entries;
    while (entries.size() < count && reader.Ok())
        entries.push_back(readEntry(reader));
    // One bad entry or text discards the whole table, since ReadText passes its failure on to this
    // reader.
    if (!reader.Ok())
        entries.clear();
    return entries;
}

}  // namespace

std::vector<RFIDTagName> ParseRFIDTagTypes(ByteSpan answer) {
    return ParseTable(answer, [&](ByteReader& reader) {
        // Braces evaluate from left to right, which keeps the reads in field order. An entry is 4
        // + 2 + 2 = 8 bytes.
        RFIDTagName entry{reader.I32(), ReadText(reader, answer)};
        reader.Skip(2);
        return entry;
    });
}

UTRFIDTagFormats ParseRFIDTagFormats(ByteSpan answer) {
    return ParseTable(answer, [&](ByteReader& reader) {
        // An entry is 2 + 2 + 2 + 6 = 12 bytes, and only the second text may be missing, with an
        // offset of 0.
        RFIDTagFormat entry{reader.U16(), ReadText(reader, answer), ReadText(reader, answer, true)};
        reader.Skip(6);
        return entry;
    });
}
