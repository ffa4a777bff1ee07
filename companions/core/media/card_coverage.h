#pragma once

#include "core/base/geometry.h"
#include "core/base/ostring.h"
#include "core/media/card_ribbon.h"

// Where an inhibitor or overlay panel goes on one side of the card.
//
// Lengths are in tenths of a millimetre. A card's size is its paper's width and length, but the custom region is
// measured on the card lying lengthwise: left and width run along its length, top and height across it.
class CORE_API CardCoverageSettings {
public:
    enum Area : int { kNowhere, kEverywhere, kMagneticStripe, kChip, kCustom };

    // What is stored under the panel's name. By default an overlay covers the card, and an inhibitor isn't used.
    CardCoverageSettings(const OString& panel, CardSide side, const PrinterModel* model, const OSize& cardSize);
    // Validates first.
    void Save(const PrinterModel* model, const OSize& cardSize);

    // Keeps the region's corner on the card, then cuts its size to what is left, but never to less than a dot.
    static void ValidateCustomRegionMM10(const OSize& cardSize, int xResolution, int yResolution, int& left, int& top,
                                         int& width, int& height);

    int GetCoverageArea() const { return area; }
    void SetCoverageArea(int value) { area = value; }
    int GetCustomRegionLeft() const { return left; }
    void SetCustomRegionLeft(int value) { left = value; }
    int GetCustomRegionTop() const { return top; }
    void SetCustomRegionTop(int value) { top = value; }
    int GetCustomRegionWidth() const { return width; }
    void SetCustomRegionWidth(int value) { width = value; }
    int GetCustomRegionHeight() const { return height; }
    void SetCustomRegionHeight(int value) { height = value; }
    // Whether the panel goes everywhere but on the region.
    bool IsCustomRegionInverted() const { return inverted; }
    void InvertCustomRegion(bool invert) { inverted = invert; }

private:
    void Validate(const PrinterModel* model, const OSize& cardSize);

    OString key;
    int area;
    int left;
    int top;
    int width;
    int height;
    bool inverted;
};
