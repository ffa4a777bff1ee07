/*
 * Lets the user pick a document's resolution and dithering method, and previews a sample picture
 * dithered with them. Command handlers don't render: they change the settings or the sample and
 * set previewIsStale, and the next Refresh clears the flag and renders. While a settings dialog is
 * open, a timer compares a checksum of the dithering settings with the one taken at the last
 * render, so the preview follows edits for which the page gets no command.
 */
#include "pages/setup/graphics/dithering_page.h"

#include "core/base/crc32.h"
#include "frame/bitmap_control.h"
#include "pages/setup/graphics/graphics_ids.h"
#include "ui/common_dialogs.h"

namespace {

constexpr WORD kPreviewTimer = 1;
constexpr WORD kPreviewMilliseconds = 500;

// Init adds the buttons from this table and ShowMethods enables them from it. Command instead
// tests the ids as one unbroken range, so a new id has to lie inside it.
constexpr std::pair<int, DitherSettings::Method> kMethodButtons[] = {
    {IDC_GRAPHICS_NO_DITHERING, DitherSettings::kNone},
    {IDC_GRAPHICS_HALFTONE, DitherSettings::kHalftone},
    {IDC_GRAPHICS_ORDERED, DitherSettings::kOrdered},
    {IDC_GRAPHICS_ALGEBRAIC, DitherSettings::kAlgebraic},
    {IDC_GRAPHICS_ERROR_DIFFUSION, DitherSettings::kErrorDiffusion},
    {IDC_GRAPHICS_DEVICE_DITHERING, DitherSettings::kDevice},
};

}  // namespace

void DitheringPage::Init() {
    prtpage::Init();
    GetModel()->GetDitherCapabilities(capabilities);
    methods.Bind(this);
    for (const auto& [id, method] : kMethodButtons)
        methods.AddButton(id, method);
    resolutionList.Bind(this, IDC_GRAPHICS_RESOLUTION);
    previewMenu = LoadPopupMenu(contextMenu, "*:GRAPHICS/CONTEXT");
    // The stored path and scaling have to be in place before LoadSampleBitmap, which picks and
    // sizes the picture by them.
    sample.LoadChoices(registry);
    LoadSampleBitmap();
}

void DitheringPage::Refresh(bool full) {
    config->Validate(GetModel());
    if (full || resolutionList.RefreshContent())
        FillResolutions();
    if (full)
        ShowMethods();
    EnableDitheringButtons();
    // The exchange stands first so that a full refresh clears the flag too. With the operands
    // swapped, the flag would stay set and the next refresh would render again.
    if (std::exchange(previewIsStale, false) || full)
        RenderPreview();
}

void DitheringPage::FillResolutions() {
    OTypedArray<int> pairs;
    GetModel()->GetResolutions(pairs);
    FilterResolutions(pairs);
    resolutionList.ResetContent();
    // The array is flat: x, y, x, y. Each pair becomes one item value with x in the low word, so
    // 203 x 300 is stored as 300 * 65536 + 203 = 19661003, the form in which Command hands it to
    // the DEVMODE.
    for (int i = 0; i + 1 < pairs.GetSize(); i += 2)
        resolutionList.AddString(dpi_to_string(pairs[i], pairs[i + 1]), MAKELONG(pairs[i], pairs[i + 1]));
    resolutionList.SetCurSelData(devMode.GetResolutionID());
}

void DitheringPage::ShowMethods() {
    methods.SetCurSelData(Dither().method);
    for (const auto& [id, method] : kMethodButtons)
        WM_Enable(id, capabilities.Offers(method));
}

void DitheringPage::LoadSampleBitmap() {
    ORect window;
    GetClientRect(GetItem(IDC_GRAPHICS_PREVIEW), &window);
    sample.Prepare(*GetModel(), window.Size());
    previewIsStale = true;
    // The control paints only its picture, so the page erases what a larger one has left around it.
    const ORect bounds = WM_GetBounds(IDC_GRAPHICS_PREVIEW);
    InvalidateRect(GetDialog(), &bounds, TRUE);
}

void DitheringPage::RenderPreview() {
    // Dithers a copy, so that sample.image stays undithered for the next render.
    RgbImage dots = sample.image;
    ImageProcessor_Dither processor;
    processor.SetBitmap(dots);
    processor.SetDither(Dither());
    // Comes after SetDither, so a subclass can put other settings in place of the page's.
    PreparePreview(processor);
    processor.DitherSmooth();
    BMM_SetBitmapHandle(IDC_GRAPHICS_PREVIEW, dots.ToBitmap().release(), false);
    previewCrc = DitherCRC();
}

unsigned long DitheringPage::DitherCRC() const {
    return CRC32(&Dither(), sizeof(DitherSettings));
}

