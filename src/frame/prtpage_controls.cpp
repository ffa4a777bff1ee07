#include "core/base/ofile.h"
#include "frame/bitmap_control.h"
#include "frame/prtpage.h"
#include "ui/edit.h"
#include "ui/ui_ids.h"

namespace {

constexpr int kLongestNumber = 15;
constexpr wchar_t kScrollTypeProperty[] = L"psScrollType";
constexpr wchar_t kScrollBuddyProperty[] = L"psScrollBuddy";
constexpr wchar_t kScrollDivisorProperty[] = L"psScrollDivisor";

// Another control may happen to have the id, so the up-down control must own up to this edit.
HWND SpinOf(HWND edit) {
    const HWND spin = edit ? GetDlgItem(GetParent(edit), GetDlgCtrlID(edit) | kSpinIdBit) : nullptr;
    return spin && spin != edit && reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)) == edit ? spin
                                                                                                          : nullptr;
}

long Stream(HWND edit, UINT message, DWORD_PTR cookie, EDITSTREAMCALLBACK callback) {
    EDITSTREAM stream{cookie, 0, callback};
    return static_cast<long>(SendMessageW(edit, message, SF_RTF, reinterpret_cast<LPARAM>(&stream)));
}

DWORD CALLBACK ReadFromFile(DWORD_PTR file, BYTE* buffer, LONG size, LONG* read) {
    *read = static_cast<LONG>(reinterpret_cast<OFile*>(file)->Read(buffer, size));
    return 0;
}

DWORD CALLBACK WriteToFile(DWORD_PTR file, BYTE* buffer, LONG size, LONG* written) {
    const bool succeeded = reinterpret_cast<OFile*>(file)->Write(buffer, size);
    *written = succeeded ? size : 0;
    return !succeeded;
}

long StreamFile(HWND edit, const OString& path, unsigned mode, UINT message, EDITSTREAMCALLBACK callback) {
    OFile file;
    return edit && file.Open(path, mode) ? Stream(edit, message, reinterpret_cast<DWORD_PTR>(&file), callback) : 0;
}

long DivisorOf(HWND scroll) {
    return std::max(HandleToLong(GetPropW(scroll, kScrollDivisorProperty)), 1L);
}

void ShowInBuddy(HWND scroll, long value) {
    if (const HANDLE buddy = GetPropW(scroll, kScrollBuddyProperty))
        SetWindowTextW(static_cast<HWND>(buddy), OString::FromNumber(value));
}

int PositionAfter(WORD code, int position, int page, short thumb) {
    switch (code) {
    case SB_LINEUP:
        return position - 1;
    case SB_LINEDOWN:
        return position + 1;
    case SB_PAGEUP:
        return position - page;
    case SB_PAGEDOWN:
        return position + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return thumb;
    default:
        return position;
    }
}

}  // namespace

bool prtpage::Tell(int id, UINT message, WPARAM wParam, LPARAM lParam) {
    SendTo(id, message, wParam, lParam);
    return GetItem(id) != nullptr;
}

bool prtpage::WM_Show(int id, bool show) {
    for (const HWND window : {GetItem(id), SpinOf(GetItem(id))})
        ShowWindow(window, show ? SW_SHOWNORMAL : SW_HIDE);
    return GetItem(id) != nullptr;
}

void prtpage::WM_Show(std::initializer_list<int> ids, bool show) {
    for (const int id : ids)
        WM_Show(id, show);
}

bool prtpage::WM_Enable(int id, bool enable) {
    for (const HWND window : {GetItem(id), SpinOf(GetItem(id))})
        EnableWindow(window, enable);
    return GetItem(id) != nullptr;
}

void prtpage::WM_Enable(std::initializer_list<int> ids, bool enable) {
    for (const int id : ids)
        WM_Enable(id, enable);
}

