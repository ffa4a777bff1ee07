/*
 * Draws a scaled picture of a stock, with neighbouring labels or filler text where they apply and
 * arrows along the dimension being edited. The constructor does all the measuring: it limits the
 * length shown, picks one scale for both directions, lays out the media and label rectangles and
 * centres them. Draw then only paints from those results, back to front, so a preview object
 * serves one stock state and one area. Lengths are in microns until Pixels converts them, which
 * needs the scale to be chosen first.
 */
#include "pages/setup/stock/stock_preview.h"

#include "core/base/measurement.h"
#include "core/media/stock.h"
#include "ui/gdi.h"

#include <algorithm>

namespace {

constexpr int kMarkRoom = 19;
constexpr long kLongestContent = 4 * Measurement::kMicronsPerInch;
constexpr long kFullGap = Measurement::kMicronsPerInch / 10;
constexpr long kSmallestRadius = 10;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLinerColor = RGB(130, 130, 130);

constexpr wchar_t kFiller[] =
    L"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore "
    L"magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
    L"consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu fugiat nulla "
    L"pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt mollit anim id est "
    L"laborum.\n  Sed ut perspiciatis unde omnis iste natus error sit voluptatem accusantium doloremque laudantium, "
    L"totam rem aperiam, eaque ipsa quae ab illo inventore veritatis et quasi architecto beatae vitae dicta sunt "
    L"explicabo. Nemo enim ipsam voluptatem quia voluptas sit aspernatur aut odit aut fugit, sed quia consequuntur "
    L"magni dolores eos qui ratione voluptatem sequi nesciunt. Neque porro quisquam est, qui dolorem ipsum quia dolor "
    L"sit amet, consectetur, adipisci velit, sed quia non numquam eius modi tempora incidunt ut labore et dolore "
    L"magnam aliquam quaerat voluptatem. Ut enim ad minima veniam, quis nostrum exercitationem ullam corporis "
    L"suscipit laboriosam, nisi ut aliquid ex ea commodi consequatur? Quis autem vel eum iure reprehenderit qui in ea "
    L"voluptate velit esse quam nihil molestiae consequatur, vel illum qui dolorem eum fugiat quo voluptas nulla "
    L"pariatur?";

// Draws in coordinates along and across a dimension, which runs either way.
struct Axis {
    // LineTo leaves out its end point, so callers that want the last pixel pass one more.
    void Line(int along, int across, int toAlong, int toAcross) const {
        MoveToEx(dc, vertical ? across : along, vertical ? along : across, nullptr);
        LineTo(dc, vertical ? toAcross : toAlong, vertical ? toAlong : toAcross);
    }
    // The head widens from its tip in the given direction.
    void Arrowhead(int tip, int across, int direction) const {
        constexpr int kLength = 8;
        for (int step = 0; step < kLength; ++step) {
            // Half widths run 0, 1, 1, 2, 2, 3, 3, 4, so the head grows from 1 pixel at the tip to
            // 9 at its base.
            const int half = (step + 1) / 2;
            Line(tip + step * direction, across - half, tip + step * direction, across + half + 1);
        }
    }

    HDC dc;
    bool vertical;
};

// A mark too short for its arrowheads has them outside, pointing in.
void DrawDimension(const Axis& axis, int edge, int from, int to) {
    constexpr int kLineOffset = 6;
    constexpr int kTail = 15;
    const int across = edge - kMarkRoom + kLineOffset;
    {
        // This scope puts the solid pen back before the arrows are drawn, and deselects the dotted
        // one before it is deleted.
        const UPen dotted(kBlack, 1, PS_DOT);
        const ScopedSelect pen(axis.dc, dotted);
        SetBkColor(axis.dc, GetSysColor(COLOR_BTNFACE));
        axis.Line(from, edge - kMarkRoom, from, edge);
        axis.Line(to, edge - kMarkRoom, to, edge);
    }
    if (to - from >= kMarkRoom) {
        axis.Line(from, across, to, across);
        axis.Arrowhead(from, across, 1);
        axis.Arrowhead(to, across, -1);
        return;
    }
    // For a mark from 100 to 110 the tips are at 99 and 111, and the left tail runs from 99 out
    // towards 84.
    for (const auto& [tip, direction] : {std::pair{from - 1, -1}, {to + 1, 1}}) {
        axis.Arrowhead(tip, across, direction);
        axis.Line(tip, across, tip + kTail * direction, across);
    }
}

}  // namespace

