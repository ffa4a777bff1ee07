#include "pages/setup/stock/stock_rules.h"

#include "core/media/stock.h"
#include "core/printer/printer_model.h"

#include <algorithm>

using MathUtility::FitRangeS;

StockLengths LengthsOf(const Stock& stock) {
    return {stock.GetWidth(),       stock.GetHeight(),         stock.GetLeftMargin(),
            stock.GetRightMargin(), stock.GetStockTopMargin(), stock.GetStockBottomMargin()};
}

void SetLengths(Stock& stock, const StockLengths& lengths) {
    stock.SetWidth(lengths.width);
    stock.SetHeight(lengths.height);
    stock.SetLeftMargin(lengths.left);
    stock.SetRightMargin(lengths.right);
    stock.SetStockTopMargin(lengths.top);
    stock.SetStockBottomMargin(lengths.bottom);
}

StockRules StockRules::For(const Stock& stock, StockEditLayout layout, const PrinterModel& model) {
    return {.layout = layout,
            .hasBands = layout == kSheetLayout || (layout == kLabelLayout && stock.IsStockContinuousVariableLength()),
            .tracking = model.GetTracking(),
            .minWidth = model.GetPaperWidthMin().Microns(),
            .maxWidth = model.GetPaperWidthMax().Microns(),
            .minLength = model.GetPaperLengthMin().Microns(),
            .maxLength = model.GetPaperLengthMax().Microns(),
            .gaps = stock.GetTopMargin() + stock.GetBottomMargin(),
            .unprintableTop = model.GetUnprintableTop().Microns(),
            .unprintableBottom = model.GetUnprintableBottom().Microns()};
}

StockLengths StockRules::Fit(StockLengths lengths, StockField typed) const {
    if (typed == &StockLengths::width)
        FitWidth(lengths);
    else if (typed == &StockLengths::height)
        lengths.height = FitRangeS(lengths.height, minLength, hasBands ? maxLength : maxLength - gaps);
    else if (typed == &StockLengths::left)
        FitSides(lengths.width, lengths.left, lengths.right);
    else if (typed == &StockLengths::right)
        FitSides(lengths.width, lengths.right, lengths.left);
    else if (typed == &StockLengths::top)
        FitBands(lengths.height, lengths.top, unprintableTop, lengths.bottom, unprintableBottom);
    else
        FitBands(lengths.height, lengths.bottom, unprintableBottom, lengths.top, unprintableTop);
    return lengths;
}

StockLengths StockRules::Settle(StockLengths lengths, StockField typed) const {
    if (typed == &StockLengths::width && layout == kSheetLayout && 0LL + lengths.left + lengths.right >= lengths.width)
        lengths.left = lengths.right = 0;
    if (typed == &StockLengths::height && hasBands && 0LL + lengths.top + lengths.bottom >= lengths.height)
        lengths.top = lengths.bottom = 0;
    return lengths;
}

// A label that grows takes its room from the liner, on the side that the tracking decides.
void StockRules::FitWidth(StockLengths& lengths) const {
    lengths.width = FitRangeS(lengths.width, minWidth, maxWidth);
    if (layout == kSheetLayout) {
        lengths = Settle(lengths, &StockLengths::width);
        return;
    }
    const long room = maxWidth - lengths.width;
    if (0LL + lengths.left + lengths.right <= room)
        return;
    if (tracking == PrinterModel::kTrackLeft) {
        lengths.right = std::min(lengths.right, room);
        lengths.left = room - lengths.right;
    } else if (tracking == PrinterModel::kTrackRight) {
        lengths.left = std::min(lengths.left, room);
        lengths.right = room - lengths.left;
    } else if (tracking == PrinterModel::kTrackCenter) {
        lengths.left = lengths.right = room / 2;
    }
}

void StockRules::FitSides(long width, long& typed, long& other) const {
    const long room = layout == kSheetLayout ? width : maxWidth - width;
    typed = std::min(room, std::max(typed, 0L));
    other = std::min(room - typed, other);
}

void StockRules::FitBands(long height, long& typed, long typedEdge, long& other, long otherEdge) const {
    constexpr long kLeastPrintable = 1000;
    const auto limit = [&](long long length, long edge) {
        return FitRangeS(std::min<long long>(maxLength - edge, length) - kLeastPrintable, 0, LONG_MAX);
    };
    typed = std::min(typed, limit(height, otherEdge));
    other = std::min(other, limit(0LL + height - typed, typedEdge));
}
