/*
 * Turns a printer's DEVMODE into a grid of swatches: resolution and paper size first, then the
 * origin and the pitches, then the columns and rows that fit. Paper stated only as an id or a form
 * name is looked up in the lists that the driver reports through DeviceCapabilitiesW. Those
 * queries use the printer name, the port name and the DEVMODE, so all three are set before the
 * layout is calculated.
 */
#include "pages/setup/color_samples/page_layout.h"

#include "core/printer/devmode.h"
#include "core/printer/printer_handle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kUnstatedResolution = 203;
constexpr double kColumnInches = 0.875;
constexpr double kRowInches = 0.5;
// The margin and the side of a swatch are each a quarter of an inch.
constexpr int kQuarters = 4;
constexpr size_t kPaperNameSize = 64;

// Empty when the printer can't be opened.
ByteVector PrinterRecord(const OString& printerName, DWORD level) {
    PrinterHandle printer;
    return printer.Open(printerName, PRINTER_ACCESS_USE) ? ReadPrinterRecord(printer, level) : ByteVector();
}

double Dots(int paperUnits, int resolution) {
    // Divides in double so that part of an inch isn't lost: 1016 units at 600 dots per inch give
    // 2400 dots.
    return paperUnits / double{kPaperUnitsPerInch} * resolution;
}

template <class Key>
OSize FindPaperSize(const std::vector<Key>& keys, const std::vector<POINT>& sizes, const Key& key) {
    const auto found = std::ranges::find(keys, key);
    // The lists are matched by index, so lists of different lengths can't be paired and count as
    // not found.
    if (found == keys.end() || keys.size() != sizes.size())
        return {};
    const POINT& size = sizes[found - keys.begin()];
    return {size.x, size.y};
}

}  // namespace

// GetPortName reads printerName, so that member must stay declared ahead of portName.
ColorSamplePageLayout::ColorSamplePageLayout(const OString& printerName, const DEVMODEW* devMode)
    : printerName(printerName), portName(GetPortName()) {
    if (devMode)
        SetDevMode(devMode);
    else
        GetPrinterDevMode();
    CalculateLayout();
}

OString ColorSamplePageLayout::GetPortName() const {
    const ByteVector record = PrinterRecord(printerName, 5);
    return ByteReader(record).Read<PRINTER_INFO_5W>().pPortName;
}

void ColorSamplePageLayout::SetDevMode(const DEVMODEW* source) {
    const ByteSpan bytes = DevModeBytes(source);
    devMode.assign(bytes.begin(), bytes.end());
}

void ColorSamplePageLayout::GetPrinterDevMode() {
    // pDevMode points into the record, so it is copied while the record still exists.
    const ByteVector record = PrinterRecord(printerName, 2);
    SetDevMode(ByteReader(record).Read<PRINTER_INFO_2W>().pDevMode);
}

void ColorSamplePageLayout::CalculateLayout() {
    ReadDevMode();
    origin = {resolution.cx / kQuarters, resolution.cy / kQuarters};
    swatchSize = {origin.x, origin.y};
    columnPitch = std::lround(resolution.cx * kColumnInches);
    rowPitch = std::lround(resolution.cy * kRowInches);
    columns = CalculateColumns();
    rows = CalculateRows();
}

void ColorSamplePageLayout::ReadDevMode() {
    const DEVMODEW* held = AsDevMode(devMode);
    // The member initializers then stand. kUnstatedResolution is only for a DEVMODE that is there
    // but gives no usable resolution.
    if (!held)
        return;
    // An older DEVMODE is shorter.
    DEVMODEW fields{};
    // Members past dmSize stay zero, and anything that a longer DEVMODE has beyond this struct is
    // left out.
    std::memcpy(&fields, held, std::min<size_t>(held->dmSize, sizeof fields));
    const auto has = [&](DWORD wanted) { return (fields.dmFields & wanted) == wanted; };

    // A negative quality is one of the DMRES_ names, not a resolution.
    resolution.cx = has(DM_PRINTQUALITY) && fields.dmPrintQuality >= 0 ? fields.dmPrintQuality : kUnstatedResolution;
    resolution.cy = has(DM_YRESOLUTION) ? fields.dmYResolution : kUnstatedResolution;
    // Measurements win over an id, and an id over a form name. With none of them the default paper
    // stays, but a failed lookup sets 0 by 0, which leaves no columns or rows.
    if (has(DM_PAPERLENGTH | DM_PAPERWIDTH))
        paper = {fields.dmPaperWidth, fields.dmPaperLength};
    else if (has(DM_PAPERSIZE))
        paper = FindPaperSizeById(fields.dmPaperSize);
    else if (has(DM_FORMNAME))
        paper = FindPaperSizeByFormName(std::wstring_view(fields.dmFormName, wcsnlen(fields.dmFormName, CCHFORMNAME)));
}

int ColorSamplePageLayout::CalculateColumns() const {
    // 2400 dots at a pitch of 525 give 4 columns. Margin and swatch together are narrower than one
    // pitch, so the last swatch still ends on the paper.
    return columnPitch > 0 && paper.cx > 0 ? static_cast<int>(Dots(paper.cx, resolution.cx) / columnPitch) : 0;
}

int ColorSamplePageLayout::CalculateRows() const {
    // Below the top of the last row come its swatch, half as much for the caption, and the margin.
    const int quarter = resolution.cy / kQuarters;
    const long limit = std::lround(Dots(paper.cy, resolution.cy) - 2 * quarter - quarter / 2);
    // For 3600 dots at 600 per inch the limit is 3225, and (3225 - 150) / 300 + 1 gives 11 rows.
    // The 1 is the row at the origin itself.
    return rowPitch > 0 && limit >= origin.y ? (limit - origin.y) / rowPitch + 1 : 0;
}

OSize ColorSamplePageLayout::FindPaperSizeById(WORD id) const {
    return FindPaperSize(GetPaperIds(), GetPaperSizes(), id);
}

OSize ColorSamplePageLayout::FindPaperSizeByFormName(const OString& name) const {
    return FindPaperSize(GetPaperNames(), GetPaperSizes(), name);
}

template <class Entry>
std::vector<Entry> ColorSamplePageLayout::GetCapability(WORD capability) const {
    const auto ask = [&](Entry* output) {
        return DeviceCapabilitiesW(printerName, portName, capability, reinterpret_cast<wchar_t*>(output),
                                   AsDevMode(devMode));
    };
    // The first call only asks for the count, and a failure of -1 becomes 0. If the second call
    // gives another count, the list is dropped rather than returned half filled.
    std::vector<Entry> entries(std::max(ask(nullptr), 0));
    if (!entries.empty() && ask(entries.data()) != std::ssize(entries))
        entries.clear();
    return entries;
}

std::vector<WORD> ColorSamplePageLayout::GetPaperIds() const {
    return GetCapability<WORD>(DC_PAPERS);
}

std::vector<OString> ColorSamplePageLayout::GetPaperNames() const {
    std::vector<OString> names;
    for (auto& name : GetCapability<std::array<wchar_t, kPaperNameSize>>(DC_PAPERNAMES)) {
        // A name that takes all 64 characters comes without a terminator.
        name.back() = L'\0';
        names.emplace_back(name.data());
    }
    return names;
}

std::vector<POINT> ColorSamplePageLayout::GetPaperSizes() const {
    return GetCapability<POINT>(DC_PAPERSIZE);
}
