#pragma once

#include "core/base/geometry.h"
#include "core/base/win32.h"
#include "core/core_api.h"
#include "core/printer/devmode.h"

// Where a printer can print on the page of a DEVMODE, as the application sees that page.
class CORE_API StockMetrics {
public:
    void Initialize(const PrinterModel* printerModel, const PrtConfigDependencies& dependencies,
                    const DEVMODEW* settings);
    void CalculateMetrics();

    OSize GetPhysicalSize_Microns() const { return physicalSize; }
    OSize GetPrintableSize_Microns() const { return printableSize; }
    OPoint GetPrintingOffset_Microns() const { return printingOffset; }

private:
    const PrinterModel* model = nullptr;
    DevMode devMode;
    OSize physicalSize, printableSize;
    OPoint printingOffset;
};
