#include "fonts/true_type_revision.h"

#include "core/base/byte_reader.h"
#include "core/base/ofile.h"

#include <stdlib.h>

namespace {

constexpr uint32_t kVersion1 = 0x00010000;
constexpr uint32_t kHeadMagic = 0x5F0F3CF5;

uint32_t BigEndian32(ByteReader& reader) {
    return _byteswap_ulong(reader.U32());
}

std::optional<uint32_t> FindHeadOffset(ByteReader reader) {
    if (BigEndian32(reader) != kVersion1)
        return std::nullopt;
    const int tables = _byteswap_ushort(reader.U16());
    reader.Skip(3 * sizeof(uint16_t));
    for (int i = 0; i < tables; ++i) {
        const OString tag = AsText(reader.Bytes(4));
        const uint32_t offset = BigEndian32(reader.Skip(sizeof(uint32_t)));
        if (reader.Skip(sizeof(uint32_t)).Ok() && tag.EqualsNoCase(L"head"))
            return offset;
    }
    return std::nullopt;
}

}  // namespace

bool FindTrueTypeTable(unsigned long& revision, const OString& path) {
    const ByteVector bytes = OFile::ReadAll(path).value_or(ByteVector());
    ByteReader reader(bytes);
    const auto offset = FindHeadOffset(reader);
    if (!offset || BigEndian32(reader.Seek(*offset)) != kVersion1)
        return false;
    const uint32_t found = BigEndian32(reader);
    if (BigEndian32(reader.Skip(sizeof(uint32_t))) != kHeadMagic)
        return false;
    revision = found;
    return true;
}
