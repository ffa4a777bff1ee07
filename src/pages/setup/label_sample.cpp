/*
 * Draws a small picture of a label, with outline, sample image and feed arrow layered in that
 * order. Load turns a bitmap file into a GDI bitmap, which Draw can then use for one page setting
 * after another. The sample image is never turned: a quarter turn swaps the paper's sides, moves
 * the arrow to another edge and changes the axis of mirroring.
 */
#include "pages/setup/label_sample.h"

#include "core/base/math_utility.h"
#include "ui/gdi.h"

#include <array>

using MathUtility::MulDivS;

namespace {

constexpr int kLargestImage = 1024;
constexpr long kSmallestLabel = 22;
constexpr int kSideRoom = 6;
constexpr int kEndRoom = 8;
constexpr COLORREF kArrowColor = RGB(240, 0, 0);
constexpr COLORREF kArrowEdgeColor = RGB(160, 0, 0);

ORect LabelRect(const OSize& paper, const OSize& size) {
    // Tries the full width first and goes by the height if that is too tall. Paper of 50 x 100 in
    // a 100 x 100 picture gives 94 x 188, too tall, and then 46 x 92 at (27, 4).
    OSize label(size.cx - kSideRoom, MulDivS(paper.cy, size.cx - kSideRoom, paper.cx));
    if (label.cy > size.cy - kSideRoom)
        label = {MulDivS(paper.cx, size.cy - kEndRoom, paper.cy), size.cy - kEndRoom};
    label = {std::max(label.cx, kSmallestLabel), std::max(label.cy, kSmallestLabel)};
    return {OPoint((size.cx - label.cx) / 2, (size.cy - label.cy) / 2), label};
}

// Two overlapping rectangles leave the corners round.
void DrawOutline(HDC dc, const ORect& label, bool negative) {
    PatBlt(dc, label.left + 1, label.top, label.Width() - 2, label.Height(), BLACKNESS);
    PatBlt(dc, label.left, label.top + 1, label.Width(), label.Height() - 2, BLACKNESS);
    // Whitens all but a one-pixel border; a negative label stays solid black.
    if (!negative)
        PatBlt(dc, label.left + 1, label.top + 1, label.Width() - 2, label.Height() - 2, WHITENESS);
}

void DrawArrow(HDC dc, int turns, const OSize& size) {
    // Points are (across, along), with the tip on the edge. In a 100 x 100 picture, {6, 6} lands
    // at (56, 6) on the top edge, (6, 56) left, (56, 93) bottom and (93, 56) right, for turns 0 to
    // 3.
    std::array<POINT, 7> arrow{{{0, 0}, {6, 6}, {2, 6}, {2, 15}, {-2, 15}, {-2, 6}, {-6, 6}}};
    for (POINT& point : arrow) {
        const auto [across, along] = point;
        const POINT atEdge[] = {{size.cx / 2 + across, along},
                                {along, size.cy / 2 + across},
                                {size.cx / 2 + across, size.cy - along - 1},
                                {size.cx - along - 1, size.cy / 2 + across}};
        point = atEdge[turns];
    }
    const UBrush brush(kArrowColor);
    const UPen pen(kArrowEdgeColor);
    // Declared after the brush and pen, so these are deselected before they are deleted.
    const ScopedSelect fill(dc, brush), edge(dc, pen);
    Polygon(dc, arrow.data(), static_cast<int>(arrow.size()));
}

}  // namespace

// A file's rows are bottom-up and padded to 32 bits; CreateBitmap wants them top-down and padded to 16.
void LabelSample::Load(ByteSpan bitmapFile) {
    ByteReader reader(bitmapFile);
    const auto file = reader.Read<BITMAPFILEHEADER>();
    const auto info = reader.Read<BITMAPINFOHEADER>();
    // A positive height also means bottom-up rows, which the loop below relies on.
    if (info.biBitCount != 1 || info.biCompression != BI_RGB || info.biWidth < 1 || info.biWidth > kLargestImage ||
        info.biHeight < 1 || info.biHeight > kLargestImage)
        return;
    // A width of 40 takes 8 bytes a row in the file and 6 in the bitmap, so each row is cut to its
    // first 6.
    const size_t fileStride = (info.biWidth + 31) / 32 * sizeof(DWORD);
    const size_t stride = (info.biWidth + 15) / 16 * sizeof(WORD);
    if (file.bfOffBits + fileStride * info.biHeight > bitmapFile.size())
        return;
    ByteVector rows;
    for (int row = info.biHeight - 1; row >= 0; --row) {
        const ByteSpan bits = bitmapFile.subspan(file.bfOffBits + row * fileStride, stride);
        rows.insert(rows.end(), bits.begin(), bits.end());
    }
    imageSize = {info.biWidth, info.biHeight};
    image.reset(CreateBitmap(info.biWidth, info.biHeight, 1, 1, rows.data()));
}

UniqueBitmap LabelSample::Draw(const Page& page, const OSize& size) const {
    constexpr int kTurnMask = 3;
    // Brings the count into 0 to 3, the range that DrawArrow indexes: 5 becomes 1 and -1 becomes
    // 3.
    const int turns = page.quarterTurns & kTurnMask;
    const bool sideways = turns % 2 != 0;
    MemoryCanvas canvas(WindowDC().get(), size.cx, size.cy);
    FillSolid(canvas, ORect(OPoint(), size), GetSysColor(COLOR_BTNFACE));
    DrawOutline(canvas, LabelRect(sideways ? OSize(page.paper.cy, page.paper.cx) : page.paper, size), page.negative);
    if (image)
        DrawImage(canvas, page, size, sideways);
    DrawArrow(canvas, turns, size);
    return canvas.Release();
}

void LabelSample::DrawImage(HDC dc, const Page& page, const OSize& size, bool sideways) const {
    ORect target(OPoint((size.cx - imageSize.cx) / 2, (size.cy - imageSize.cy) / 2), imageSize);
    // Swapped edges give a negative width or height, which makes StretchBlt mirror the image.
    if (page.mirrored)
        sideways ? std::swap(target.top, target.bottom) : std::swap(target.left, target.right);
    const UniqueDC source(CreateCompatibleDC(dc));
    const ScopedSelect selected(source.get(), image.get());
    StretchBlt(dc, target.left, target.top, target.Width(), target.Height(), source.get(), 0, 0, imageSize.cx,
               imageSize.cy, page.negative ? NOTSRCCOPY : SRCCOPY);
}
