/*
 * Completes DitheringPage for label printers by filling its hooks: which resolutions are offered,
 * which buttons are enabled, how the preview is coloured and which dialogs open.
 */
#pragma once

#include "pages/setup/graphics/dithering_page.h"

// The Graphics tab of a label printer.
class ppGraphics : public DitheringPage {
public:
    DECLARE_PAGE(ppGraphics)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool SetActive() override;
    const char* HelpTopic() override { return "/base/Graphics.html"; }

    int EditColorAdjustment() override;
    int EditDitheringSetup() override;
    void EnableDitheringButtons() override;
    // The array holds x, y pairs and is filtered in place, before the list is filled from it.
    void FilterResolutions(OTypedArray<int>& pairs) override { ui->ValidatePrinterResolutions(pairs); }
    void PreparePreview(ImageProcessor_Dither& processor) override;

    // Any value but monochrome counts as colour.
    bool IsColor() const { return devMode.GetColor() != DMCOLOR_MONOCHROME; }
    void FillColorLists();
    void ShowColorGroup();
    void SetColorMatching(int intent);
    int EditHalftoneColors();
    int EditHalftoneDevice();

    UComboBox_Data<int> colorList;
    UComboBox_Data<int> icmList;
};
