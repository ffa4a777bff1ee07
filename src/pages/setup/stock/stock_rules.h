#pragma once

#include "configbase_api.h"

class PrinterModel;
class Stock;

// How the lengths of a stock limit each other. All are in microns.

enum StockEditLayout : int { kLabelLayout = 1, kSheetLayout = 2, kDirectMarkingLayout = 3 };

struct StockLengths {
    long width = 0;
    long height = 0;
    long left = 0;
    long right = 0;
    // The unprinted bands inside the label.
    long top = 0;
    long bottom = 0;

    bool operator==(const StockLengths&) const = default;
};
using StockField = long StockLengths::*;

StockLengths LengthsOf(const Stock& stock);
void SetLengths(Stock& stock, const StockLengths& lengths);

struct CONFIGBASE_API StockRules {
    static StockRules For(const Stock& stock, StockEditLayout layout, const PrinterModel& model);

    // The lengths after one of them was typed: it is limited first, and then others give way to it.
    StockLengths Fit(StockLengths lengths, StockField typed) const;
    // Once a size is final, margins that leave nothing of it are dropped.
    StockLengths Settle(StockLengths lengths, StockField typed) const;

    StockEditLayout layout = kLabelLayout;
    bool hasBands = false;
    int tracking = 0;
    long minWidth = 0;
    long maxWidth = 0;
    long minLength = 0;
    long maxLength = 0;
    // What the media needs above and below a label.
    long gaps = 0;
    long unprintableTop = 0;
    long unprintableBottom = 0;

private:
    void FitWidth(StockLengths& lengths) const;
    void FitSides(long width, long& typed, long& other) const;
    void FitBands(long height, long& typed, long typedEdge, long& other, long otherEdge) const;
};
