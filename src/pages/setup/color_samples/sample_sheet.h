#pragma once

#include "pages/setup/color_samples/command_line.h"
#include "pages/setup/color_samples/page_layout.h"

// The color samples of one job, each with its caption and its place.
class CONFIGBASE_API ColorSampleSheet {
public:
    ColorSampleSheet(const ColorSampleCommandLine& commandLine, const ColorSamplePageLayout& layout);

    const ColorSamplePageLayout& GetLayout() const { return layout; }
    const std::vector<COLORREF>& GetColors() const { return colors; }
    const std::vector<OString>& GetCaptions() const { return captions; }
    // These run on as if the page had no end. Every page uses the first ones.
    const std::vector<OPoint>& GetPositions() const { return positions; }
    // Throws PrinterException when the paper has no room for a sample.
    int GetPageCount() const;

private:
    void Generate();
    void MakePositions();
    void MakeCaptions();

    ColorSampleCommandLine commandLine;
    ColorSamplePageLayout layout;
    std::vector<COLORREF> colors;
    std::vector<OString> captions;
    std::vector<OPoint> positions;
};
