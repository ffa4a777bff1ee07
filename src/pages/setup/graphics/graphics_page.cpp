/*
 * Adds colour, colour matching and the Windows halftone dialogs to the shared dithering page.
 * Refresh shows the colour controls and then hands over to DitheringPage, and Command passes on
 * what it doesn't handle itself. The halftone method has its own settings in the DEVMODE: its two
 * dialogs edit copies and store them on acceptance, and the colour dialog also carries brightness,
 * contrast and the negative to and from the dithering settings.
 */
#include "pages/setup/graphics/graphics_page.h"

#include "core/imaging/halftone_utility.h"
#include "frame/common_ids.h"
#include "frame/printer_action.h"
#include "pages/setup/graphics/graphics_ids.h"
#include "pages/setup/graphics/used_heads.h"
#include "pages/setup/graphics/halftone_tones.h"
#include "ui/activation_context.h"

namespace {

// Zero is free for this because the DMICM_ intents start at 1, so one list can hold both.
constexpr int kNoColorMatching = 0;

}  // namespace

void ppGraphics::Init() {
    DitheringPage::Init();
    colorList.Bind(this, IDC_GRAPHICS_COLOR);
    icmList.Bind(this, IDC_GRAPHICS_ICM);
}

// The stock chosen on another page may rule some resolutions out.
bool ppGraphics::SetActive() {
    // DitheringPage::Refresh asks the list about this mark, and refills it through
    // FilterResolutions even when the refresh isn't full.
    resolutionList.InvalidateContent();
    return true;
}

void ppGraphics::Refresh(bool full) {
    // The base Refresh dereferences config, so it mustn't be reached without one.
    if (!config)
        return;
    if (full)
        FillColorLists();
    if (full || icmList.RefreshSelection())
        ShowColorGroup();
    DitheringPage::Refresh(full);
}

void ppGraphics::FillColorLists() {
    colorList.Fill({{IDS_MONOCHROME, DMCOLOR_MONOCHROME}});
    if (GetModel()->ColorSupport(PrinterModel::kAnyColor)) {
        colorList.AddString(IDS_COLOR, DMCOLOR_COLOR);
        icmList.Fill({{IDS_NONE, kNoColorMatching},
                      {IDS_ICM_SATURATE, DMICM_SATURATE},
                      {IDS_ICM_CONTRAST, DMICM_CONTRAST},
                      {IDS_ICM_COLORIMETRIC, DMICM_COLORIMETRIC},
                      {IDS_ICM_ABSOLUTE_COLORIMETRIC, DMICM_ABS_COLORIMETRIC}});
    }
    colorList.SetCurSelData(devMode.GetColor());
}

void ppGraphics::ShowColorGroup() {
    WM_Enable({IDC_GRAPHICS_ICM_LABEL, IDC_GRAPHICS_ICM}, IsColor());
    // One list shows two DEVMODE fields: the intent counts only under the system's method, and any
    // other method reads as none.
    if (IsColor())
        icmList.SetCurSelData(devMode.GetICMMethod() == DMICMMETHOD_SYSTEM ? devMode.GetICMIntent() : kNoColorMatching);
    else
        icmList.ClearSel();

    // These change the printer, which one document's settings must not do.
    const auto offers = [this](printer_action action) {
        return IsColor() && is_default_dm() && PrinterActionSupported(action) != 0;
    };
    WM_Enable(IDC_GRAPHICS_COLOR_SETUP, offers(kActionColorSetup));
    WM_Enable(IDC_GRAPHICS_COLOR_REGISTRATION,
              offers(kActionColorRegistration) && CountUsedHeads(ColorSettings(GetModel())) > 1);
}

void ppGraphics::EnableDitheringButtons() {
    const bool byDevice = Dither().method == DitherSettings::kDevice;
    WM_Enable(IDC_GRAPHICS_DITHERING_SETUP,
              byDevice ? capabilities.deviceHasSetup : Dither().method != DitherSettings::kNone);
    WM_Enable(IDC_GRAPHICS_COLOR_ADJUSTMENT, !byDevice);
}

void ppGraphics::PreparePreview(ImageProcessor_Dither& processor) {
    const HalftoneSettings* halftone = HalftoneUtility::GetHalftoneSettings(devMode.GetDevMode());
    if (halftone && Dither().method == DitherSettings::kHalftone)
        processor.SetDither(HalftoneTones::Preview(Dither(), *halftone));
    if (!IsColor())
        return;
    const ColorSettings colors(GetModel());
    Palette palette;
    colors.GeneratePalette(palette);
    processor.SetPalette(palette);
    processor.SetColorMode(colors.GetMode());
}

