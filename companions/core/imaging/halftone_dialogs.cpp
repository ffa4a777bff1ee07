/*
 * Runs two modal dialogs on a copy of the caller's record and writes the copy back only after OK.
 * HalftoneDialog owns the window procedure: Start sets up the controls, and after that Change
 * reads the control that the user touched into the record and shows the whole record again.
 * ColorDialog and DeviceDialog add their own controls by overriding Init, Show, Read and
 * RestoreDefaults. The base writes the gammas straight into the record through references, so the
 * record must outlive the dialog.
 */
#include "core/base/exception.h"
#include "core/imaging/dither.h"
#include "core/imaging/halftone_ids.h"
#include "core/imaging/halftone_utility.h"
#include "core/imaging/image_stretch.h"

#include <algorithm>
#include <cmath>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Counts the terminating null too, as GetWindowTextW and LoadStringW do. Longer text is cut off.
constexpr int kLongestText = 128;
// A gamma slider moves in hundredths.
constexpr int kGammaStep = kUnitGamma / 100;
// Ticks as the library's own color adjustment has them: every tenth of a tone, every quarter of a gamma.
constexpr int kSliderPage = 10;
constexpr int kGammaTicks = kUnitGamma / 4 / kGammaStep;

// A module's handle is the address at which it is loaded, so templates and strings come from the
// module that holds this code, not from the program that loaded it.
HINSTANCE CoreModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

// The sample is drawn by the dithering, told the adjustment's tones and gammas.
DitherSettings PreviewOf(const COLORADJUSTMENT& adjustment) {
    // The adjustment's illuminant, reference black and white, colorfulness and tint are not
    // carried over, so they have no effect on the sample.
    const bool negative = adjustment.caFlags & CA_NEGATIVE;
    DitherSettings dither{.brightness = adjustment.caBrightness,
                          .contrast = adjustment.caContrast,
                          .red = HalftoneUtility::GammaShift(adjustment.caRedGamma, negative),
                          .green = HalftoneUtility::GammaShift(adjustment.caGreenGamma, negative),
                          .blue = HalftoneUtility::GammaShift(adjustment.caBlueGamma, negative)};
    dither.Set(DitherSettings::kNegativeImage, negative);
    return dither;
}

// What the two dialogs share: the frame, and the gamma sliders.
class HalftoneDialog {
public:
    virtual ~HalftoneDialog() = default;

    int Run(int templateId, HWND owner, const OString& printer) {
        printerName = printer;
        // The object travels as the parameter of WM_INITDIALOG. The call returns only when the
        // dialog has closed, so the pointer stays valid for as long as Procedure uses it.
        const INT_PTR result = DialogBoxParamW(CoreModule(), MAKEINTRESOURCEW(templateId), owner, Procedure,
                                               reinterpret_cast<LPARAM>(this));
        // Handle ends the dialog with IDOK or IDCANCEL. Any other result comes from
        // DialogBoxParamW itself when it fails.
        return result == IDOK ? 1 : result == IDCANCEL ? 0 : -1;
    }

protected:
    // The base is built before the members of a derived class. The references must therefore come
    // from the derived constructor's parameter, which hides the member of the same name that isn't
    // bound yet.
    HalftoneDialog(bool color, WORD& red, WORD& green, WORD& blue) : color(color), red(red), green(green), blue(blue) {}

    // Runs once, when the gamma sliders have their ranges but no control shows its value yet.
    virtual void Init() = 0;
    // Runs at the start and after each change, and must show the whole record, because restoring
    // the defaults can alter any part of it.
    virtual void Show() = 0;
    // Changes only the record. Change shows the result afterwards.
    virtual void RestoreDefaults() = 0;
    // The user has changed a control other than a gamma slider.
    virtual void Read(int id) = 0;
    virtual void Draw(const DRAWITEMSTRUCT&) {}

