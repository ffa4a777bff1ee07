/*
 * Scales a bitmap by averaging. For each new pixel, SourceSpan finds the source columns and rows
 * behind it and AppendMean adds their mean to the image, so the pixels must be visited in their
 * final order.
 */
#include "core/imaging/image_stretch.h"

#include <algorithm>

namespace {

struct Span {
    int first;
    int end;
};

// The source pixels behind one of `count` new ones: at least one.
Span SourceSpan(long long index, int count, int start, int length) {
    // Shrinking 10 pixels to 4 gives the spans 0-2, 2-5, 5-7 and 7-10, without gaps or overlaps.
    // When enlarging, a span can come out empty, and the minimum of one pixel then repeats a
    // source pixel.
    const int first = start + static_cast<int>(index * length / count);
    return {first, std::max(first + 1, start + static_cast<int>((index + 1) * length / count))};
}

void AppendMean(ByteVector& pixels, const BitmapFile& source, const Span& columns, const Span& rows) {
    uint64_t blue = 0, green = 0, red = 0;
    for (int row = rows.first; row < rows.end; ++row) {
        for (int x = columns.first; x < columns.end; ++x) {
            const RGBTRIPLE color = source.GetColor(x, row);
            blue += color.rgbtBlue;
            green += color.rgbtGreen;
            red += color.rgbtRed;
        }
    }
    const int count = (columns.end - columns.first) * (rows.end - rows.first);
    // Adding half the count rounds to the nearest level: a sum of 5 over 2 pixels gives 3.
    for (const uint64_t sum : {blue, green, red})
        pixels.push_back(static_cast<uint8_t>((sum + count / 2) / count));
}

}  // namespace

RgbImage ImageStretch::Upright(const BitmapFile& bitmap, const OSize& size) {
    ImageStretch stretch;
    stretch.SetSourceBitmap(bitmap);
    stretch.SetSourceRectangle({OPoint(), bitmap.GetSize()});
    stretch.SetDestinationSize(size);
    if (bitmap.IsBottomUp())
        stretch.Flip();
    return stretch.Stretch();
}

RgbImage ImageStretch::Stretch() const {
    ORect from;
    // Cutting the area to the bitmap keeps GetColor inside the stored rows and columns.
    if (!from.IntersectRect(area, ORect(OPoint(), source.GetSize())) || size.cx <= 0 || size.cy <= 0)
        return {};
    RgbImage image{size.cx, size.cy, {}};
    image.pixels.reserve(size_t{RgbImage::kPixelSize} * size.cx * size.cy);
    for (int y = 0; y < size.cy; ++y) {
        // When flipped, the top row of the new image takes the last span of stored rows.
        const Span rows = SourceSpan(flipped ? size.cy - 1 - y : y, size.cy, from.top, from.Height());
        for (int x = 0; x < size.cx; ++x)
            AppendMean(image.pixels, source, SourceSpan(x, size.cx, from.left, from.Width()), rows);
    }
    return image;
}
