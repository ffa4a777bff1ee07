#include "support/dialog_driver.h"

#include "core/base/handles.h"
#include "support/layout_check.h"
#include "support/window_tools.h"
#include "ui/window.h"

#include <gtest/gtest.h>

namespace {

constexpr int kComboEditId = 1001;

HWND IfUsable(HWND control, int id) {
    if (IsWindowVisible(control) && IsWindowEnabled(control))
        return control;
    ADD_FAILURE() << "Control " << id << " is "
                  << (!control                   ? "missing"
                      : IsWindowVisible(control) ? "disabled"
                                                 : "hidden");
    return nullptr;
}

void MouseClick(HWND control, UINT down, UINT up, UINT button, const POINT& point, UINT keys) {
    // Posted, so that a control which waits for the release in a loop of its own finds it there.
    PostMessageW(control, down, keys | button, MAKELPARAM(point.x, point.y));
    PostMessageW(control, up, keys, MAKELPARAM(point.x, point.y));
    PumpMessages();
}

void ClickCentre(HWND control) {
    if (!control)
        return;
    const POINT centre = ClientRectOf(control).CenterPoint();
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    PumpMessages();
}

void PutOnClipboard(HWND owner, const OString& text) {
    const size_t size = (text.GetLength() + 1) * sizeof(wchar_t);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), text.c_str(), size);
    GlobalUnlock(block);
    EXPECT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

}  // namespace

void PumpMessages() {
    constexpr int kMostMessages = 5000;  // A window that keeps posting to itself must not hang the test.
    MSG message;
    for (int i = 0; i < kMostMessages && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i)
        DispatchMessageW(&message);
}

bool PumpUntil(const std::function<bool()>& condition, int milliseconds) {
    constexpr DWORD kNapMilliseconds = 10;
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (PumpMessages(); !condition(); PumpMessages()) {
        if (GetTickCount64() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kNapMilliseconds, QS_ALLINPUT);
    }
    return true;
}

OString WithoutMnemonic(const OString& label) {
    OString plain = label;
    for (int mark = plain.Find(L'&'); mark >= 0; mark = plain.Find(L'&', mark + 1))
        plain.Delete(mark);
    return plain;
}

DialogDriver::DialogDriver(HWND dialog) : window(dialog), isSheet(dialog && IsWindow(PropSheet_GetTabControl(dialog))) {
    EXPECT_TRUE(IsWindow(dialog)) << "There is no dialog to drive";
    ClaimDialog(dialog);
    PumpMessages();
}

DialogDriver DialogDriver::Find(const OString& partOfTitle) {
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, WC_DIALOG, nullptr))) {
        if (GetWindowThreadProcessId(found, nullptr) == GetCurrentThreadId() &&
            WindowUtility::GetText(found).Contains(partOfTitle))
            break;
    }
    return DialogDriver(found);
}

HWND DialogDriver::Page() const {
    return isSheet ? PropSheet_GetCurrentPageHwnd(window) : window;
}

RECT DialogDriver::Bounds(int id) const {
    RECT bounds{};
    GetWindowRect(FindItem(id), &bounds);
    return bounds;
}

HWND DialogDriver::FindItem(int id) const {
    if (const HWND own = GetDlgItem(Page(), id))
        return own;
    for (const HWND child : VisibleChildrenOf(Page())) {
        if (const HWND nested = IsDialog(child) ? GetDlgItem(child, id) : nullptr)
            return nested;
    }
    return GetDlgItem(window, id);
}

HWND DialogDriver::Item(int id) const {
    const HWND control = FindItem(id);
    EXPECT_TRUE(control) << "Control " << id << " is missing";
    return control;
}

HWND DialogDriver::Usable(int id) const {
    return IfUsable(FindItem(id), id);
}

OString DialogDriver::Title() const {
    return WindowUtility::GetText(window);
}

bool DialogDriver::IsOpen() const {
    return IsWindowVisible(window) && Page();
}

void DialogDriver::WaitUntilClosed() {
    EXPECT_TRUE(PumpUntil([this] { return !IsOpen(); })) << Title().ToUTF8() << " stays open";
}

void DialogDriver::CheckLayout(const OString& name) const {
    PumpMessages();
    SavePicture(GetAncestor(window, GA_ROOT), name);
    for (const OString& fault : FindLayoutFaults(Page()))
        ADD_FAILURE() << name.ToUTF8() << ": " << fault.ToUTF8();
}

