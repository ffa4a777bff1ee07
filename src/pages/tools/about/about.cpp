#include "pages/tools/about/about.h"

#include "core/base/data_set.h"
#include "core/base/resource_file.h"
#include "pages/tools/about/about_ids.h"
#include "pages/tools/development/development.h"

namespace {

constexpr char kMakerGraphicEntry[] = "About.Graphic.Corvane";
constexpr char kOemGraphicEntry[] = "About.Graphic.OEM";

// In pixels.
constexpr int kRightMargin = 6, kBottomMargin = 4, kGapBelowGraphic = 12;

bool AreShiftCtrlAltHeld() {
    return std::ranges::all_of(std::array{VK_SHIFT, VK_CONTROL, VK_MENU},
                               [](int key) { return GetAsyncKeyState(key) < 0; });
}

}  // namespace

void ppAbout::Init() {
    prtpage::Init();
    makerGraphic.Bind(this, IDC_ABOUT_MAKER_GRAPHIC);
    oemGraphic.Bind(this, IDC_ABOUT_OEM_GRAPHIC);
    license.Bind(this, IDC_ABOUT_LICENSE);
    information.Bind(this, IDC_ABOUT_INFORMATION);
    title.Bind(this, IDC_ABOUT_TITLE);
    copyright.Bind(this, IDC_ABOUT_COPYRIGHT);
    notice.Bind(this, IDC_ABOUT_NOTICE);
    footer.Bind(this, IDC_ABOUT_FOOTER);

    if (makerGraphic.IsBound())
        MakeRoomForMakerGraphic();
    ResizeToFillTab();
    SpreadOverTab();
}

ByteSpan ppAbout::GetBitmapFile(const char* entry) const {
    const ByteSpan file = GetModel()->GetResource().Lock(GetModel()->GetOEMDataset().GetString(entry));
    ByteReader reader(file);
    const DWORD statedSize = reader.Read<BITMAPFILEHEADER>().bfSize;
    return reader.Skip(sizeof(BITMAPINFOHEADER)).Ok() && statedSize <= file.size() ? file : ByteSpan();
}

void ppAbout::MakeRoomForMakerGraphic() {
    // No bitmap may push the buttons out of reach by claiming to be huge. A negative height is that of a top-down one.
    const long long statedHeight =
        ByteReader(GetBitmapFile(kMakerGraphicEntry)).Skip(sizeof(BITMAPFILEHEADER)).Read<BITMAPINFOHEADER>().biHeight;
    const ORect graphic = makerGraphic.GetBounds(), button = information.GetBounds();
    const int room = GetBounds().bottom - graphic.top - kGapBelowGraphic - button.Height() - kBottomMargin;
    const int height = static_cast<int>(std::min<long long>(std::abs(statedHeight), room));
    if (graphic.Height() >= height)
        return;

    makerGraphic.TranslateBounds(0, 0, 0, height - graphic.Height());
    const int push = std::max<int>(graphic.top + height + kGapBelowGraphic - button.top, 0);
    footer.TranslateBounds(0, button.top - footer.GetBounds().top + push, 0, 0);
    information.TranslateBounds(0, push, 0, 0);
    license.TranslateBounds(0, push, 0, 0);
}

// Other pages may have made the sheet larger than this template.
void ppAbout::SpreadOverTab() {
    const ORect page = GetBounds(), used = GetCombinedControlBounds();
    const int dx = page.Width() - kRightMargin - used.right, dy = page.Height() - kBottomMargin - used.bottom;
    for (UControl* centered : std::initializer_list<UControl*>{&makerGraphic, &oemGraphic, &title, &copyright, &notice})
        centered->TranslateBounds(dx / 2, dy / 2, 0, 0);
    footer.TranslateBounds(0, dy, 0, 0);
    license.TranslateBounds(dx, dy, 0, 0);
    information.TranslateBounds(dx, dy, 0, 0);
}

void ppAbout::Refresh(bool full) {
    if (!full)
        return;
    for (HWND child = GetWindow(GetDialog(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ReplaceSpecialStrings(child);
    ShowGraphic(makerGraphic, kMakerGraphicEntry);
    ShowGraphic(oemGraphic, kOemGraphicEntry);
}

void ppAbout::ShowGraphic(UImage& image, const char* entry) {
    if (const ByteSpan file = GetBitmapFile(entry); image.IsBound() && !file.empty())
        image.SetBitmapFile(reinterpret_cast<const BITMAPFILEHEADER*>(file.data()));
}

bool ppAbout::Command(WORD id, WORD code, long) {
    if (code != BN_CLICKED || (id != IDC_ABOUT_LICENSE && id != IDC_ABOUT_INFORMATION))
        return kNoRefresh;
    if (id == IDC_ABOUT_LICENSE)
        ShowHelp("/base/License.html");
    else if (AreShiftCtrlAltHeld())
        ShowDevelopmentOptions(ui, GetDialog());
    else
        DialogModal("*:^INFORMATION");
    return kRefresh;
}