    // An error such as CB_ERR is still negative after the cast to int, and DeviceDialog's Read
    // depends on that.
    int Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return static_cast<int>(SendDlgItemMessageW(window, id, message, wParam, lParam));
    }

    void InitSlider(int id, int minimum, int maximum, int ticks, bool shown = true) const {
        Send(id, TBM_SETRANGEMIN, FALSE, minimum);
        Send(id, TBM_SETRANGEMAX, TRUE, maximum);
        Send(id, TBM_SETPAGESIZE, 0, kSliderPage);
        Send(id, TBM_SETTICFREQ, ticks, 0);
        // A new range leaves the thumb where the old one put it, until the position changes.
        Send(id, TBM_SETPOS, TRUE, minimum);
        // The label and the value have ids at fixed distances from the slider's, so the three are
        // shown or hidden together, and a new slider needs all three in its template.
        for (const int part : {id, id + HALFTONE_LABEL, id + HALFTONE_VALUE})
            ShowWindow(GetDlgItem(window, part), shown ? SW_SHOW : SW_HIDE);
    }

    void ShowSlider(int id, int position, const OString& value) const {
        Send(id, TBM_SETPOS, TRUE, position);
        SetDlgItemTextW(window, id + HALFTONE_VALUE, value);
    }

    HWND window = nullptr;
    const bool color;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Some messages, such as WM_SETFONT, come before WM_INITDIALOG. DWLP_USER is still zero
        // then, so the procedure returns false and leaves them to the default handling.
        if (message == WM_INITDIALOG)
            SetWindowLongPtrW(window, DWLP_USER, lParam);
        auto* dialog = reinterpret_cast<HalftoneDialog*>(GetWindowLongPtrW(window, DWLP_USER));
        // Handle runs inside the boundary because an exception must not leave a callback that the
        // system calls.
        return dialog && ExceptionBoundary("HalftoneUtility", [&] {
                   // Set before Handle, because Start already needs the window while WM_INITDIALOG
                   // is being handled.
                   dialog->window = window;
                   return dialog->Handle(message, wParam, lParam);
               });
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam) {
        // OK and Cancel are buttons that send BN_CLICKED too, so their test must stay ahead of the
        // general one, or they would reach Change and the dialog would not close. A slider reports
        // through WM_HSCROLL with its window handle in lParam, not its id.
        if (message == WM_INITDIALOG)
            Start();
        else if (message == WM_HSCROLL)
            Change(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        else if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            EndDialog(window, LOWORD(wParam));
        else if (message == WM_COMMAND && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == CBN_SELCHANGE))
            Change(LOWORD(wParam));
        else if (message == WM_DRAWITEM)
            Draw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        else
            return false;
        return true;
    }

    void Start() {
        OString title;
        GetWindowTextW(window, title.GetBuffer(kLongestText), kLongestText);
        title.ReleaseBuffer();
        SetWindowTextW(window, title + " - " + printerName);
        // The comparison shows the red, green and blue sliders for color and only the gray one for
        // monochrome.
        for (const auto& [id, gamma] : GammaSliders())
            InitSlider(id, kLeastGamma / kGammaStep, kGreatestGamma / kGammaStep, kGammaTicks,
                       color != (id == IDC_HALFTONE_GRAY_GAMMA));
        // ShowAll must come last: InitSlider leaves each thumb at the minimum, and DeviceDialog
        // can select a pattern only after Init has filled the list.
        Init();
        ShowAll();
    }

    void Change(int changed) {
        if (changed == IDC_HALFTONE_DEFAULTS)
            RestoreDefaults();
        else
            Read(changed);
        // Only the slider that moved is read. The gray and green sliders share one gamma, so
        // reading both would let one undo the other, and a gamma between two slider steps would be
        // rounded down without having been touched.
        for (const auto& [id, gamma] : GammaSliders()) {
            if (id == changed)
                *gamma = static_cast<WORD>(Send(id, TBM_GETPOS) * kGammaStep);
        }
        // Monochrome has one slider for three gammas, so red and blue follow green here. Until the
        // gray slider moves or the defaults are restored, they keep the values they came with.
        if (changed == IDC_HALFTONE_GRAY_GAMMA)
            red = blue = green;
        ShowAll();
    }

    // Setting a position, a check mark or a selection by message sends no notification back, so
    // this doesn't lead into Change again.
    void ShowAll() {
        for (const auto& [id, gamma] : GammaSliders())
            ShowSlider(id, *gamma / kGammaStep, OString::Format(L"%.2f", *gamma / double{kUnitGamma}));
        Show();
    }

    std::array<std::pair<int, WORD*>, 4> GammaSliders() const {
        return {{{IDC_HALFTONE_GRAY_GAMMA, &green},
                 {IDC_HALFTONE_RED_GAMMA, &red},
                 {IDC_HALFTONE_GREEN_GAMMA, &green},
                 {IDC_HALFTONE_BLUE_GAMMA, &blue}}};
    }

    WORD& red;
    WORD& green;
    WORD& blue;
    OString printerName;
};

