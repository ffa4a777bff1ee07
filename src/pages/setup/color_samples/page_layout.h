#pragma once

#include "configbase_api.h"
#include "core/base/byte_reader.h"
#include "core/base/geometry.h"

// The grid of color samples on a printer's paper. Positions and sizes are in the printer's dots.
class CONFIGBASE_API ColorSamplePageLayout {
public:
    static constexpr int kBitsPerPixel = 24;

    // Without a DEVMODE, the printer's own is used. An unknown printer gets 4 by 6 inches at 600 dots per inch.
    ColorSamplePageLayout(const OString& printerName, const DEVMODEW* devMode);

    OSize GetResolution() const { return resolution; }
    OPoint GetOrigin() const { return origin; }
    int GetColumns() const { return columns; }
    int GetRows() const { return rows; }
    long long GetSamplesPerPage() const { return static_cast<long long>(columns) * rows; }
    int GetColumnPitch() const { return columnPitch; }
    int GetRowPitch() const { return rowPitch; }
    OSize GetSwatchSize() const { return swatchSize; }
    // From a swatch's corner to its caption's.
    OSize GetCaptionOffset() const { return {0, swatchSize.cy}; }

private:
    OString GetPortName() const;
    void SetDevMode(const DEVMODEW* source);
    void GetPrinterDevMode();
    void CalculateLayout();
    void ReadDevMode();
    int CalculateColumns() const;
    int CalculateRows() const;

    // Both give 0 by 0 for a paper that the printer doesn't list.
    OSize FindPaperSizeById(WORD id) const;
    OSize FindPaperSizeByFormName(const OString& name) const;
    std::vector<WORD> GetPaperIds() const;
    std::vector<OString> GetPaperNames() const;
    std::vector<POINT> GetPaperSizes() const;
    template <class Entry>
    std::vector<Entry> GetCapability(WORD capability) const;

    OString printerName;
    OString portName;
    ByteVector devMode;
    // In tenths of a millimetre.
    OSize paper{1016, 1524};
    OSize resolution{600, 600};
    OPoint origin;
    int columns = 0;
    int columnPitch = 0;
    int rowPitch = 0;
    OSize swatchSize;
    int rows = 0;
};
