/*
 * Checks the tables built for code pages, and the character set file by writing tables to bytes
 * and parsing them again.
 */
#include "fonts/character_set_file.h"
#include "fonts/code_page_table.h"

#include <gtest/gtest.h>

namespace {

EncodingTable TableOf(unsigned codePage) {
    EncodingTable table;
    BuildCodePageEncodingTable(codePage, table);
    return table;
}

}  // namespace

TEST(CodePageTable, UpperHalfComesFromThePageOrTheScript) {
    // Codes below 32 have no character, and an unknown page such as 4711 leaves the upper half at
    // 0.
    const struct {
        unsigned codePage;
        int code, character;
    } cases[] = {{1252, 31, 0},  {1252, 'A', 'A'},     {1252, 0x80, 0x20AC}, {2, 200, 200},
                 {4711, 200, 0}, {64006, 191, 0x07BF}, {64006, 192, 0}};
    for (const auto& row : cases)
        EXPECT_EQ(TableOf(row.codePage)[row.code], row.character) << row.codePage << " at " << row.code;
}

TEST(CharacterSetFile, PlainAsciiIsOnlyAHeader) {
    CharacterSetFile file{.sourceCodePage = 1252, .table = {}};
    for (int i = 0; i < kEncodingTableSize; ++i)
        file.table.Add(i < 128 ? i : 0);
    const ByteVector bytes = file.ToBytes();
    // The header holds its own length of 10, code page 1252 as E4 04, and the flags. The explicit
    // length is needed because the text contains zeros.
    EXPECT_EQ(AsText(bytes), std::string_view("PCP1\x0A\0\xE4\x04\x07\0", 10));
    EXPECT_EQ(CharacterSetFile::Parse(bytes)->table, file.table);
}

TEST(CharacterSetFile, TableAndSelectionComeBackOnlyFromAWholeFile) {
    const CharacterSetFile file{1251, TableOf(1251), CharacterSelection().set(32).set(255)};
    const ByteVector bytes = file.ToBytes();
    // ASCII is left out: 32 control codes and 128 upper ones at two bytes each, then 256 selection
    // bits in 32 bytes.
    EXPECT_EQ(bytes.size(), 10u + 2 * (32 + 128) + 32);
    EXPECT_EQ(ByteReader(bytes).Seek(10).U32(), 0xFFFD0000);
    // Bit 32 is the first of byte 4, and the highest bit comes first.
    EXPECT_EQ(bytes[bytes.size() - 32 + 4], 0x80);

    const auto read = CharacterSetFile::Parse(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->table, file.table);
    EXPECT_EQ(read->selection, file.selection);
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(CharacterSetFile::Parse(ByteSpan(bytes).first(length))) << length;
}

TEST(CharacterSetFile, ShortHeaderHasNoFlags) {
    ByteWriter writer;
    writer.Bytes(AsBytes("PCP1")).U16(8).U16(850);
    for (int i = 0; i < kEncodingTableSize; ++i)
        writer.U16(0x107 + i);
    const auto file = CharacterSetFile::Parse(writer.Data());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->table[0], 0x107);
    EXPECT_FALSE(file->selection);
}
