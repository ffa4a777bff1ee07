/*
 * Builds the samples of a job as parallel lists, in which a color, its caption and its position
 * share an index. The constructor fills them once, the colors first because the other two are made
 * by walking them. The page count follows from the number of colors and the samples that the
 * layout has room for.
 */
#include "pages/setup/color_samples/sample_sheet.h"

#include "fonts/printer_exception.h"
#include "pages/setup/color_samples/neighbor_colors.h"

ColorSampleSheet::ColorSampleSheet(const ColorSampleCommandLine& commandLine, const ColorSamplePageLayout& layout)
    : commandLine(commandLine), layout(layout) {
    Generate();
}

void ColorSampleSheet::Generate() {
    NeighborColorsGenerator_HSL(&commandLine).Generate(colors);
    MakePositions();
    MakeCaptions();
}

void ColorSampleSheet::MakePositions() {
    // Paper without room gives 0 columns, by which the loop below would divide. GetPageCount
    // reports that case.
    const int columns = std::max(layout.GetColumns(), 1);
    const OPoint origin = layout.GetOrigin();
    for (int i = 0; i < std::ssize(colors); ++i)
        positions.emplace_back(origin.x + i % columns * layout.GetColumnPitch(),
                               origin.y + i / columns * layout.GetRowPitch());
}

void ColorSampleSheet::MakeCaptions() {
    for (const COLORREF color : colors)
        captions.push_back(OString::Format(L"%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color)));
}

int ColorSampleSheet::GetPageCount() const {
    const long long perPage = layout.GetSamplesPerPage();
    if (perPage == 0) {
        throw PrinterException(
            "Unexpected failure.  The number of color samples per page is 0 so there is nothing to display.");
    }
    // Rounds up: at 44 samples a page, 45 colors take (45 + 43) / 44 = 2 pages, and no colors take
    // none.
    return static_cast<int>((std::ssize(colors) + perPage - 1) / perPage);
}
