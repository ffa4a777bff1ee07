/*
 * Prints the color samples, or counts their pages without printing. Both go through MakeSheet, so
 * the estimate and the print use the same layout for the same arguments. Print checks the page
 * count, starts a document and draws a swatch and a caption for each color, page by page. A step
 * that fails in Require becomes a PrinterException with the call and the printer in its text, and
 * inside the document it also aborts the job.
 */
#include "pages/setup/color_samples/spot_color_samples.h"

#include "core/base/math_utility.h"
#include "core/base/measurement.h"
#include "core/imaging/image.h"
#include "core/imaging/palette.h"
#include "core/printer/printer_device.h"
#include "fonts/printer_exception.h"
#include "pages/setup/color_samples/sample_sheet.h"

namespace {

constexpr int kCaptionPoints = 10;
constexpr int kPointsPerInch = 72;
constexpr long kMicronsPerMetre = 1'000'000;

void Require(bool succeeded, const wchar_t* call, const OString& printerName) {
    if (succeeded)
        return;
    // Read before the message is built, because a later call may overwrite the error code.
    const DWORD error = GetLastError();
    throw PrinterException(OString::Format(L"%ls failed for printer '%ls'.  GetLastError returned 0x%lx", call,
                                           printerName.c_str(), error));
}

ColorSampleSheet MakeSheet(const OString& printerName, const OString& command, const DEVMODEW* devMode) {
    const ColorSampleCommandLine commandLine(command);
    // The sheet holds its own copies of the command line and the layout, so neither of these has
    // to outlive the call.
    return {commandLine, ColorSamplePageLayout(printerName, devMode)};
}

long DotsPerMetre(long dotsPerInch) {
    // 600 dots per inch are 600 * 1000000 / 25400, or about 23622 per metre.
    return MathUtility::MulDivS(dotsPerInch, kMicronsPerMetre, Measurement::kMicronsPerInch);
}

UniqueBitmap CreateColorRectBitmapHandle(HDC dc, COLORREF color, const ColorSamplePageLayout& layout) {
    const OSize size = layout.GetSwatchSize();
    // The rows of a DIB are padded to a multiple of 4 bytes: 150 pixels take 450 bytes, and the
    // stride is 452.
    const size_t stride = DibStride(size.cx, ColorSamplePageLayout::kBitsPerPixel);
    ByteVector pixels(stride * size.cy);
    for (size_t row = 0; row < pixels.size(); row += stride) {
        // RGBTRIPLE starts with blue, so the channels go in from blue to red.
        std::fill_n(reinterpret_cast<RGBTRIPLE*>(&pixels[row]), size.cx,
                    RGBTRIPLE{GetBValue(color), GetGValue(color), GetRValue(color)});
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.cx;
    // A positive height puts the bottom row first, which makes no difference to a swatch of a
    // single color.
    format.bmiHeader.biHeight = size.cy;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = ColorSamplePageLayout::kBitsPerPixel;
    format.bmiHeader.biXPelsPerMeter = DotsPerMetre(layout.GetResolution().cx);
    format.bmiHeader.biYPelsPerMeter = DotsPerMetre(layout.GetResolution().cy);
    return UniqueBitmap(CreateDIBitmap(dc, &format.bmiHeader, CBM_INIT, pixels.data(), &format, DIB_RGB_COLORS));
}

UniqueFont CreateCaptionFont(const PrinterDevice& device) {
    // At 600 dots per inch, 10 points are 10 * 600 / 72, rounded to 83 dots. A positive height
    // asks for the height of the whole character cell, not of the characters alone.
    const int height = MulDiv(kCaptionPoints, device.GetDeviceCaps(LOGPIXELSY), kPointsPerInch);
    return UniqueFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"));
}

void DrawSample(HDC dc, const ColorSampleSheet& sheet, size_t index, const OString& printerName) {
    const ColorSamplePageLayout& layout = sheet.GetLayout();
    const UniqueBitmap swatch = CreateColorRectBitmapHandle(dc, sheet.GetColors()[index], layout);
    Require(static_cast<bool>(swatch), L"CreateColorRectBitmapHandle", printerName);

    // At 44 samples a page, index 44 opens the second page and is back at position 0.
    const OPoint at = sheet.GetPositions()[index % layout.GetSamplesPerPage()];
    const UniqueDC source(CreateCompatibleDC(dc));
    // Declared after the swatch and the DC and so destroyed before them, because a bitmap has to
    // leave its DC before it can be deleted.
    const ScopedSelect selected(source.get(), swatch.get());
    BitBlt(dc, at.x, at.y, layout.GetSwatchSize().cx, layout.GetSwatchSize().cy, source.get(), 0, 0, SRCCOPY);

    const OString& caption = sheet.GetCaptions()[index];
    const OSize offset = layout.GetCaptionOffset();
    TextOutW(dc, at.x + offset.cx, at.y + offset.cy, caption, caption.GetLength());
}

void PrintPages(PrinterDevice& device, const ColorSampleSheet& sheet, const OString& printerName) {
    const HDC dc = device.GetDC();
    const UniqueFont font = CreateCaptionFont(device);
    const ScopedSelect selected(dc, font.get());
    // One unit is then one dot, which the positions and sizes of the layout rely on.
    SetMapMode(dc, MM_TEXT);
    SetTextColor(dc, kBlackColor);

    const size_t count = sheet.GetColors().size();
    // This must not be 0, or the loop would never advance. Print calls GetPageCount beforehand,
    // which throws in that case.
    const size_t perPage = sheet.GetLayout().GetSamplesPerPage();
    for (size_t first = 0; first < count; first += perPage) {
        Require(device.StartPage() > 0, L"StartPage", printerName);
        // The last page may be partly filled, so the end is cut to the number of colors.
        for (size_t index = first; index < std::min(count, first + perPage); ++index)
            DrawSample(dc, sheet, index, printerName);
        Require(device.EndPage() > 0, L"EndPage", printerName);
    }
}

}  // namespace

void SpotColorSamples::Print(const OString& printerName, const OString& command, const DEVMODEW* devMode) {
    const ColorSampleSheet sheet = MakeSheet(printerName, command, devMode);
    const std::unique_ptr<PrinterDevice> device = PrinterDevice::Open(printerName);
    Require(device != nullptr, L"CreateDC", printerName);
    if (sheet.GetPageCount() == 0)
        throw PrinterException("Unexpected failure.  There are color samples to display!");

    Require(device->StartDocument("SpotColorSamples") > 0, L"StartDoc", printerName);
    // Cancels the document when something below throws. It is dismissed only once EndDoc has
    // succeeded.
    ScopeExit abort([&] { device->AbortDoc(); });
    // The device was opened by the printer's name alone, so the caller's settings are put on here,
    // before the first page starts and before PrintPages selects its font.
    if (devMode)
        ResetDCW(device->GetDC(), devMode);
    PrintPages(*device, sheet, printerName);
    Require(device->EndDoc() > 0, L"EndDoc", printerName);
    abort.Dismiss();
}

int SpotColorSamples::EstimatePages(const OString& printerName, const OString& command, const DEVMODEW* devMode) {
    // The whole sheet is generated for the count, but no document is started. Paper without room
    // for a sample throws here too.
    return MakeSheet(printerName, command, devMode).GetPageCount();
}
