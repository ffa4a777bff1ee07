#pragma once

#include <optional>
#include <vector>

#include "core/base/byte_reader.h"
#include "core/base/locks.h"
#include "core/base/ostring_array.h"

// One member of a resource archive.
class CORE_API OResource {
public:
    const OString& GetName() const { return name; }
    size_t GetSize() const { return size; }
    uint32_t GetChecksum() const { return crc; }

private:
    friend class OResourceFile;

    OString name;
    uint16_t method = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    uint32_t crc = 0;
    uint32_t packedSize = 0;
    uint32_t size = 0;
    uint32_t headerOffset = 0;
    mutable std::optional<ByteVector> lockedBytes;
};

// A resource archive (*.ddz): a ZIP file of stored or deflated members, whose names are matched without regard to
// case. A member that doesn't have its stated size and checksum counts as missing.
class CORE_API OResourceFile {
public:
    // A member that the directory states larger than this is never unpacked: no language module, font, colour profile
    // or support file of a family comes near it.
    static constexpr size_t kLargestMember = 16 << 20;
    enum ExtractFlags : unsigned {
        kIfChanged = 0x1,  // keep a target that holds the member's bytes already
        kTemporary = 0x4,  // the caller deletes the target soon
    };

    OResourceFile() = default;
    explicit OResourceFile(const OString& path) { Load(path); }

    // What tells that an archive's file has changed, without reading it whole: its size, its time of writing and its
    // central directory with the end record, which hold every member's checksum, size and place.
    struct Stamp {
        uint64_t written = 0;
        uint64_t size = 0;
        ByteVector directory;
        bool operator==(const Stamp&) const = default;
    };
    // Nothing when the file can't be read or doesn't end with its directory.
    static std::optional<Stamp> StampOf(const OString& path);

    // False, and empty, when the file is missing or its directory is damaged.
    bool Load(const OString& path);
    // Whether the file still has the stamp that it had when it was loaded; false when it changed while it was read.
    bool IsCurrent() const;
    bool IsLoaded() const { return !archive.empty(); }
    bool HasComment() const { return hasComment; }

    void Enumerate(OStringArray& names) const;
    const OResource* Find(const OString& name) const;
    // Nothing for a member that is missing, damaged or larger than kLargestMember.
    std::optional<ByteVector> Read(const OString& name) const;
    // The member's bytes, which stay valid until the next Load; empty when it is missing.
    ByteSpan Lock(const OString& name) const;
    bool ExtractFile(const OString& name, const OString& target, unsigned flags = 0) const;

    // How many archives the process keeps, each while its file is there.
    static size_t KeptArchiveCount();

    // What the process keeps of one archive.
    struct Shared;

private:
    bool ReadDirectory();
    static OResource ReadDirectoryRecord(ByteReader& reader);

    ByteVector archive;
    std::vector<OResource> members;
    bool hasComment = false;
    OString loadedFrom;
    std::optional<Stamp> stamp;
    mutable OCriticalSection lock;
};
