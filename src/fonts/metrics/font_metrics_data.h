#pragma once

#include "configbase_api.h"
#include "core/base/byte_reader.h"
#include "core/fonts/printer_font_metrics.h"

#include <optional>
#include <vector>

inline constexpr long kHundredthsMmPerInch = 2540;

// The metrics of one device font.
class CONFIGBASE_API FontMetricsData {
public:
    struct Size {
        long characterHeight = 0;  // hundredths of a millimetre
        long cellHeight = 0;       // dots
    };

    // Nothing for a block that is too short for its fields, or whose heights or resolution can't be divided by.
    // With `adjust`, a bitmap font keeps its physical size on a printer of another resolution.
    static std::optional<FontMetricsData> Parse(ByteSpan block, long printerResolution, bool adjust);

    bool IsScalable() const { return header.dfType & PfmHeader::kScalable; }
    bool IsVariablePitch() const { return header.dfPitchAndFamily & PfmHeader::kVariablePitch; }
    unsigned GetCodePage() const { return codePage; }
    long GetDesignResolution() const { return header.dfVertRes; }
    long GetDesignCellHeight() const { return header.dfPixHeight; }

    // The size nearest to a character height. A bitmap font without magnifications gives that height and no cell
    // height.
    Size GetClosestSize(long characterHeight) const;

    // Widths in design pixels.
    long GetAverageWidth() const { return header.dfAvgWidth; }
    long GetMaximumWidth() const { return header.dfMaxWidth; }
    long GetWidth(uint8_t byte) const;
    // A design width at a size. Without `magnify`, a bitmap font stays at its own size.
    long ScaleWidth(long width, const Size& size, bool magnify) const;

private:
    void BuildSizes(uint16_t privateData, long printerResolution);

    PfmHeader header;
    std::vector<uint16_t> widths;
    unsigned codePage = 0;
    long targetResolution = 0;
    // Of a bitmap font: its size unmagnified, and every size that it has, ascending.
    Size baseSize;
    std::vector<Size> sizes;
};