StockPreview::StockPreview(const Stock& stock, StockEditLayout layout, long maxPaperWidth, const ORect& area)
    : lengths(LengthsOf(stock)),
      layout(layout),
      dieCut(layout == kLabelLayout && stock.IsStockDieCutLabels()),
      fixedLength(layout == kLabelLayout && stock.IsStockContinuousFixedLength()),
      variableLength(layout == kLabelLayout && stock.IsStockContinuousVariableLength()),
      area(area) {
    // The height includes the bands, so only the content between them is shortened. At 25400
    // microns to the inch, a height of 300000 with bands of 3000 each has 294000 of content, cut
    // to 101600, and a length of 107600. The 0LL makes the sums 64 bits wide, since long has 32 on
    // Windows.
    const long long bands = 0LL + lengths.top + lengths.bottom;
    length =
        variableLength ? MathUtility::FitRangeS(lengths.height - bands, 0, kLongestContent) + bands : lengths.height;
    // Labels under an inch get a narrower gap: 12700 microns high gives 50, while an inch or more
    // gives 2540.
    if (dieCut)
        gap = lengths.height < Measurement::kMicronsPerInch ? std::max(lengths.height / 254, 0L) : kFullGap;
    // A twentieth of the length, but no less than the gap: a die-cut label of 12700 gets 635, and
    // one of 25400 gets the gap's 2540 rather than 1270.
    spacing = MathUtility::FitRangeS(length / 20, gap, LONG_MAX);

    ORect inner = area;
    inner.DeflateRect(kMarkRoom, kMarkRoom);
    ChooseScale(inner);
    ComputePreviewRects(inner, maxPaperWidth);
    Centre(inner);
}

void StockPreview::ChooseScale(const ORect& inner) {
    // A sheet's width already includes its side margins, while a label's liner lies beside it and
    // is added.
    const long long across = lengths.width + (layout == kSheetLayout ? 0LL : 0LL + lengths.left + lengths.right);
    const long long along = length + (dieCut || variableLength ? 2LL * (spacing + gap) : 0);
    // Microns per pixel, rounded up so that the larger need still fits. With 200 pixels each way,
    // 101600 across and 50800 along give 508 and 254, hence 509. The inner maximums prevent a
    // division by zero in a tiny area.
    scale = std::max({across / std::max(inner.Width() + 1, 1L), along / std::max(inner.Height() + 1, 1L), 0LL}) + 1;
}

void StockPreview::ComputePreviewRects(const ORect& inner, long maxPaperWidth) {
    // Side margins wider together than the widest paper, or bands longer than the length, are left
    // out of the drawing altogether.
    const bool hasSides = 0LL + lengths.left + lengths.right <= maxPaperWidth;
    const bool hasBands =
        layout != kDirectMarkingLayout && !fixedLength && 0LL + lengths.top + lengths.bottom <= length;
    const long long left = hasSides ? lengths.left : 0, right = hasSides ? lengths.right : 0;
    const long long top = hasBands ? lengths.top : 0, bottom = hasBands ? lengths.bottom : 0;
    const long long drawnWidth = std::max<long long>(lengths.width, 2 * scale);
    const long long drawnLength = std::max(length, 2 * scale);

    label.left = inner.left + Pixels(left);
    label.right = label.left + Pixels(layout == kLabelLayout ? lengths.width : drawnWidth - left - right);
    media.left = inner.left - 1;
    media.right = label.right + 1 + Pixels(right);

    const long beyond = dieCut || variableLength ? Pixels(spacing) + Pixels(gap) : 0;
    const long border = variableLength ? 0 : 1;
    label.top = inner.top + beyond + (dieCut ? 0 : Pixels(top));
    label.bottom = label.top + Pixels(dieCut ? drawnLength : (variableLength ? length : drawnLength) - top - bottom);
    media.top = inner.top - border;
    media.bottom = label.bottom + border + beyond + (dieCut ? 0 : Pixels(bottom));
}

// Between the room for the marks, at the left and top, and the far edges of the area.
void StockPreview::Centre(const ORect& inner) {
    const long spareX = std::max(area.right - media.right, 0L);
    const long spareY = std::max(area.bottom - media.bottom, 0L);
    // The media starts one pixel left of inner here. With 40 pixels to spare the offset is 40 - 39
    // / 2 = 21, which leaves 20 pixels before the media and 19 after it.
    const long dx = spareX - (media.left + spareX - inner.left) / 2;
    const long dy = spareY - (media.top + spareY - inner.top) / 2;
    for (ORect* rect : {&media, &label}) {
        rect->OffsetRect(dx, dy);
        rect->right = rect->right > area.right ? inner.right : rect->right;
        rect->bottom = rect->bottom > area.bottom ? inner.bottom : rect->bottom;
    }
}

