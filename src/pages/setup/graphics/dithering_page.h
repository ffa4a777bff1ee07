#pragma once

#include "core/imaging/dither.h"
#include "frame/prtpage.h"
#include "pages/setup/graphics/sample_picture.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/menu.h"

// What the graphics pages of label and card printers share: the resolution, the dithering method and the preview.
class DitheringPage : public prtpage {
protected:
    void Init() override;
    // A subclass shows its own controls, and then calls this.
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    void Timer(WORD id) override;

    // Each returns the dialog's end code.
    virtual int EditColorAdjustment();
    virtual int EditDitheringSetup();
    virtual void EnableDitheringButtons() = 0;
    virtual void FilterResolutions(OTypedArray<int>& /*pairs*/) {}
    // Unless this changes the processor, the preview is monochrome, with the DEVMODE's settings as they are.
    virtual void PreparePreview(ImageProcessor_Dither&) {}

    DitherSettings& Dither() const { return config->dither; }

    UComboBox_Data<unsigned long> resolutionList;
    DitherCapabilities capabilities;
    bool previewIsStale = true;

private:
    void FillResolutions();
    void ShowMethods();
    void LoadSampleBitmap();
    void RenderPreview();
    unsigned long DitherCRC() const;
    int RunWithLivePreview(const OString& dialogName);
    void ShowPreviewMenu();
    bool ChangeSample(WORD command);
    void ChooseSampleFile();

    URadioButton_Data<unsigned short> methods;
    UMenu contextMenu;
    UMenu* previewMenu = nullptr;
    SamplePicture sample;
    unsigned long previewCrc = 0;
};
