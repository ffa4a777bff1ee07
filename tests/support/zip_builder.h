#pragma once

#include "core/base/crc32.h"
#include "core/base/lz77.h"

#include <optional>
#include <string>
#include <vector>

// DOS dates, as an archive's directory states them.
inline constexpr uint16_t kNewYear2020 = 40 << 9 | 1 << 5 | 1, kNewYear2021 = 41 << 9 | 1 << 5 | 1;

// What the directory of a one-member archive says about that member, where it isn't the truth.
struct ZipClaims {
    std::optional<uint32_t> crc = {};
    std::optional<uint32_t> packedSize = {};
    std::optional<uint32_t> size = {};
    uint32_t offset = 0;
    uint16_t members = 1;
};

inline std::string BuildZip(std::string_view name, std::string_view contents, const ZipClaims& claims = {}) {
    constexpr uint16_t kDeflated = 8;
    const ByteVector packed = LZ77::RawEncode(AsBytes(contents));
    ByteWriter zip;
    zip.U32(0x04034B50).Zeros(22).U16(name.size()).U16(0).Bytes(AsBytes(name)).Bytes(packed);
    const uint32_t directory = zip.Size();
    zip.U32(0x02014B50).Zeros(6).U16(kDeflated).U16(0).U16(kNewYear2020);
    zip.U32(claims.crc.value_or(CRC32(contents.data(), contents.size())))
        .U32(claims.packedSize.value_or(packed.size()));
    zip.U32(claims.size.value_or(contents.size())).U16(name.size()).Zeros(12).U32(claims.offset).Bytes(AsBytes(name));
    zip.U32(0x06054B50).Zeros(6).U16(claims.members).U32(0).U32(directory).U16(0);
    return std::string(AsText(zip.Data()));
}

struct ZipMember {
    std::string name;
    std::string contents;
};

// A whole archive as a release is built: every member stored as it is and dated `dosDate`, and a directory that
// tells its own size and place.
inline std::string BuildZip(const std::vector<ZipMember>& members, uint16_t dosDate) {
    constexpr uint16_t kStored = 0;
    ByteWriter zip;
    std::vector<uint32_t> offsets;
    for (const ZipMember& member : members) {
        offsets.push_back(static_cast<uint32_t>(zip.Size()));
        zip.U32(0x04034B50).Zeros(22).U16(member.name.size()).U16(0).Bytes(AsBytes(member.name));
        zip.Bytes(AsBytes(member.contents));
    }
    const uint32_t directory = static_cast<uint32_t>(zip.Size());
    for (size_t index = 0; index < members.size(); ++index) {
        const ZipMember& member = members[index];
        const uint32_t size = static_cast<uint32_t>(member.contents.size());
        zip.U32(0x02014B50).Zeros(6).U16(kStored).U16(0).U16(dosDate);
        zip.U32(CRC32(member.contents.data(), member.contents.size())).U32(size).U32(size);
        zip.U16(member.name.size()).Zeros(12).U32(offsets[index]).Bytes(AsBytes(member.name));
    }
    const uint32_t directorySize = static_cast<uint32_t>(zip.Size()) - directory;
    zip.U32(0x06054B50).Zeros(4).U16(members.size()).U16(members.size()).U32(directorySize).U32(directory).U16(0);
    return std::string(AsText(zip.Data()));
}