bool ppGraphics::Command(WORD id, WORD code, long control) {
    if (id == IDC_GRAPHICS_COLOR && code == CBN_SELCHANGE) {
        devMode.SetColor(colorList.GetCurSelData());
        // A change of colour mode starts without matching, so a matching chosen for colour doesn't
        // outlive a switch to monochrome and back.
        SetColorMatching(kNoColorMatching);
        previewIsStale = true;
    } else if (id == IDC_GRAPHICS_ICM && code == CBN_SELCHANGE) {
        SetColorMatching(icmList.GetCurSelData());
    } else if (id == IDC_GRAPHICS_COLOR_REGISTRATION && code == BN_CLICKED) {
        PrinterAction(kActionColorRegistration);
    } else if (id == IDC_GRAPHICS_COLOR_SETUP && code == BN_CLICKED) {
        PrinterAction(kActionColorSetup);
        // The preview's palette comes from the printer's colour settings, which this action may
        // change. Colour matching plays no part in the preview, so its branch leaves the flag
        // alone.
        previewIsStale = true;
    } else {
        return DitheringPage::Command(id, code, control);
    }
    // Makes the next Refresh run ShowColorGroup even when it isn't full.
    icmList.InvalidateSelection();
    return kRefresh;
}

void ppGraphics::SetColorMatching(int intent) {
    // Choosing none leaves the old intent in the DEVMODE; the method alone says that it isn't
    // used.
    if (intent != kNoColorMatching)
        devMode.SetICMIntent(intent);
    devMode.SetICMMethod(intent != kNoColorMatching ? DMICMMETHOD_SYSTEM : DMICMMETHOD_NONE);
}

int ppGraphics::EditColorAdjustment() {
    return Dither().method == DitherSettings::kHalftone ? EditHalftoneColors() : DitheringPage::EditColorAdjustment();
}

int ppGraphics::EditDitheringSetup() {
    if (Dither().method == DitherSettings::kDevice)
        return ui->DeviceDitherSetup(this, Dither());
    return Dither().method == DitherSettings::kHalftone ? EditHalftoneDevice() : DitheringPage::EditDitheringSetup();
}

int ppGraphics::EditHalftoneColors() {
    HalftoneSettings* halftone = HalftoneUtility::GetHalftoneSettings(devMode.GetDevMode());
    if (!halftone)
        return IDCANCEL;
    // The dialog works on a copy, so cancelling leaves the DEVMODE as it was. The dithering's
    // brightness, contrast and negative are then laid over that copy, because the page's other
    // methods change them there and not in the halftone settings.
    COLORADJUSTMENT adjustment = halftone->colorAdjustment;
    HalftoneTones::Copy(Dither(), adjustment);
    const std::optional<BitmapFile> picture = SamplePicture::BuiltIn(*GetModel());

    const ActivationContextScope context;
    if (HalftoneUtility::HTUI_ColorAdjustmentW(GetDialog(), ui->GetPrinterName(), picture ? &*picture : nullptr,
                                               "Sample", adjustment, !IsColor()) <= 0)
        return IDCANCEL;
    halftone->colorAdjustment = adjustment;
    HalftoneTones::Copy(adjustment, Dither());
    return IDOK;
}

int ppGraphics::EditHalftoneDevice() {
    HalftoneSettings* halftone = HalftoneUtility::GetHalftoneSettings(devMode.GetDevMode());
    if (!halftone)
        return IDCANCEL;
    HalftoneDeviceAdjustment device{.colorDevice = IsColor(),
                                    .xResolution = GetModel()->GetXResolution(),
                                    .yResolution = GetModel()->GetYResolution(),
                                    .defaults = {},
                                    .adjusted = halftone->deviceInfo};
    HalftoneUtility::ValidateColorInfo(device.adjusted.colorInfo);
    // The defaults follow the coarser direction: at 600 x 300 they are those for 300.
    HalftoneUtility::ResetDevHTInfo(device.defaults, std::min(device.xResolution, device.yResolution));

    const ActivationContextScope context;
    // Zero and negative results both count as cancelled, and nothing is stored.
    if (HalftoneUtility::HTUI_DeviceColorAdjustmentW(GetDialog(), ui->GetPrinterName(), device) <= 0)
        return IDCANCEL;
    halftone->deviceInfo = device.adjusted;
    return IDOK;
}
