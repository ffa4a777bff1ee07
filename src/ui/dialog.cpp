#include "ui/dialog.h"

#include "ui/control.h"
#include "ui/locale.h"
#include "ui/pop_button.h"

#include <algorithm>

namespace {

constexpr WORD kFromAccelerator = 1;
constexpr int kTabInset = 4;

BYTE FlagIfHeld(int key, BYTE flag) {
    return GetAsyncKeyState(key) < 0 ? flag : 0;
}

}  // namespace

UDialog::UDialog(const UDialog& other)
    : UWindow(other), dialogWindow(other.dialogWindow), accelerators(other.accelerators) {}

UDialog& UDialog::operator=(const UDialog& other) {
    dialogWindow = other.dialogWindow;
    accelerators = other.accelerators;
    return *this;
}

UDialog::~UDialog() {
    for (UControl* control : boundControls) {
        control->listedIn = nullptr;
        if (control->dialog == this)
            control->dialog = nullptr;
    }
}

OString UDialog::GetString(int id) const {
    ULocale* locale = GetLocale();
    return locale ? locale->GetString(id) : OString();
}

void UDialog::BindControl(UControl* control) {
    if (control->listedIn && control->listedIn != this)
        control->listedIn->UnbindControl(control);
    control->MarkInvalid();
    boundControls.push_back(control);
    control->listedIn = this;
}

void UDialog::UnbindControl(UControl* control) {
    if (std::erase(boundControls, control) > 0)
        control->listedIn = nullptr;
}

void UDialog::Refresh() {
    for (UControl* control : boundControls)
        control->MarkRefreshed();
}

UControl* UDialog::GetControl(int id) const {
    const auto found = std::ranges::find_if(
        boundControls, [id](const UControl* control) { return control->IsBound() && control->GetID() == id; });
    return found != boundControls.end() ? *found : nullptr;
}

void UDialog::AddAccelerator(BYTE flags, WORD key, WORD command) {
    accelerators.push_back({flags, key, command});
}

bool UDialog::TranslateAcceleratorW(UINT message, WPARAM wParam, LPARAM) {
    if (accelerators.empty())
        return false;
    const BYTE flags = (message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? FVIRTKEY : 0) |
                       FlagIfHeld(VK_SHIFT, FSHIFT) | FlagIfHeld(VK_MENU, FALT) | FlagIfHeld(VK_CONTROL, FCONTROL);
    const auto match = std::ranges::find_if(
        accelerators, [&](const ACCEL& entry) { return entry.fVirt == flags && entry.key == wParam; });
    if (match == accelerators.end())
        return false;
    PostMessageW(dialogWindow, WM_COMMAND, MAKEWPARAM(match->cmd, kFromAccelerator), 0);
    return true;
}

bool UDialog::DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (UControl* control = GetControl(static_cast<int>(wParam)); !control || !control->OnDrawItem(item))
            OnDrawItem(item);
        return false;
    }
    case WM_NOTIFY:
        RouteNotification(window, reinterpret_cast<const NMHDR*>(lParam));
        return true;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
        TranslateAcceleratorW(message, wParam, lParam);
        return false;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (UControl* control = GetControl(GetDlgCtrlID(lParam ? reinterpret_cast<HWND>(lParam) : window)))
            control->OnUpdate();
        return false;
    case WM_ENTERIDLE:
        if (wParam == MSGF_MENU)
            SwitchToPopButtonUnderCursor();
        return false;
    default:
        return true;
    }
}

void UDialog::RouteNotification(HWND window, const NMHDR* header) {
    UControl* control = GetControl(GetDlgCtrlID(header->hwndFrom));
    if (LRESULT result = 0; control && control->OnParentNotify(header, &result))
        SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
}

// Makes neighbouring pop buttons behave like a menu bar.
void UDialog::SwitchToPopButtonUnderCursor() {
    POINT cursor{};
    GetCursorPos(&cursor);
    const HWND under = WindowFromPoint(cursor);
    if (!under || GetParent(under) != dialogWindow)
        return;
    if (const UPopButton* button = UPopButton::FromWindow(under); button && !button->IsActivated()) {
        SendMessageW(dialogWindow, WM_CANCELMODE, 0, 0);
        PostMessageW(under, WM_LBUTTONDOWN, 0, MAKELPARAM(cursor.x, cursor.y));
    }
}

ORect UDialog::GetBounds() const {
    RECT client{};
    GetClientRect(dialogWindow, &client);
    return client;
}

ORect UDialog::GetCombinedControlBounds() const {
    ORect combined;
    for (const UControl* control : boundControls)
        combined.UnionRect(combined, control->GetBounds());
    return combined;
}

void UDialog::ResizeToFillTab() {
    const HWND tabs = PropSheet_GetTabControl(GetParent(dialogWindow));
    if (!tabs)
        return;
    RECT area{};
    GetClientRect(tabs, &area);
    TabCtrl_AdjustRect(tabs, FALSE, &area);
    SetWindowPos(dialogWindow, nullptr, 0, 0, area.right - area.left - kTabInset, area.bottom - area.top - kTabInset,
                 SWP_NOMOVE | SWP_NOZORDER);
}