class ColorDialog : public HalftoneDialog {
public:
    ColorDialog(COLORADJUSTMENT& edited, bool color, const BitmapFile* picture, const OString& pictureTitle)
        : HalftoneDialog(color, edited.caRedGamma, edited.caGreenGamma, edited.caBlueGamma),
          edited(edited),
          picture(picture),
          pictureTitle(pictureTitle) {}

private:
    void Init() override {
        InitSlider(IDC_HALFTONE_BRIGHTNESS, COLOR_ADJ_MIN, COLOR_ADJ_MAX, kSliderPage);
        InitSlider(IDC_HALFTONE_CONTRAST, COLOR_ADJ_MIN, COLOR_ADJ_MAX, kSliderPage);
        if (!picture)
            return;
        // `picture` is used only during Init. It is scaled once to the exact size of the control,
        // without keeping its proportions, and Draw works from this sample. Without a picture the
        // sample stays empty.
        SetDlgItemTextW(window, IDC_HALFTONE_PICTURE_TITLE, pictureTitle);
        ORect client;
        GetClientRect(GetDlgItem(window, IDC_HALFTONE_PICTURE), &client);
        sample = ImageStretch::Upright(*picture, client.Size());
    }

    void Show() override {
        ShowSlider(IDC_HALFTONE_BRIGHTNESS, edited.caBrightness, OString::FromNumber(edited.caBrightness));
        ShowSlider(IDC_HALFTONE_CONTRAST, edited.caContrast, OString::FromNumber(edited.caContrast));
        Send(IDC_HALFTONE_NEGATIVE, BM_SETCHECK, edited.caFlags & CA_NEGATIVE ? BST_CHECKED : BST_UNCHECKED);
        // Makes the system send WM_DRAWITEM, which leads to Draw. FALSE skips erasing the
        // background first, which would flicker while a slider is dragged.
        InvalidateRect(GetDlgItem(window, IDC_HALFTONE_PICTURE), nullptr, FALSE);
    }

    // Assigned in place, so the gamma references of the base see the defaults as well.
    void RestoreDefaults() override { edited = HalftoneSettings().colorAdjustment; }

    // Other ids fall through without effect, among them the gamma sliders, which Change reads
    // itself.
    void Read(int id) override {
        if (id == IDC_HALFTONE_BRIGHTNESS)
            edited.caBrightness = static_cast<SHORT>(Send(id, TBM_GETPOS));
        else if (id == IDC_HALFTONE_CONTRAST)
            edited.caContrast = static_cast<SHORT>(Send(id, TBM_GETPOS));
        else if (id == IDC_HALFTONE_NEGATIVE)
            edited.caFlags = Send(id, BM_GETCHECK) ? edited.caFlags | CA_NEGATIVE : edited.caFlags & ~CA_NEGATIVE;
    }

    void Draw(const DRAWITEMSTRUCT& item) override {
        // The adjustment works in place, so each drawing starts from a fresh copy. Otherwise the
        // changes would pile up with every repaint.
        RgbImage shown = sample;
        ImageProcessor_Dither processor;
        processor.SetBitmap(shown);
        processor.SetDither(PreviewOf(edited));
        processor.SetColorMode(color ? ColorSettings::kCmyk : ColorSettings::kMonochrome);
        processor.Adjust();

        const UniqueBitmap bitmap = shown.ToBitmap();
        const UniqueDC source(CreateCompatibleDC(item.hDC));
        // Locals are destroyed in reverse order, so the selection ends before the device context
        // and the bitmap go. GDI doesn't delete a bitmap that is still selected.
        const ScopedSelect selected(source.get(), bitmap.get());
        BitBlt(item.hDC, 0, 0, shown.width, shown.height, source.get(), 0, 0, SRCCOPY);
    }

