/*
 * Walks a file's headers and section table through a bounded reader, to tell its machine, its kind
 * and whether it was cut short.
 */
#include "host/windows_image.h"

std::optional<WindowsImage> ReadWindowsImage(ByteSpan bytes) {
    constexpr uint16_t kProgramMark = 0x5A4D;      // "MZ"
    constexpr uint32_t kHeadersMark = 0x00004550;  // "PE\0\0"
    constexpr size_t kHeadersOffsetAt = 0x3C;
    constexpr uint16_t kDll = 0x2000;  // IMAGE_FILE_DLL
    constexpr size_t kSectionRecord = 40;
    constexpr size_t kSectionSizeAt = 16;
    ByteReader reader(bytes);
    const bool program = reader.U16() == kProgramMark;
    reader.Seek(kHeadersOffsetAt);
    reader.Seek(reader.U32());
    const bool headers = reader.U32() == kHeadersMark;
    WindowsImage image;
    image.machine = reader.U16();
    const uint16_t sections = reader.U16();
    // Passes over the time stamp and the two symbol table fields, 12 bytes.
    reader.Skip(3 * sizeof(uint32_t));
    const uint16_t optionalSize = reader.U16();
    image.isDll = (reader.U16() & kDll) != 0;
    // The reads above are judged together here, before any field is relied on.
    if (!reader.Ok() || !program || !headers)
        return std::nullopt;
    reader.Skip(optionalSize);
    image.whole = sections > 0;
    for (uint16_t section = 0; section < sections && image.whole; ++section) {
        ByteReader record(reader.Bytes(kSectionRecord));
        record.Skip(kSectionSizeAt);
        // Held in 64 bits so that the sum can't wrap: 0xFFFFFFFF + 2 would come to 1 in 32.
        const uint64_t size = record.U32(), start = record.U32();
        image.whole = reader.Ok() && start + size <= bytes.size();
    }
    return image;
}
