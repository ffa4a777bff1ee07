#include "core/base/resource_file.h"

#include "core/base/crc32.h"
#include "core/base/lz77.h"
#include "core/base/ofile.h"

namespace {

constexpr std::string_view kEndSignature = "PK\x05\x06";
constexpr uint32_t kDirectorySignature = 0x02014B50;
constexpr uint32_t kMemberSignature = 0x04034B50;
constexpr size_t kEndRecordCountOffset = 10;
constexpr size_t kMemberNameLengthOffset = 26;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// The data that follows a member's own header.
std::optional<ByteSpan> PackedBytes(ByteSpan archive, size_t headerOffset, size_t packedSize) {
    ByteReader reader(archive);
    if (reader.Seek(headerOffset).U32() != kMemberSignature)
        return std::nullopt;
    const size_t nameLength = reader.Seek(headerOffset + kMemberNameLengthOffset).U16();
    const size_t extraLength = reader.U16();
    const ByteSpan packed = reader.Skip(nameLength + extraLength).Bytes(packedSize);
    return reader.Ok() ? std::optional(packed) : std::nullopt;
}

bool IsUpToDate(const OString& target, uint16_t dosDate, uint16_t dosTime) {
    WIN32_FILE_ATTRIBUTE_DATA existing;
    FILETIME local, member;
    return GetFileAttributesExW(target, GetFileExInfoStandard, &existing) &&
           (existing.nFileSizeLow != 0 || existing.nFileSizeHigh != 0) &&
           DosDateTimeToFileTime(dosDate, dosTime, &local) && LocalFileTimeToFileTime(&local, &member) &&
           CompareFileTime(&existing.ftLastWriteTime, &member) >= 0;
}

}  // namespace

bool OResourceFile::Load(const OString& path) {
    members.clear();
    archive = OFile::ReadAll(path).value_or(ByteVector());
    if (ReadDirectory())
        return true;
    members.clear();
    archive.clear();
    return false;
}

bool OResourceFile::ReadDirectory() {
    ByteReader reader(archive);
    const size_t count = reader.Seek(AsText(archive).rfind(kEndSignature)).Skip(kEndRecordCountOffset).U16();
    const size_t directoryOffset = reader.Skip(sizeof(uint32_t)).U32();
    const size_t commentLength = reader.U16();
    hasComment = commentLength != 0;
    reader.Skip(commentLength).Seek(directoryOffset);
    while (members.size() < count && reader.Ok())
        members.push_back(ReadDirectoryRecord(reader));
    return reader.Ok();
}

OResource OResourceFile::ReadDirectoryRecord(ByteReader& reader) {
    constexpr size_t kVersionsAndFlags = 6;
    constexpr size_t kDiskAndAttributes = 8;
    if (reader.U32() != kDirectorySignature)
        reader.Fail();
    OResource member;
    member.method = reader.Skip(kVersionsAndFlags).U16();
    member.dosTime = reader.U16();
    member.dosDate = reader.U16();
    member.crc = reader.U32();
    member.packedSize = reader.U32();
    member.size = reader.U32();
    const size_t nameLength = reader.U16();
    const size_t extraLength = reader.U16();
    const size_t commentLength = reader.U16();
    member.headerOffset = reader.Skip(kDiskAndAttributes).U32();
    member.name = OString::FromUTF8(AsText(reader.Bytes(nameLength)));
    reader.Skip(extraLength + commentLength);
    return member;
}

void OResourceFile::Enumerate(OStringArray& names) const {
    names.RemoveAll();
    for (const OResource& member : members)
        names.Add(member.name);
}

const OResource* OResourceFile::Find(const OString& name) const {
    const auto found = std::ranges::find_if(members, [&](const OResource& m) { return m.name.EqualsNoCase(name); });
    return found == members.end() ? nullptr : &*found;
}

std::optional<ByteVector> OResourceFile::Read(const OString& name) const {
    const OResource* member = Find(name);
    const auto packed = member ? PackedBytes(archive, member->headerOffset, member->packedSize) : std::nullopt;
    if (!packed)
        return std::nullopt;
    std::optional<ByteVector> bytes;
    if (member->method == kStored)
        bytes.emplace(packed->begin(), packed->end());
    else if (member->method == kDeflated)
        bytes = LZ77::RawDecode(*packed, member->size);
    if (!bytes || bytes->size() != member->size || CRC32(bytes->data(), bytes->size()) != member->crc)
        return std::nullopt;
    return bytes;
}

ByteSpan OResourceFile::Lock(const OString& name) const {
    const OResource* member = Find(name);
    if (!member)
        return {};
    const OAutoLock guard(lock);
    if (!member->lockedBytes)
        member->lockedBytes = Read(name).value_or(ByteVector());
    return *member->lockedBytes;
}

bool OResourceFile::ExtractFile(const OString& name, const OString& target, unsigned flags) const {
    const OResource* member = Find(name);
    if (member && (flags & kIfNewer) && IsUpToDate(target, member->dosDate, member->dosTime))
        return true;
    const auto bytes = Read(name);
    OFile file;
    if (!bytes || !file.Open(target, OFile::kCreateWrite))
        return false;
    const bool written = file.Write(*bytes);
    file.Close();
    if (!written)
        OFile::Delete(target);
    else if (flags & kTemporary)
        SetFileAttributesW(target, FILE_ATTRIBUTE_TEMPORARY);
    return written;
}