bool DitheringPage::Command(WORD id, WORD code, long) {
    if (id == IDC_GRAPHICS_RESOLUTION && code == CBN_SELCHANGE) {
        devMode.SetResolutionID(resolutionList.GetCurSelData());
        return kRefresh;
    }
    if (id == IDC_GRAPHICS_PREVIEW && code == BitmapControl::kRightClicked) {
        ShowPreviewMenu();
        return kNoRefresh;
    }
    // A double click stands in for the menu's choose command and skips the code test. Menu
    // commands pass that test because Windows sends them with code 0, which is BN_CLICKED.
    if (id == IDC_GRAPHICS_PREVIEW && code == BitmapControl::kDoubleClicked)
        id = IDM_GRAPHICS_CHOOSE_SAMPLE;
    else if (code != BN_CLICKED)
        return kNoRefresh;

    if (id >= IDC_GRAPHICS_NO_DITHERING && id <= IDC_GRAPHICS_DEVICE_DITHERING)
        Dither().method = methods.GetCurSelData();
    else if (id == IDC_GRAPHICS_COLOR_ADJUSTMENT)
        EditColorAdjustment();
    else if (id == IDC_GRAPHICS_DITHERING_SETUP)
        EditDitheringSetup();
    else if (ChangeSample(id)) {
        // The sample is a viewing preference, so the preview menu redraws without asking the sheet about changes.
        previewIsStale = true;
        WM_Refresh(false);
        return kNoRefresh;
    } else
        return kNoRefresh;
    previewIsStale = true;
    return kRefresh;
}

int DitheringPage::EditColorAdjustment() {
    return RunWithLivePreview("*:GRAPHICS/^COLOR_ADJUSTMENT");
}

int DitheringPage::EditDitheringSetup() {
    return RunWithLivePreview("*:GRAPHICS/^DITHERING_SETUP");
}

// The dialogs write straight into the DEVMODE, where the timer finds their changes.
int DitheringPage::RunWithLivePreview(const OString& dialogName) {
    SetTimer(kPreviewTimer, kPreviewMilliseconds);
    // Runs once DialogModal has returned, so the timer lives just as long as the dialog.
    const ScopeExit stop([this] { KillTimer(kPreviewTimer); });
    return DialogModal(dialogName);
}

void DitheringPage::Timer(WORD id) {
    // Rendering stores the new checksum, so the following ticks do nothing until the settings
    // change again.
    if (id == kPreviewTimer && DitherCRC() != previewCrc) {
        previewIsStale = true;
        WM_Refresh(false);
    }
}

void DitheringPage::ShowPreviewMenu() {
    if (!previewMenu)
        return;
    previewMenu->EnableItem(IDM_GRAPHICS_DEFAULT_SAMPLE, !sample.path.IsEmpty());
    previewMenu->CheckItem(IDM_GRAPHICS_SCALE_TO_FIT, sample.scaleToFit);
    // An unscaled picture keeps its shape anyway, so the item shows as checked and can't be
    // changed. The stored choice is left alone.
    previewMenu->CheckItem(IDM_GRAPHICS_LOCK_ASPECT_RATIO, sample.lockAspectRatio || !sample.scaleToFit);
    previewMenu->EnableItem(IDM_GRAPHICS_LOCK_ASPECT_RATIO, sample.scaleToFit);
    const OPoint cursor(LPARAM{GetMessagePos()});
    previewMenu->TrackPopup(TPM_RIGHTBUTTON, cursor.x, cursor.y, GetDialog());
}

// False for a command that isn't the preview menu's.
bool DitheringPage::ChangeSample(WORD command) {
    if (command == IDM_GRAPHICS_DEFAULT_SAMPLE)
        sample.path.Empty();
    else if (command == IDM_GRAPHICS_CHOOSE_SAMPLE)
        ChooseSampleFile();
    else if (command == IDM_GRAPHICS_SCALE_TO_FIT)
        sample.scaleToFit = !sample.scaleToFit;
    else if (command == IDM_GRAPHICS_LOCK_ASPECT_RATIO)
        sample.lockAspectRatio = !sample.lockAspectRatio;
    else
        return false;
    LoadSampleBitmap();
    return true;
}

void DitheringPage::ChooseSampleFile() {
    UChooseFile chooser(this);
    chooser.SetType("Sample Graphic");
    chooser.SetTitle(IDS_GRAPHICS_CHOOSE_SAMPLE);
    chooser.AddFilter(IDS_BITMAP_FILES, "*.bmp");
    chooser.SetFileName(sample.path);
    if (chooser.Choose(UChooseFile::kOpen))
        sample.path = chooser.GetFilePath();
}

void DitheringPage::Apply() {
    sample.SaveChoices(registry);
    prtpage::Apply();
}

unsigned long DitheringPage::GetCurrentCRC32() const {
    // Covers the three choices that Apply saves, so a changed sample alters the page's checksum.
    return CRC32Of(prtpage::GetCurrentCRC32(), sample.path, sample.scaleToFit, sample.lockAspectRatio);
}
