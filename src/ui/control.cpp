#include "ui/control.h"

#include "core/base/exception.h"
#include "ui/dialog.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

// The window properties stay for other readers; the library itself finds its wrappers in process, since every
// GetPropW is a round trip to the server and a sheet routes thousands of messages. The process keeps each subclassed
// window's wrapper and earlier procedure for as long as the window lives: its WM_NCDESTROY erases the entry, and a
// wrapper that lets its window go clears its own. A window destroyed because its thread ended may get no
// WM_NCDESTROY, so entries of windows that are gone are swept as the table grows, and a window that later gets such a
// handle, which carries none of the properties, is subclassed afresh.
constexpr wchar_t kWrapperProperty[] = L"UControl";
// Kept on the window, not in the wrapper: the subclass stays when its wrapper has gone.
constexpr wchar_t kPreviousProcedureProperty[] = L"UControl.Previous";

struct Subclass {
    UControl* wrapper = nullptr;
    WNDPROC previous = nullptr;
};

class SubclassTable {
public:
    Subclass Find(HWND window) {
        const std::lock_guard lock(mutex);
        const auto found = entries.find(window);
        return found == entries.end() ? Subclass{} : found->second;
    }

    void SetWrapper(HWND window, UControl* wrapper) {
        const std::lock_guard lock(mutex);
        entries[window].wrapper = wrapper;
    }

    // A window subclassed afresh, whose handle an earlier window may have had.
    void Subclassed(HWND window, WNDPROC previous) {
        const std::lock_guard lock(mutex);
        if (entries.size() >= sweepAt) {
            std::erase_if(entries, [](const auto& entry) { return !IsWindow(entry.first); });
            sweepAt = std::max(kFirstSweep, 2 * entries.size());
        }
        entries[window] = {nullptr, previous};
    }

    // Forgets the wrapper only if it is still the one bound to the window.
    void ReleaseWrapper(HWND window, const UControl* wrapper) {
        const std::lock_guard lock(mutex);
        if (const auto found = entries.find(window); found != entries.end() && found->second.wrapper == wrapper)
            found->second.wrapper = nullptr;
    }

    void Erase(HWND window) {
        const std::lock_guard lock(mutex);
        entries.erase(window);
    }

private:
    static constexpr size_t kFirstSweep = 64;

    std::mutex mutex;
    std::unordered_map<HWND, Subclass> entries;
    size_t sweepAt = kFirstSweep;
};

SubclassTable& Subclasses() {
    static SubclassTable table;
    return table;
}

UControl* WrapperOf(HWND window) {
    return Subclasses().Find(window).wrapper;
}

}  // namespace

UControl::UControl(const UControl& other) : UWindow(other), handle(other.handle), dialog(other.dialog) {}

UControl& UControl::operator=(const UControl& other) {
    if (handle != other.handle)
        ReleaseWindow();
    handle = other.handle;
    dialog = other.dialog;
    return *this;
}

UControl::~UControl() {
    if (listedIn)
        listedIn->UnbindControl(this);
    // A window that died with its thread may have left its handle to another window, which doesn't carry this one.
    const bool ownsWindow = subclassed && handle && GetPropW(handle, kWrapperProperty) == this;
    ReleaseWindow();
    if (ownsWindow)
        DestroyWindow(handle);
}

void UControl::Bind(UDialog* owner, int id) {
    Attach(owner, id != 0 ? owner->GetItem(id) : handle);
    owner->BindControl(this);
}

void UControl::BindSubControl(UControl* parent, int id) {
    Attach(parent->dialog, id != 0 ? GetDlgItem(parent->handle, id) : handle);
}

void UControl::Attach(UDialog* owner, HWND window) {
    ReleaseWindow();
    dialog = owner;
    handle = window;
    OnBind();
    if (!handle)
        return;
    if (UControl* earlier = WrapperOf(handle))
        earlier->ReleaseWindow();
    if (!Subclasses().Find(handle).previous || !GetPropW(handle, kPreviousProcedureProperty)) {
        const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC));
        SetPropW(handle, kPreviousProcedureProperty, reinterpret_cast<HANDLE>(previous));
        Subclasses().Subclassed(handle, previous);
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WndProc));
    }
    SetPropW(handle, kWrapperProperty, this);
    Subclasses().SetWrapper(handle, this);
    subclassed = handle;
}

void UControl::ReleaseWindow() {
    if (subclassed) {
        // The handle may be another window's by now, bound to another wrapper.
        if (GetPropW(subclassed, kWrapperProperty) == this)
            RemovePropW(subclassed, kWrapperProperty);
        Subclasses().ReleaseWrapper(subclassed, this);
    }
    subclassed = nullptr;
}

