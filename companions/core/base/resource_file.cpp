#include "core/base/resource_file.h"

#include "core/base/crc32.h"
#include "core/base/handles.h"
#include "core/base/lz77.h"
#include "core/base/ofile.h"

#include <map>
#include <mutex>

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

// Whether the file holds the member's bytes, by their size and checksum: an installer's copy keeps its source's time,
// and an earlier release may well be dated later than the next.
bool HoldsMember(const OString& target, const OResource& member) {
    WIN32_FILE_ATTRIBUTE_DATA existing;
    if (!GetFileAttributesExW(target, GetFileExInfoStandard, &existing) || existing.nFileSizeHigh != 0 ||
        existing.nFileSizeLow != member.GetSize())
        return false;
    const std::optional<ByteVector> bytes = OFile::ReadAll(target);
    return bytes && bytes->size() == member.GetSize() && CRC32(bytes->data(), bytes->size()) == member.GetChecksum();
}

uint64_t AsNumber(const FILETIME& time) {
    return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// The end record, with room for a short comment; an archive whose end record lies further back isn't kept.
constexpr size_t kEndRecordSize = 22;
constexpr size_t kTailSize = 1024;
constexpr size_t kEndRecordDirectorySizeOffset = 12;

// The bytes at `offset`, all of them or nothing. The file is the caller's own, so it is read from where it is moved to:
// a read at an offset that an OVERLAPPED gives costs Wine one more call to the server, for a completion nobody awaits.
std::optional<ByteVector> ReadAt(HANDLE file, uint64_t offset, size_t size) {
    ByteVector bytes(size);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
        !ReadFile(file, bytes.data(), static_cast<DWORD>(size), &read, nullptr) || read != size)
        return std::nullopt;
    return bytes;
}

}  // namespace

// An installer that copies a next version keeps the source's time, and may keep its size too, but no member's
// checksum.
std::optional<OResourceFile::Stamp> OResourceFile::StampOf(const OString& path) {
    const UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    // The time and size alone: the whole of a file's information asks the volume too, which costs a call to another
    // process under Wine, and every context asks for this stamp.
    FILETIME written;
    LARGE_INTEGER size;
    if (!file || !GetFileTime(file.get(), nullptr, nullptr, &written) || !GetFileSizeEx(file.get(), &size))
        return std::nullopt;
    Stamp stamp{AsNumber(written), static_cast<uint64_t>(size.QuadPart), {}};
    if (stamp.size < kEndRecordSize)
        return std::nullopt;
    const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(stamp.size, kTailSize));
    const uint64_t tailStart = stamp.size - tailSize;
    std::optional<ByteVector> tail = ReadAt(file.get(), tailStart, tailSize);
    if (!tail)
        return std::nullopt;
    const size_t end = AsText(*tail).rfind(kEndSignature);
    ByteReader reader(*tail);
    const uint64_t directorySize = reader.Seek(end).Skip(kEndRecordDirectorySizeOffset).U32();
    const uint64_t directoryOffset = reader.U32();
    if (!reader.Ok() || directoryOffset + directorySize != tailStart + end)
        return std::nullopt;
    // Most directories lie within the tail already read.
    if (directoryOffset >= tailStart) {
        tail->erase(tail->begin(), tail->begin() + static_cast<ptrdiff_t>(directoryOffset - tailStart));
        stamp.directory = std::move(*tail);
    } else {
        std::optional<ByteVector> directory =
            ReadAt(file.get(), directoryOffset, static_cast<size_t>(stamp.size - directoryOffset));
        if (!directory)
            return std::nullopt;
        stamp.directory = std::move(*directory);
    }
    return stamp;
}

// Every context and sheet opens its family's archive, so a process reads each archive once and reads it again when
// the file's stamp has changed. A file that changes while it is read isn't kept.
struct OResourceFile::Shared {
    Stamp stamp;
    ByteVector archive;
    std::vector<OResource> members;
    bool hasComment = false;
};

namespace {

std::mutex sharedLock;

std::map<OString, OResourceFile::Shared, LessNoCase>& Kept() {
    static std::map<OString, OResourceFile::Shared, LessNoCase> kept;
    return kept;
}

}  // namespace

size_t OResourceFile::KeptArchiveCount() {
    const std::lock_guard guard(sharedLock);
    return Kept().size();
}

bool OResourceFile::Load(const OString& path) {
    auto& shared = Kept();
    const std::optional<Stamp> before = StampOf(path);
    loadedFrom = path;
    stamp.reset();
    if (before) {
        const std::lock_guard guard(sharedLock);
        if (const auto found = shared.find(path); found != shared.end() && found->second.stamp == *before) {
            archive = found->second.archive;
            members = found->second.members;
            hasComment = found->second.hasComment;
            stamp = before;
            return true;
        }
    }

    members.clear();
    archive = OFile::ReadAll(path).value_or(ByteVector());
    if (!ReadDirectory()) {
        members.clear();
        archive.clear();
        const std::lock_guard guard(sharedLock);
        shared.erase(path);
        return false;
    }
    const std::lock_guard guard(sharedLock);
    if (before && StampOf(path) == before) {
        // An archive is kept while its file is there: one that an installer has removed is forgotten.
        std::erase_if(shared, [](const auto& kept) { return !OFile::Exists(kept.first); });
        shared.insert_or_assign(path, Shared{*before, archive, members, hasComment});
        stamp = before;
    } else {
        shared.erase(path);
    }
    return true;
}

bool OResourceFile::IsCurrent() const {
    return stamp && StampOf(loadedFrom) == stamp;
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
    if (member && member->size > kLargestMember)
        return std::nullopt;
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
    if (member && (flags & kIfChanged) && HoldsMember(target, *member))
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
