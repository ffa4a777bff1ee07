/*
 * Loads, corrects and stores the area that a card panel covers, under a key for each panel and
 * side. Values are validated after reading and again before writing, so a region stored for
 * another card size is fitted to the present one.
 */
#include "core/media/card_coverage.h"

#include "core/base/math_utility.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_model.h"

namespace {

void FitSpan(int& start, int& size, int room, int resolution) {
    // Rounds a dot's size up to whole units, so it never becomes 0: with 254 units to the inch,
    // 300 dpi gives 553 / 300 = 1, and 100 dpi gives 353 / 100 = 3.
    const int dot = resolution > 0 ? (kPaperUnitsPerInch + resolution - 1) / resolution : 1;
    // The start comes first, because the size is limited by the room behind it. With a room of 856
    // and a dot of 1, start 900 becomes 855, and size 200 becomes 1.
    start = MathUtility::FitRangeS(start, 0, room - dot);
    size = MathUtility::FitRangeS(size, dot, room - start);
}

int DefaultArea(const PrinterModel* model) {
    return model->SupportsInhibitorPanel() ? CardCoverageSettings::kNowhere : CardCoverageSettings::kEverywhere;
}

}  // namespace

CardCoverageSettings::CardCoverageSettings(const OString& panel, CardSide side, const PrinterModel* model,
                                           const OSize& cardSize)
    : key("Settings:Card/" + panel + (side == kCardFront ? " Front/" : " Back/")) {
    const PrinterRegistry& registry = model->GetRegistry();
    area = registry.GetInt(key + "Area", DefaultArea(model));
    left = registry.GetInt(key + "Left");
    top = registry.GetInt(key + "Top");
    // The card's length is the default width, so the default region is the whole card.
    width = registry.GetInt(key + "Width", cardSize.cy);
    height = registry.GetInt(key + "Height", cardSize.cx);
    inverted = registry.GetBool(key + "Inverted");
    Validate(model, cardSize);
}

void CardCoverageSettings::Save(const PrinterModel* model, const OSize& cardSize) {
    Validate(model, cardSize);
    const PrinterRegistry& registry = model->GetRegistry();
    registry.SetInt(key + "Area", area);
    registry.SetInt(key + "Left", left);
    registry.SetInt(key + "Top", top);
    registry.SetInt(key + "Width", width);
    registry.SetInt(key + "Height", height);
    registry.SetBool(key + "Inverted", inverted);
}

void CardCoverageSettings::Validate(const PrinterModel* model, const OSize& cardSize) {
    // An inhibitor over the whole card would leave it blank.
    if (area < kNowhere || area > kCustom || (area == kEverywhere && model->SupportsInhibitorPanel()))
        area = DefaultArea(model);
    // Runs for every area, so the region is in range even before the custom area is chosen.
    ValidateCustomRegionMM10(cardSize, model->GetXResolution(), model->GetYResolution(), left, top, width, height);
}

void CardCoverageSettings::ValidateCustomRegionMM10(const OSize& cardSize, int xResolution, int yResolution, int& left,
                                                    int& top, int& width, int& height) {
    // The region lies lengthwise, so its horizontal span takes the paper's length and vertical
    // resolution.
    FitSpan(left, width, cardSize.cy, yResolution);
    FitSpan(top, height, cardSize.cx, xResolution);
}