void prtpage::WM_EnableAll(bool enable, int fromId, int toId) {
    HWND control = fromId != 0 ? GetItem(fromId) : GetWindow(GetDialog(), GW_CHILD);
    for (; control; control = GetWindow(control, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(control);
        if (id != IDOK && id != IDCANCEL && id != IDHELP) {
            EnableWindow(control, enable);
            EnableWindow(SpinOf(control), enable);
        }
        if (toId != 0 && id == toId)
            break;
    }
}

bool prtpage::DisableIfRestricted() {
    if (IsRestricted())
        WM_EnableAll(false);
    return IsRestricted();
}

bool prtpage::WM_SetFocus(int id) {
    const HWND control = GetItem(id);
    if (control)
        SetFocus(control);
    return control != nullptr;
}

int prtpage::WM_GetText(int id, wchar_t* buffer, int size) const {
    const HWND control = GetItem(id);
    return control ? GetWindowTextW(control, buffer, size != 0 ? size : GetWindowTextLengthW(control) + 1) : 0;
}

int prtpage::WM_GetText(int id, OString& text) const {
    if (!GetItem(id))
        return 0;
    text = WindowUtility::GetText(GetItem(id));
    return text.GetLength() + 1;
}

bool prtpage::WM_SetBounds(int id, const ORect& bounds) {
    return MoveWindow(GetItem(id), bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
}

bool prtpage::EM_ExSetSel(int id, long start, long end) {
    const CHARRANGE range{start, end};
    return Tell(id, EM_EXSETSEL, 0, &range);
}

long prtpage::EM_GetInt(int id) const {
    return WindowUtility::GetText(GetItem(id)).Left(kLongestNumber).ToLong();
}

short prtpage::EM_GetShort(int id) const {
    return static_cast<short>(MathUtility::FitRangeS(EM_GetInt(id), -SHRT_MAX, SHRT_MAX));
}

bool prtpage::EM_SetInt(int id, long value) {
    SendTo(id | kSpinIdBit, UDM_SETPOS, 0, LOWORD(value));
    EM_LimitText(id, kLongestNumber - 1);
    return EM_SetText(id, OString::FromNumber(value));
}

bool prtpage::EM_SetMM10(int id, long tenths) {
    return EM_SetMicrons(id, MathUtility::MulDivS(tenths, Measurement::kMicronsPerMM10, 1));
}

bool prtpage::EM_AddUpDownInt(int id, int minimum, int maximum) {
    return !Tell(id | kSpinIdBit, UDM_SETRANGE32, minimum, maximum) &&
           CreateSpinFor(GetItem(id), minimum, maximum, EM_GetInt(id));
}

bool prtpage::EM_UpDownStep(int id, WORD step) {
    UDACCEL always{0, step};
    EM_UpDownSetAccel(id, 1, &always);
    return false;
}

bool prtpage::EM_UpDownSetAccel(int id, DWORD count, UDACCEL* table) {
    return Tell(id | kSpinIdBit, UDM_SETACCEL, count, table);
}

long prtpage::EM_StreamIn(int id, DWORD_PTR cookie, void* callback) {
    return Stream(GetItem(id), EM_STREAMIN, cookie, reinterpret_cast<EDITSTREAMCALLBACK>(callback));
}

long prtpage::EM_StreamOut(int id, DWORD_PTR cookie, void* callback) {
    return Stream(GetItem(id), EM_STREAMOUT, cookie, reinterpret_cast<EDITSTREAMCALLBACK>(callback));
}

long prtpage::EM_FileStreamIn(int id, const OString& path) {
    return StreamFile(GetItem(id), path, OFile::kRead, EM_STREAMIN, ReadFromFile);
}

long prtpage::EM_FileStreamOut(int id, const OString& path) {
    return StreamFile(GetItem(id), path, OFile::kCreateWrite, EM_STREAMOUT, WriteToFile);
}

bool prtpage::BMM_SetBitmap(int id, int bitmapId, bool transparent) {
    const BITMAPINFO* dib = GetLocale()->LockBitmap(bitmapId);
    return dib && Forward(id, BitmapControl::kSetDib, transparent, reinterpret_cast<LPARAM>(dib));
}

bool prtpage::BMM_SetBitmapHandle(int id, HBITMAP bitmap, bool transparent) {
    return Forward(id, BitmapControl::kSetBitmap, transparent, reinterpret_cast<LPARAM>(bitmap));
}

bool prtpage::BMM_SetColor(int id, COLORREF color) {
    return Forward(id, BitmapControl::kSetColor, 0, color);
}

int prtpage::CB_GetCurSel(int id) const {
    return GetItem(id) ? static_cast<int>(SendTo(id, CB_GETCURSEL)) : -1;
}

long prtpage::CB_GetCurSelData(int id) const {
    const int index = CB_GetCurSel(id);
    return index >= 0 ? CB_GetSelData(id, index) : 0;
}

bool prtpage::CB_SetCurSelData(int id, long data) {
    for (int i = 0, count = CB_GetCount(id); i < count; ++i) {
        if (CB_GetSelData(id, i) == data)
            return CB_SetCurSel(id, i);
    }
    return false;
}

int prtpage::CB_FindString(int id, const OString& start) const {
    return GetItem(id) ? static_cast<int>(SendTo(id, CB_FINDSTRING, -1, reinterpret_cast<LPARAM>(start.c_str()))) : -1;
}

bool prtpage::CB_AddString(int id, const OString& text, long data) {
    const LRESULT index = SendTo(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return index >= 0 && Tell(id, CB_SETITEMDATA, index, data);
}

bool prtpage::CB_AddStringID(int id, long stringId, long data) {
    return stringId != 0 && CB_AddString(id, GetString(stringId), data == -1 ? stringId : data);
}

bool prtpage::CB_AddSpeed(int id, long micronsPerSecond, long data) {
    return CB_AddString(id, microns_to_string(micronsPerSecond) + GetString(IDS_PER_SECOND),
                        data == -1 ? micronsPerSecond : data);
}

bool prtpage::SBM_LinkText(int scrollId, int textId, int type) {
    const HWND scroll = GetItem(scrollId);
    return scroll && GetItem(textId) && SetPropW(scroll, kScrollTypeProperty, LongToHandle(type)) &&
           SetPropW(scroll, kScrollBuddyProperty, GetItem(textId));
}

bool prtpage::SBM_SetRange(int id, long minimum, long maximum, long divisor) {
    const HWND scroll = GetItem(id);
    if (!scroll)
        return false;
    SetPropW(scroll, kScrollDivisorProperty, LongToHandle(divisor));
    SetScrollRange(scroll, SB_CTL, minimum / DivisorOf(scroll), maximum / DivisorOf(scroll), TRUE);
    return true;
}

bool prtpage::SBM_SetPos(int id, long value) {
    const HWND scroll = GetItem(id);
    if (!scroll)
        return false;
    SetScrollPos(scroll, SB_CTL, value / DivisorOf(scroll), TRUE);
    ShowInBuddy(scroll, value);
    return true;
}

void prtpage::RouteScroll(HWND control, WPARAM request) {
    const bool linked = GetPropW(control, kScrollBuddyProperty) || GetPropW(control, kScrollDivisorProperty);
    if (linked && !GetControl(GetDlgCtrlID(control)))
        ScrollBarMessage(control, LOWORD(request), HIWORD(request));
}

void prtpage::ScrollBarMessage(HWND control, WORD code, WORD position) {
    constexpr int kPagesInRange = 10;
    const auto id = static_cast<WORD>(GetDlgCtrlID(control));
    if (HandleToLong(GetPropW(control, kScrollTypeProperty)) == kTrackbar) {
        const auto value = static_cast<long>(SendMessageW(control, TBM_GETPOS, 0, 0));
        ShowInBuddy(control, value);
        WM_Command(id, code, value);
        return;
    }
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(control, SB_CTL, &minimum, &maximum);
    const int old = GetScrollPos(control, SB_CTL);
    const int page = std::max((maximum - minimum) / kPagesInRange, 1);
    const long moved = MathUtility::FitRangeS(PositionAfter(code, old, page, position), minimum, maximum);
    if (moved == old)
        return;
    const long value = moved * DivisorOf(control);
    SBM_SetPos(id, value);
    WM_Command(id, code, value);
}