    COLORADJUSTMENT& edited;
    const BitmapFile* picture;
    OString pictureTitle;
    RgbImage sample;
};

// Edits the cell size and the gammas in `adjusted`. The resolutions and the defaults are only
// read.
class DeviceDialog : public HalftoneDialog {
public:
    explicit DeviceDialog(HalftoneDeviceAdjustment& device)
        : HalftoneDialog(device.colorDevice, device.adjusted.colorInfo.redGamma, device.adjusted.colorInfo.greenGamma,
                         device.adjusted.colorInfo.blueGamma),
          device(device) {}

private:
    // A cell's index is both its row in the list and the value that PatternOf returns, so the
    // order must agree with DitherSettings::HalftonePattern.
    struct Cell {
        int side;
        HalftoneDeviceInfo::PatternSize patternSize;
    };
    // In the rows of the pattern list.
    static constexpr Cell kCells[] = {{2, HalftoneDeviceInfo::k2x2},
                                      {4, HalftoneDeviceInfo::k4x4},
                                      {6, HalftoneDeviceInfo::k6x6},
                                      {8, HalftoneDeviceInfo::k8x8}};

    void Init() override {
        for (const Cell& cell : kCells) {
            const OString name = OString::Format(L"%d x %d", cell.side, cell.side);
            Send(IDC_HALFTONE_PATTERN, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
    }

    void Show() override {
        // The pattern list has a row for each cell.
        const int pattern = HalftoneUtility::PatternOf(device.adjusted.patternSize);
        // Sizes without a row of their own show as the nearest cell that PatternOf knows: the
        // super cell shows as 6 x 6. The stored size stays until the user picks a row or restores
        // the defaults.
        Send(IDC_HALFTONE_PATTERN, CB_SETCURSEL, pattern);

        wchar_t format[kLongestText] = L"";
        LoadStringW(CoreModule(), IDS_HALFTONE_PATTERN_FACTS, format, kLongestText);
        const int side = kCells[pattern].side;
        // The coarser direction sets the limit. At 600 x 1200 dots per inch, a 4 x 4 cell gives
        // 150 lines and 17 tones, from no dot up to all 16.
        const int linesPerInch = std::min(device.xResolution, device.yResolution) / side;
        SetDlgItemTextW(window, IDC_HALFTONE_PATTERN_FACTS, OString::Format(format, side * side + 1, linesPerInch));
    }

    void RestoreDefaults() override { device.adjusted = device.defaults; }

    void Read(int id) override {
        if (id != IDC_HALFTONE_PATTERN)
            return;
        // Without a selection the list returns CB_ERR, which is -1 and must not become an index.
        if (const int pattern = Send(id, CB_GETCURSEL); pattern >= 0)
            device.adjusted.patternSize = kCells[pattern].patternSize;
    }

    HalftoneDeviceAdjustment& device;
};

}  // namespace

int HalftoneUtility::HTUI_ColorAdjustmentW(HWND owner, const OString& printerName, const BitmapFile* picture,
                                           const OString& pictureTitle, COLORADJUSTMENT& adjustment,
                                           bool monochromeOnly) {
    // Sliders write into the record as they move, so Cancel can leave the caller's adjustment
    // alone only if they work on a copy.
    COLORADJUSTMENT edited = adjustment;
    const int result =
        ColorDialog(edited, !monochromeOnly, picture, pictureTitle).Run(IDD_HALFTONE_COLOR, owner, printerName);
    if (result > 0)
        adjustment = edited;
    return result;
}

int HalftoneUtility::HTUI_DeviceColorAdjustmentW(HWND owner, const OString& printerName,
                                                 HalftoneDeviceAdjustment& device) {
    HalftoneDeviceAdjustment edited = device;
    const int result = DeviceDialog(edited).Run(IDD_HALFTONE_DEVICE, owner, printerName);
    if (result > 0)
        device = edited;
    return result;
}
