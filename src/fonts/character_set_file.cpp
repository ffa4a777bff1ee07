#include "fonts/character_set_file.h"

#include "fonts/code_page_table.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr std::string_view kMagic = "PCP1";
constexpr uint16_t kHeaderLength = 10;
constexpr uint16_t kHasSelection = 0x1000;
constexpr uint16_t kUnmapped = 0xFFFD;

// A range isn't stored when it holds what is usual for it, which its flag then says.
struct Range {
    uint16_t flag;
    int begin;
    int end;

    auto Positions() const { return std::views::iota(begin, end); }
};
constexpr Range kRanges[] = {
    {0x1, 0, kFirstPrintable}, {0x2, kFirstPrintable, kFirstNonAscii}, {0x4, kFirstNonAscii, kEncodingTableSize}};

uint16_t Usual(int position) {
    return position < kFirstNonAscii ? position : 0;
}

uint16_t InMemory(uint16_t stored) {
    return stored == kUnmapped ? 0 : stored;
}

uint8_t SelectionBit(int position) {
    return 0x80 >> position % 8;
}

}  // namespace

CharacterSelection PrintablePositions() {
    return ~CharacterSelection() << kFirstPrintable;
}

std::optional<CharacterSetFile> CharacterSetFile::Parse(ByteSpan bytes) {
    ByteReader reader(bytes);
    if (AsText(reader.Bytes(kMagic.size())) != kMagic)
        return std::nullopt;
    CharacterSetFile file;
    const uint16_t headerLength = reader.U16();
    file.sourceCodePage = reader.U16();
    const uint16_t flags = headerLength >= kHeaderLength ? reader.U16() : 0;
    reader.Seek(headerLength);

    for (const Range& range : kRanges) {
        for (const int position : range.Positions())
            file.table.Add(flags & range.flag ? Usual(position) : InMemory(reader.U16()));
    }
    if (flags & kHasSelection) {
        const auto bitmap = reader.Read<std::array<uint8_t, kEncodingTableSize / 8>>();
        file.selection.emplace();
        for (int position = 0; position < kEncodingTableSize; ++position)
            file.selection->set(position, bitmap[position / 8] & SelectionBit(position));
    }
    return reader.Ok() ? std::optional(std::move(file)) : std::nullopt;
}

ByteVector CharacterSetFile::ToBytes() const {
    uint16_t flags = selection ? kHasSelection : 0;
    ByteWriter entries;
    for (const Range& range : kRanges) {
        if (std::ranges::all_of(range.Positions(),
                                [&](int position) { return InMemory(table[position]) == Usual(position); })) {
            flags |= range.flag;
            continue;
        }
        for (const int position : range.Positions())
            entries.U16(position > 0 && table[position] == 0 ? kUnmapped : table[position]);
    }
    if (selection) {
        std::array<uint8_t, kEncodingTableSize / 8> bitmap{};
        for (int position = 0; position < kEncodingTableSize; ++position)
            bitmap[position / 8] |= selection->test(position) ? SelectionBit(position) : 0;
        entries.Write(bitmap);
    }
    return ByteWriter()
        .Bytes(AsBytes(kMagic))
        .U16(kHeaderLength)
        .U16(sourceCodePage)
        .U16(flags)
        .Bytes(entries.Data())
        .Take();
}