bool DialogDriver::HasFocus(int id) const {
    return GetFocus() == Item(id) || IsChild(Item(id), GetFocus());
}

OString DialogDriver::Text(int id) const {
    return WindowUtility::GetText(Item(id));
}

LRESULT DialogDriver::Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(Item(id), message, wParam, lParam);
}

void DialogDriver::Click(int id) {
    ClickCentre(Usable(id));
}

void DialogDriver::ClickFrameButton(int id) {
    ClickCentre(IfUsable(GetDlgItem(window, id), id));
}

void DialogDriver::ClickAt(int id, const POINT& point, UINT keys) {
    if (const HWND control = Usable(id))
        MouseClick(control, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, point, keys);
}

void DialogDriver::RightClick(int id, std::optional<POINT> point) {
    if (const HWND control = Usable(id))
        MouseClick(control, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON,
                   point.value_or(ClientRectOf(control).CenterPoint()), 0);
}

void DialogDriver::Check(int id, bool check) {
    if (IsChecked(id) != check)
        Click(id);
}

void DialogDriver::ChooseFromMenu(int id, UINT command) {
    ExpectMenu(command);
    Click(id);
}

void DialogDriver::Slide(int id, int position) {
    const HWND slider = Usable(id);
    if (!slider)
        return;
    SetFocus(slider);
    SendMessageW(slider, TBM_SETPOS, TRUE, position);
    const UINT message = GetWindowLongW(slider, GWL_STYLE) & TBS_VERT ? WM_VSCROLL : WM_HSCROLL;
    for (const WORD code : {TB_THUMBPOSITION, TB_ENDTRACK})
        SendMessageW(GetParent(slider), message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(slider));
    PumpMessages();
}

HWND DialogDriver::FocusForTyping(int id) {
    HWND edit = Usable(id);
    if (IsOfClass(edit, WC_COMBOBOXW))
        edit = IfUsable(GetDlgItem(edit, kComboEditId), id);
    if (!edit)
        return nullptr;
    EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) << "Control " << id << " is read-only";
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    return edit;
}

void DialogDriver::Type(int id, const OString& text) {
    const HWND edit = FocusForTyping(id);
    if (!edit)
        return;
    if (text.IsEmpty())
        SendMessageW(edit, WM_CLEAR, 0, 0);
    for (const wchar_t character : text)
        SendMessageW(edit, WM_CHAR, character, 1);
    PumpMessages();
}

void DialogDriver::Paste(int id, const OString& text) {
    PutOnClipboard(window, text);
    SendMessageW(FocusForTyping(id), WM_PASTE, 0, 0);
    PumpMessages();
}

void DialogDriver::Enter(int id, const OString& text) {
    Type(id, text);
    TabAway();
}

void DialogDriver::TabAway() {
    SendMessageW(window, WM_NEXTDLGCTL, 0, FALSE);
    PumpMessages();
}

void DialogDriver::Press(int id, UINT key, BYTE heldKey) {
    const HWND control = Usable(id);
    if (!control)
        return;
    SetFocus(control);
    if (heldKey)
        keybd_event(heldKey, 0, 0, 0);
    PumpMessages();
    SendMessageW(control, WM_KEYDOWN, key, 1);
    SendMessageW(control, WM_KEYUP, key, MAKELPARAM(1, KF_UP | KF_REPEAT));
    if (heldKey)
        keybd_event(heldKey, 0, KEYEVENTF_KEYUP, 0);
    PumpMessages();
}

OStringArray DialogDriver::Tabs() const {
    const HWND tabs = PropSheet_GetTabControl(window);
    OStringArray titles;
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
        wchar_t title[MAX_PATH] = {};
        TCITEMW item{TCIF_TEXT, 0, 0, title, MAX_PATH, 0, 0};
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        titles.Add(title);
    }
    return titles;
}

OString DialogDriver::CurrentTab() const {
    const int index = TabCtrl_GetCurSel(PropSheet_GetTabControl(window));
    return Tabs().IsValidIndex(index) ? Tabs()[index] : OString();
}

void DialogDriver::SelectTab(const OString& title) {
    const int index = Tabs().Find(title);
    ASSERT_GE(index, 0) << "No tab " << title.ToUTF8() << " among " << testing::PrintToString(Tabs());
    SendMessageW(window, PSM_SETCURSEL, index, 0);
    PumpMessages();
}
