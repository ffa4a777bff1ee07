#pragma once

#include "core/base/byte_reader.h"
#include "core/base/geometry.h"
#include "core/base/handles.h"

#include <array>
#include <optional>

// Pixels of three bytes (blue, green, red), from the top row down, without padding.
struct CORE_API RgbImage {
    static constexpr int kPixelSize = 3;

    // A bitmap that any memory device context takes; null for an empty image.
    UniqueBitmap ToBitmap() const;

    int width = 0;
    int height = 0;
    ByteVector pixels;
};

// The picture in a BMP file. It points into the file's bytes, which must outlive it.
class CORE_API BitmapFile {
public:
    // Nothing unless the file is an uncompressed BMP that holds all that its headers promise.
    static std::optional<BitmapFile> Parse(ByteSpan file);

    OSize GetSize() const { return size; }
    // Whether the first stored row is the picture's lowest, as it is in most files.
    bool IsBottomUp() const { return bottomUp; }
    // Rows count in the order in which they are stored.
    RGBTRIPLE GetColor(int x, int row) const;

private:
    bool ReadColorFormat(ByteReader& reader, const BITMAPINFOHEADER& header);

    OSize size;
    bool bottomUp = true;
    int depth = 0;
    size_t stride = 0;
    ByteSpan rows;
    ByteSpan colorTable;
    // Red, green and blue, in pixels that have no color table.
    std::array<uint32_t, 3> masks{};
};

// The bytes in a row of a device-independent bitmap.
constexpr size_t DibStride(size_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * sizeof(DWORD);
}
