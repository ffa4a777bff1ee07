/*
 * Reads pixels out of an uncompressed BMP in memory and turns unpacked pixels into GDI bitmaps.
 * Parse checks the headers, has ReadColorFormat take the masks or the color table, and then takes
 * the rows. GetColor builds on these checks and leaves it to its caller to keep x and row inside
 * the picture.
 */
#include "core/imaging/image.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr WORD kBitmapSignature = 0x4D42;  // "BM"
constexpr int kDeepestIndexed = 8;
constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
// A monochrome file takes 24 times its size once it is unpacked.
constexpr long long kMostPixels = 64 << 20;

constexpr std::array<uint32_t, 3> kFiveBitMasks = {0x7C00, 0x03E0, 0x001F};
constexpr std::array<uint32_t, 3> kEightBitMasks = {0xFF0000, 0x00FF00, 0x0000FF};

bool IsSound(const BITMAPINFOHEADER& header) {
    // llabs makes this a 64-bit product that can't overflow. A negative width makes it negative,
    // so one test rejects that as well as an empty picture.
    const long long pixels = header.biWidth * std::llabs(header.biHeight);
    return header.biSize >= sizeof header && pixels > 0 && pixels <= kMostPixels &&
           std::ranges::count(kDepths, header.biBitCount) > 0;
}

BYTE LevelOf(uint32_t pixel, uint32_t mask) {
    // Dividing by the mask scales a channel of any width without a shift: 16 of 31 in five bits
    // becomes 131. The mask must not be zero.
    return static_cast<BYTE>(uint64_t{pixel & mask} * UCHAR_MAX / mask);
}

}  // namespace

UniqueBitmap RgbImage::ToBitmap() const {
    constexpr int kDepth = kPixelSize * CHAR_BIT;
    // The negative height asks for rows from the top down, the order of RgbImage.
    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), width, -height, 1, kDepth, BI_RGB, 0, 0, 0, 0, 0}, {}};
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    const size_t rowSize = size_t{kPixelSize} * width;
    // Bitmap rows are padded to four bytes, so each is copied on its own: a width of 5 has 15
    // bytes in a row of 16.
    for (int y = 0; bitmap && y < height; ++y)
        std::copy_n(&pixels[y * rowSize], rowSize, static_cast<uint8_t*>(bits) + y * DibStride(width, kDepth));
    return bitmap;
}

std::optional<BitmapFile> BitmapFile::Parse(ByteSpan file) {
    ByteReader reader(file);
    const auto fileHeader = reader.Read<BITMAPFILEHEADER>();
    const auto header = reader.Read<BITMAPINFOHEADER>();
    if (!reader.Ok() || fileHeader.bfType != kBitmapSignature || !IsSound(header))
        return std::nullopt;

    BitmapFile bitmap;
    bitmap.size = {header.biWidth, std::abs(header.biHeight)};
    bitmap.bottomUp = header.biHeight > 0;
    bitmap.depth = header.biBitCount;
    bitmap.stride = DibStride(header.biWidth, header.biBitCount);
    // Pixels that would start inside the headers or the color table are refused.
    if (!bitmap.ReadColorFormat(reader, header) || fileHeader.bfOffBits < reader.Position())
        return std::nullopt;
    bitmap.rows = reader.Seek(fileHeader.bfOffBits).Bytes(bitmap.stride * bitmap.size.cy);
    return reader.Ok() ? std::optional(bitmap) : std::nullopt;
}

bool BitmapFile::ReadColorFormat(ByteReader& reader, const BITMAPINFOHEADER& header) {
    masks = depth == 16 ? kFiveBitMasks : kEightBitMasks;
    // The masks follow the first form of the header, and are in the same place inside the longer forms.
    if (header.biCompression == BI_BITFIELDS && (depth == 16 || depth == 32))
        masks = {reader.U32(), reader.U32(), reader.U32()};
    else if (header.biCompression != BI_RGB)
        return false;
    // Skips the rest of a longer header without going back over masks that follow a short one.
    // After masks the position is 66: a header of 40 bytes ends at 54, so 66 stays, while one of
    // 124 bytes moves it to 138.
    reader.Seek(std::max(reader.Position(), sizeof(BITMAPFILEHEADER) + header.biSize));

    if (depth <= kDeepestIndexed) {
        // A count of zero stands for a full table, such as 16 colors at depth 4.
        const size_t most = size_t{1} << depth;
        if (header.biClrUsed > most)
            return false;
        colorTable = reader.Bytes((header.biClrUsed != 0 ? header.biClrUsed : most) * sizeof(RGBQUAD));
    }
    // LevelOf divides by the masks, so a zero mask is refused here.
    return reader.Ok() && std::ranges::count(masks, 0u) == 0;
}

RGBTRIPLE BitmapFile::GetColor(int x, int row) const {
    const size_t bit = static_cast<size_t>(x) * depth;
    const uint8_t* source = &rows[row * stride + bit / CHAR_BIT];
    if (depth > kDeepestIndexed) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, source, depth / CHAR_BIT);
        return {LevelOf(pixel, masks[2]), LevelOf(pixel, masks[1]), LevelOf(pixel, masks[0])};
    }
    // The leftmost pixel is in the highest bits. At depth 4, pixel 3 starts at bit 12, so it is in
    // byte 1 with a shift of 0.
    const size_t index = *source >> (CHAR_BIT - depth - bit % CHAR_BIT) & ((1u << depth) - 1);
    // An index past the end of the table reads as black.
    return ByteReader(colorTable).Seek(index * sizeof(RGBQUAD)).Read<RGBTRIPLE>();
}
