/*
 * Turns a DEVMODE into the page and its printable rectangle, in microns. Initialize has to run
 * first: it keeps the model pointer and its own copy of the settings, and CalculateMetrics does
 * nothing without a model. The result is worked out on the upright page, then turned to the
 * document's orientation, and the getters return what the last calculation stored.
 */
#include "core/media/stock_metrics.h"

#include "core/media/stock_list.h"
#include "core/printer/printer_model.h"

#include <algorithm>

namespace {

// The printable part of the upright page.
ORect PrintableArea(const PrinterModel& model, const Stock& stock, OSize page) {
    ORect area(stock.GetLeftMargin(), std::max(stock.GetStockTopMargin(), model.GetUnprintableTop().Microns()),
               page.cx - stock.GetRightMargin(),
               page.cy - std::max(stock.GetStockBottomMargin(), model.GetUnprintableBottom().Microns()));

    const long headWidth = model.GetPrintableWidth().Microns();
    // Tracked left, the head starts at the unprintable width. Centred, a head of 72000 on a page
    // of 80000 starts at 4000; on a page of 50000 it starts at -11000, and the intersection below
    // cuts off what hangs over.
    long headLeft = model.GetUnprintableWidth().Microns();
    if (model.IsCenterTracked())
        headLeft = (page.cx - headWidth) / 2;
    else if (model.GetTracking() == PrinterModel::kTrackRight)
        headLeft = page.cx - headWidth - headLeft;
    area.IntersectRect(area, ORect(headLeft, 0, headLeft + headWidth, page.cy));
    return area;
}

}  // namespace

void StockMetrics::Initialize(const PrinterModel* printerModel, const PrtConfigDependencies& dependencies,
                              const DEVMODEW* settings) {
    model = printerModel;
    devMode.SetPrtConfigDependencies(dependencies);
    devMode.CreateCopy(settings);
}

void StockMetrics::CalculateMetrics() {
    if (!model)
        return;
    StockList stocks(model);
    stocks.Load();
    // The stock stays the list's, so `stocks` must outlive `stock`.
    const Stock* found = stocks.FindAndCalculate(devMode.GetDevMode());
    const Stock& stock = found ? *found : *stocks.Find(Stock::kUserDefinedId);

    // A document may ask for another size than its stock's.
    const auto exact = [](long stockLength, long paperUnits) {
        // Paper units are coarser than microns. At 100 microns a unit, a stock of 101650 matches a
        // request of 1016 and keeps its 101650, where converting back would give 101600.
        return paperUnits <= 0 || stockLength / kMicronsPerPaperUnit == paperUnits ? stockLength
                                                                                   : paperUnits * kMicronsPerPaperUnit;
    };
    OSize page(exact(stock.GetPhysicalSize().cx, devMode.GetPaperWidth()),
               exact(stock.GetHeight(), devMode.GetPaperLength()));
    ORect area = PrintableArea(*model, stock, page);
    for (int quarterTurns = devMode.GetOrientation(); quarterTurns > 0; --quarterTurns) {
        // One clockwise turn: on a page of 100 by 200, (10, 20, 90, 170) becomes (30, 10, 180,
        // 90). The area comes first because it needs the height from before the swap.
        area = ORect(page.cy - area.bottom, area.left, page.cy - area.top, area.right);
        page = OSize(page.cy, page.cx);
    }
    physicalSize = page;
    printableSize = area.Size();
    printingOffset = area.TopLeft();
}
