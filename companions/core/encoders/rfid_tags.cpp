#include "core/encoders/rfid_tags.h"

#include "core/printer/printer_model.h"

#include <algorithm>

namespace {

constexpr size_t kCountOffset = 8;
constexpr size_t kEntriesOffset = 12;

// Reads an offset and gives the text that it points to.
OString ReadText(ByteReader& entry, ByteSpan answer, bool optional = false) {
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
    if (!reader.Ok())
        entries.clear();
    return entries;
}

}  // namespace

std::vector<RFIDTagName> ParseRFIDTagTypes(ByteSpan answer) {
    return ParseTable(answer, [&](ByteReader& reader) {
        RFIDTagName entry{reader.I32(), ReadText(reader, answer)};
        reader.Skip(2);
        return entry;
    });
}

UTRFIDTagFormats ParseRFIDTagFormats(ByteSpan answer) {
    return ParseTable(answer, [&](ByteReader& reader) {
        RFIDTagFormat entry{reader.U16(), ReadText(reader, answer), ReadText(reader, answer, true)};
        reader.Skip(6);
        return entry;
    });
}

long ZuzUrivoUtility::GetRFIDTagTypes(const RFIDCapabilities& capabilities) {
    long types = 0;
    for (const RFIDTagData& tag : capabilities)
        types |= tag.type;
    return types;
}

int ZuzUrivoUtility::GetRFIDTagIndex(const RFIDCapabilities& capabilities, long type) {
    const auto found = std::ranges::find(capabilities, type, &RFIDTagData::type);
    return found == capabilities.end() ? -1 : static_cast<int>(found - capabilities.begin());
}

RFIDTagData ZuzUrivoUtility::GetRFIDTagData(const RFIDCapabilities& capabilities, int index) {
    return index >= 0 && index < std::ssize(capabilities) ? capabilities[index] : RFIDTagData();
}

// Each tag type is a section of the model's description.
RFIDCapabilities PrinterModel::GetRFIDCapabilities() const {
    RFIDCapabilities tags;
    for (const OString& section : List("RFIDTags")) {
        const std::string fact = section.Narrow() + '.';
        tags.push_back({.type = Number(fact + "Type"),
                        .segments = static_cast<int>(Number(fact + "Segments")),
                        .firstBlock = static_cast<int>(Number(fact + "FirstBlock")),
                        .highestBlock = static_cast<int>(Number(fact + "HighestBlock")),
                        .hasStartBlock = Flag(fact + "StartBlock"),
                        .hasWriteProtect = Flag(fact + "WriteProtect")});
    }
    return tags;
}

RFIDTagData PrinterModel::GetRFIDTag(long type) const {
    const RFIDCapabilities tags = GetRFIDCapabilities();
    return ZuzUrivoUtility::GetRFIDTagData(tags, ZuzUrivoUtility::GetRFIDTagIndex(tags, type));
}
