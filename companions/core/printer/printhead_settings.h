#pragma once

#include "core/base/measurement.h"
#include "core/core_api.h"

class PrinterModel;

// The printheads that are fitted to a model which can be built with different ones.
class CORE_API PrintheadSettings {
public:
    // The stored settings, or else the model's own.
    explicit PrintheadSettings(const PrinterModel* model);
    static bool AreStored(const PrinterModel* model);

    // Brings every value into the model's range.
    void Validate(const PrinterModel* model);
    // The model answers from the new values at once.
    void Save(const PrinterModel* model) const;

    int GetHorizontalResolution() const { return horizontalResolution; }
    void SetHorizontalResolution(int value) { horizontalResolution = value; }
    int GetVerticalResolution() const { return verticalResolution; }
    void SetVerticalResolution(int value) { verticalResolution = value; }
    int GetPrintheadQuantity() const { return quantity; }
    void SetPrintheadQuantity(int value) { quantity = value; }
    Measurement GetBaseHeadWidth() const { return baseHeadWidth; }
    void SetBaseHeadWidth(Measurement value) { baseHeadWidth = value; }

private:
    int horizontalResolution, verticalResolution, quantity;
    Measurement baseHeadWidth;
};