LRESULT CALLBACK UControl::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ExceptionBoundary("UControl::WndProc", [&] { return Route(window, message, wParam, lParam); });
}

// Any step may destroy the wrapper (a click can close its dialog), so it is looked up afresh after each.
LRESULT UControl::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Subclass subclass = Subclasses().Find(window);
    const WNDPROC previous = subclass.previous;
    UControl* control = subclass.wrapper;
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kPreviousProcedureProperty);
        if (control)
            control->ReleaseWindow();
        Subclasses().Erase(window);
    }
    if (control && control->OnMessage(message, wParam, lParam))
        return 0;

    LRESULT result = 1;
    if (control = WrapperOf(window); !control || !control->Dispatch(message, wParam, lParam)) {
        result = previous ? CallWindowProcW(previous, window, message, wParam, lParam) : 0;
        const bool isKey = message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSKEYDOWN;
        if (control = WrapperOf(window); isKey && control && control->dialog)
            result = control->dialog->TranslateAcceleratorW(message, wParam, lParam);
    }
    control = WrapperOf(window);
    return control ? control->AfterMessage(message, lParam, result) : result;
}

bool UControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto value = static_cast<UINT>(wParam);
    switch (message) {
    case WM_PAINT:
        return OnPaint();
    case WM_KEYDOWN:
        return OnKeyDown(value, LOWORD(lParam), HIWORD(lParam));
    case WM_KEYUP:
        return OnKeyUp(value, LOWORD(lParam), HIWORD(lParam));
    case WM_CHAR:
        return OnChar(value, LOWORD(lParam), HIWORD(lParam));
    case WM_TIMER:
        return OnTimer(wParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(value, OPoint(lParam));
    case WM_LBUTTONDOWN:
        return OnLButtonDown(value, OPoint(lParam));
    case WM_LBUTTONUP:
        return OnLButtonUp(value, OPoint(lParam));
    case WM_LBUTTONDBLCLK:
        return OnLButtonDoubleClick(value, OPoint(lParam));
    case WM_RBUTTONDOWN:
        return OnRButtonDown(value, OPoint(lParam));
    case WM_RBUTTONUP:
        return OnRButtonUp(value, OPoint(lParam));
    case WM_RBUTTONDBLCLK:
        return OnRButtonDoubleClick(value, OPoint(lParam));
    default:
        return false;
    }
}

LRESULT UControl::AfterMessage(UINT message, LPARAM lParam, LRESULT result) {
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        handle = nullptr;
        break;
    case WM_GETDLGCODE:
        return OnGetDialogCode(static_cast<UINT>(result), reinterpret_cast<const MSG*>(lParam));
    case WM_PASTE:
        OnPaste();
        break;
    }
    return result;
}

void UControl::OnShow(bool show) {
    ShowWindow(handle, show ? SW_SHOW : SW_HIDE);
}

void UControl::OnEnable(bool enable) {
    EnableWindow(handle, enable);
}

void UControl::Focus() {
    if (handle)
        SetFocus(handle);
}

void UControl::Invalidate(bool erase) {
    if (handle)
        InvalidateRect(handle, nullptr, erase);
}

void UControl::SetText(const UStringResource& text) {
    SetWindowTextW(handle, Resolve(text));
}

OString UControl::ClassName() const {
    constexpr int kCapacity = 1024;
    wchar_t name[kCapacity] = {};
    GetClassNameW(handle, name, kCapacity);
    return name;
}

LRESULT UControl::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return handle ? SendMessageW(handle, message, wParam, lParam) : 0;
}

bool UControl::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
    return handle && PostMessageW(handle, message, wParam, lParam);
}

ORect UControl::GetBounds() const {
    return WindowUtility::GetBoundsIn(handle, GetDialogWindow());
}

void UControl::SetBounds(const ORect& bounds) {
    MoveWindow(handle, bounds.left, bounds.top, bounds.Width(), bounds.Height(), TRUE);
}

void UControl::TranslateBounds(int dx, int dy, int dw, int dh) {
    const ORect old = GetBounds();
    SetBounds(ORect(old.left + dx, old.top + dy, old.right + dx + dw, old.bottom + dy + dh));
}

void UControl::SetPos(int x, int y) {
    SetWindowPos(handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

HWND UControl::GetDialogWindow() const {
    return dialog ? dialog->GetDialog() : nullptr;
}

OString UControl::GetString(int id) const {
    return dialog ? dialog->GetString(id) : OString();
}

void UControl::ModifyStyle(DWORD remove, DWORD add) {
    const DWORD old = GetStyle();
    if (const DWORD style = (old & ~remove) | add; style != old)
        SetStyle(style);
}
