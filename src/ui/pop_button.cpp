#include "ui/pop_button.h"

#include "ui/gdi.h"
#include "ui/visual_styles.h"

#include <vsstyle.h>

namespace {

constexpr wchar_t kButtonProperty[] = L"UPopButton";
constexpr DWORD kButtonStyles = 0xFFFF;
constexpr int kThemedFocusInset = 3;
constexpr int kClassicFocusInset = 2;
constexpr int kRightArrowRoom = 6;
constexpr int kDownArrowRoom = 8;

void DrawFocus(const DRAWITEMSTRUCT& item, int inset) {
    RECT rect = item.rcItem;
    InflateRect(&rect, -inset, -inset);
    DrawFocusRect(item.hDC, &rect);
}

}  // namespace

UPopButton::~UPopButton() {
    ForgetWindow();
}

UPopButton* UPopButton::FromWindow(HWND window) {
    return static_cast<UPopButton*>(GetPropW(window, kButtonProperty));
}

void UPopButton::CreateMenu(int direction) {
    auto created = std::make_shared<UMenu>();
    created->CreatePopup();
    BindMenu(created.get(), direction);
    ownedMenu = std::move(created);
}

void UPopButton::BindMenu(UMenu* borrowed, int direction) {
    if (borrowed != ownedMenu.get())
        ownedMenu.reset();
    menu = borrowed;
    opens = direction;
    Invalidate();
}

void UPopButton::OnBind() {
    ModifyStyle(kButtonStyles, BS_OWNERDRAW);
    hot = activated = false;
    SetPropW(GetHwnd(), kButtonProperty, this);
}

void UPopButton::OnDestroy() {
    ForgetWindow();
}

void UPopButton::ForgetWindow() {
    if (FromWindow(GetHwnd()) == this)
        RemovePropW(GetHwnd(), kButtonProperty);
}

void UPopButton::SetHot(bool isHot) {
    if (std::exchange(hot, isHot) == isHot)
        return;
    Invalidate();
    if (hot)
        SetCapture(GetHwnd());
    else
        ReleaseCapture();
}

bool UPopButton::OnMouseMove(UINT, const OPoint& point) {
    RECT client{};
    GetClientRect(GetHwnd(), &client);
    SetHot(PtInRect(&client, point));
    return true;
}

bool UPopButton::OnLButtonDown(UINT, const OPoint&) {
    SetHot(false);
    DoMenu();
    return true;
}

bool UPopButton::OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_SPACE)
        SetState(TRUE);
    return key == VK_SPACE;
}

bool UPopButton::OnKeyUp(UINT key, UINT, UINT) {
    if (key != VK_SPACE)
        return false;
    SetState(FALSE);
    DoMenu();
    return true;
}

void UPopButton::DoMenu() {
    Focus();
    activated = true;
    Invalidate();
    const RECT button = WindowUtility::GetBoundsIn(GetHwnd(), HWND_DESKTOP);
    if (menu && (opens & kToTheRight))
        menu->TrackPopup(0, button.right, button.top, GetDialogWindow());
    else if (menu && (opens & kBelow))
        menu->TrackPopup(0, button.left, button.bottom, GetDialogWindow());
    activated = false;
    Invalidate();

    // A click on the button that closed the menu must not open it again.
    MSG click;
    while (PeekMessageW(&click, GetHwnd(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
    }
}

bool UPopButton::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const SavedDC saved(item.hDC);
    const bool showFocus = (item.itemState & ODS_FOCUS) && !HideFocus();
    if (!DrawThemedFace(item, showFocus))
        DrawClassicFace(item, showFocus);
    const COLORREF color = GetSysColor(item.itemState & ODS_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    DrawCaption(item, color);
    DrawArrow(item, color);
    return true;
}

int UPopButton::ThemeState(UINT itemState, bool showFocus) const {
    if (itemState & ODS_DISABLED)
        return TS_HOT;
    if (itemState & ODS_SELECTED)
        return TS_PRESSED;
    if (hot)
        return TS_CHECKED;
    return activated || showFocus ? TS_HOTCHECKED : TS_HOT;
}

bool UPopButton::DrawThemedFace(const DRAWITEMSTRUCT& item, bool showFocus) const {
    if (!WindowUtility::IsThemed())
        return false;
    const VisualStyles styles;
    if (!styles.openThemeData || !styles.closeThemeData || !styles.drawThemeParentBackground || !styles.drawThemeEdge ||
        !styles.drawThemeBackground)
        return false;
    const std::unique_ptr<void, decltype(styles.closeThemeData)> theme(styles.openThemeData(GetHwnd(), L"TOOLBAR"),
                                                                       styles.closeThemeData);
    if (!theme)
        return false;
    const int state = ThemeState(item.itemState, showFocus);
    RECT rect = item.rcItem;
    styles.drawThemeParentBackground(GetHwnd(), item.hDC, &rect);
    styles.drawThemeEdge(theme.get(), item.hDC, TP_BUTTON, state, &rect, EDGE_RAISED, BF_FLAT, nullptr);
    styles.drawThemeBackground(theme.get(), item.hDC, TP_BUTTON, state, &rect, nullptr);
    if (showFocus)
        DrawFocus(item, kThemedFocusInset);
    return true;
}

void UPopButton::DrawClassicFace(const DRAWITEMSTRUCT& item, bool showFocus) const {
    RECT rect = item.rcItem;
    if (hot || (item.itemState & ODS_SELECTED)) {
        FillSolid(item.hDC, rect, UColor::kHotFace);
        FrameRect(item.hDC, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else {
        DrawEdge(item.hDC, &rect, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
    }
    if (showFocus)
        DrawFocus(item, kClassicFocusInset);
}

void UPopButton::DrawCaption(const DRAWITEMSTRUCT& item, COLORREF color) const {
    RECT rect = item.rcItem;
    rect.right -= opens & kToTheRight ? kRightArrowRoom : kDownArrowRoom;
    SelectObject(item.hDC, GetFont());
    SetTextColor(item.hDC, color);
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextW(item.hDC, GetText(), -1, &rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | (HideAccelerators() ? DT_HIDEPREFIX : 0));
}

void UPopButton::DrawArrow(const DRAWITEMSTRUCT& item, COLORREF color) const {
    if (!(opens & (kBelow | kToTheRight)))
        return;
    const LONG edge = item.rcItem.right;
    const LONG middle = (item.rcItem.top + item.rcItem.bottom) / 2;
    const POINT down[] = {{edge - 8, middle + 2}, {edge - 11, middle - 1}, {edge - 5, middle - 1}};
    const POINT right[] = {{edge - 5, middle}, {edge - 8, middle - 3}, {edge - 8, middle + 3}};
    SelectObject(item.hDC, GetStockObject(DC_BRUSH));
    SelectObject(item.hDC, GetStockObject(DC_PEN));
    SetDCBrushColor(item.hDC, color);
    SetDCPenColor(item.hDC, color);
    Polygon(item.hDC, opens & kBelow ? down : right, static_cast<int>(std::size(down)));
}
