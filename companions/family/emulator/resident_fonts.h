#pragma once

#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <optional>

class PrinterModel;

// A font of the printer's own, in one of the widths that the driver offers it in.
struct ResidentFont {
    OString name;
    bool scalable;
    long cellHeight;
    long internalLeading;
    long averageWidth;
    int widthPercent = 100;
};

std::optional<ResidentFont> FindResidentFont(const PrinterModel& model, const LOGFONTW& logFont);