void StockPreview::Draw(HDC dc, StockField marked) const {
    const SavedDC saved(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    FillSolid(dc, area, GetSysColor(COLOR_BTNFACE));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DrawMedia(dc);
    if (variableLength)
        DrawFiller(dc);
    else if (layout != kDirectMarkingLayout)
        DrawLabel(dc);
    // The neighbours are copied from the pixels of the finished label, and the dimension comes
    // last so that its arrows are not copied with them.
    if (dieCut)
        DrawNeighbours(dc);
    if (marked)
        DrawFocusDimension(dc, marked);
}

void StockPreview::DrawMedia(HDC dc) const {
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, layout == kLabelLayout ? kLinerColor : kWhite);
    Rectangle(dc, media.left, media.top, media.right + 1, media.bottom + 1);
    // The brush stays white and selected for DrawLabel, which chooses none itself.
    SetDCBrushColor(dc, kWhite);
    if (variableLength)
        Rectangle(dc, label.left, media.top, label.right, media.bottom + 1);
}

void StockPreview::DrawLabel(HDC dc) const {
    constexpr long kSidePerRadius = 35;
    const long shorterSide = std::min(Pixels(lengths.width), Pixels(length));
    // A shorter side of 700 pixels gives 20, and one of 175 would give 5 and is raised to 10.
    // Below 10 pixels the corners are square.
    const long radius = std::max(shorterSide / kSidePerRadius, kSmallestRadius);
    if (fixedLength || shorterSide < kSmallestRadius)
        Rectangle(dc, label.left, label.top, label.right + 1, label.bottom + 1);
    else
        RoundRect(dc, label.left, label.top, label.right + 1, label.bottom + 1, radius, radius);
}

// The end of the label before and the start of the next are copies of this label's own.
void StockPreview::DrawNeighbours(HDC dc) const {
    const long strip = Pixels(spacing);
    BitBlt(dc, label.left, media.top + 1, label.Width() + 1, strip, dc, label.left, label.bottom - strip + 1, SRCCOPY);
    BitBlt(dc, label.left, media.bottom - strip, label.Width() + 1, strip, dc, label.left, label.top, SRCCOPY);
}

void StockPreview::DrawFiller(HDC dc) const {
    ORect text(label.left + 2, label.top, label.right, label.bottom);
    SetTextColor(dc, kBlack);
    // Transparent text leaves the media's white alone; the old mode returns before the dotted
    // lines, whose gaps depend on it. DrawTextW cuts the text off at the rectangle's bottom.
    const int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, kFiller, -1, &text, DT_WORDBREAK);
    SetBkMode(dc, mode);

    const UPen dotted(kBlack, 1, PS_DOT);
    const ScopedSelect pen(dc, dotted);
    const long start = media.top + Pixels(spacing);
    for (const long y : {start, start + Pixels(length)})
        Axis{dc, false}.Line(media.left, y, media.right, y);
}

void StockPreview::DrawFocusDimension(HDC dc, StockField field) const {
    // The rectangle that the width and the height measure.
    ORect page = layout == kLabelLayout ? label : media;
    // A variable length is measured between the dotted lines, bands included; a die-cut label by
    // itself; anything else over the whole media.
    if (variableLength) {
        page.top = media.top + Pixels(spacing);
        page.bottom = page.top + Pixels(length);
    } else if (!dieCut) {
        page.top = media.top;
        page.bottom = media.bottom;
    }
    const Axis across{dc, false}, along{dc, true};
    if (field == &StockLengths::width)
        DrawDimension(across, media.top, page.left, page.right);
    else if (field == &StockLengths::left)
        DrawDimension(across, media.top, media.left, label.left);
    else if (field == &StockLengths::right)
        DrawDimension(across, media.top, label.right, media.right);
    else if (field == &StockLengths::height)
        DrawDimension(along, media.left, page.top, page.bottom);
    else if (field == &StockLengths::top)
        DrawDimension(along, media.left, page.top, label.top);
    else
        DrawDimension(along, media.left, label.bottom,
                      variableLength ? label.bottom + Pixels(lengths.bottom) : page.bottom);
}
