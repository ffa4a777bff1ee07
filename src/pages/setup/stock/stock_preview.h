#pragma once

#include "core/base/geometry.h"
#include "core/base/math_utility.h"
#include "pages/setup/stock/stock_rules.h"

// The stock editor's drawing: the media, the label on it, and a dimension mark for one of its lengths.
class CONFIGBASE_API StockPreview {
public:
    StockPreview(const Stock& stock, StockEditLayout layout, long maxPaperWidth, const ORect& area);

    // Without a field there is no mark.
    void Draw(HDC dc, StockField marked) const;
    // In pixels. Both include their right and bottom edges.
    const ORect& Media() const { return media; }
    const ORect& Label() const { return label; }

private:
    long Pixels(long long microns) const { return MathUtility::FitRangeS(microns / scale, SHRT_MIN, SHRT_MAX); }
    void ChooseScale(const ORect& inner);
    void ComputePreviewRects(const ORect& inner, long maxPaperWidth);
    void Centre(const ORect& inner);
    void DrawMedia(HDC dc) const;
    void DrawLabel(HDC dc) const;
    void DrawNeighbours(HDC dc) const;
    void DrawFiller(HDC dc) const;
    void DrawFocusDimension(HDC dc, StockField field) const;

    StockLengths lengths;
    StockEditLayout layout;
    bool dieCut;
    bool fixedLength;
    bool variableLength;
    ORect area;

    // In microns: the length that is drawn, the extra distance between die-cut labels, and the media shown beyond.
    long long length = 0;
    long gap = 0;
    long spacing = 0;
    // Microns to a pixel.
    long long scale = 1;
    ORect media;
    ORect label;
};
