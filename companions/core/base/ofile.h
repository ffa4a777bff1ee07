#pragma once

#include <optional>

#include "core/base/byte_reader.h"
#include "core/base/handles.h"
#include "core/base/ostring.h"

class OEventLog;

namespace OCore {

inline constexpr const char* endl = "\r\n";

// Something to write bytes and text to. After a failed write, Failed() stays true.
class CORE_API OStream {
public:
    virtual ~OStream() = default;

    bool Write(const void* data, size_t size);
    bool Write(ByteSpan bytes) { return Write(bytes.data(), bytes.size()); }
    bool Failed() const { return failed; }

    // Text is written in this code page, UTF-8 at first. 1200 is UTF-16.
    void SetCodePage(unsigned page) { codePage = page; }
    OStream& operator<<(const OString& text);

protected:
    virtual bool WriteBytes(ByteSpan bytes) = 0;
    void ClearFailure() { failed = false; }

private:
    unsigned codePage = CP_UTF8;
    bool failed = false;
};

}  // namespace OCore

class CORE_API OFile : public OCore::OStream {
public:
    enum Mode : unsigned {
        kRead = 0x0000,
        kWrite = 0x0001,
        kDenyWrite = 0x0020,
        kCreate = 0x1000,
        kCreateWrite = kCreate | kWrite,  // makes the file, or empties it
    };
    enum Origin : DWORD { kBegin = FILE_BEGIN, kCurrent = FILE_CURRENT, kEnd = FILE_END };

    OFile() = default;
    OFile(const OString& path, unsigned mode) { Open(path, mode); }

    bool Open(const OString& path, unsigned mode);
    void Close() { handle.reset(); }
    bool IsOpen() const { return static_cast<bool>(handle); }

    uint64_t GetLength() const;
    uint64_t GetPosition() const;
    bool Seek(int64_t offset, Origin origin = kBegin);
    // The number of bytes read.
    size_t Read(void* buffer, size_t size);
    // The whole file from its start; nothing when it can't be read whole, or holds 4 GB or more.
    std::optional<ByteVector> ReadAll();

    static std::optional<ByteVector> ReadAll(const OString& path);
    static bool WriteAll(const OString& path, ByteSpan bytes);
    // True for a file or a folder.
    static bool Exists(const OString& path);
    static bool Delete(const OString& path);
    // Fails when the target exists.
    static bool Copy(const OString& source, const OString& target);
    // Replaces the target even when it is read-only. One that is in use is replaced at the next start of Windows.
    static bool ForceCopy(const OString& source, const OString& target, OEventLog* log = nullptr);
    // Makes a folder, and at most `levels` - 1 missing folders above it. True when it is there afterwards.
    static bool CreateDirectoryHelper(const OString& path, int levels = MAX_PATH);
    // Reserves a name in the temporary folder by making an empty file. Empty on failure.
    static OString TempName(const OString& prefix);

protected:
    bool WriteBytes(ByteSpan bytes) override;

private:
    UniqueHandle handle;
};
