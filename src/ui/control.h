#pragma once

#include "core/base/geometry.h"
#include "ui/string_resource.h"
#include "ui/window.h"

class UDialog;

// Base of every wrapper around a dialog item. Binding subclasses the item, so that its messages reach the On handlers;
// a handler returns true to keep the message from the control. Without a window every operation does nothing.
class CONFIGBASE_API UControl : public UWindow {
public:
    UControl() = default;
    // A copy addresses the same window, but its messages, and its destruction, stay with the original.
    UControl(const UControl& other);
    UControl& operator=(const UControl& other);
    ~UControl() override;

    virtual void MarkInvalid() {}
    virtual void MarkRefreshed() {}
    virtual bool OnParentNotify(const NMHDR*, LRESULT*) { return false; }
    virtual void OnUpdate() {}
    virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }

    void Bind(UDialog* dialog, int id);
    // Binds to a child of another wrapper's window, without joining the dialog's list.
    void BindSubControl(UControl* parent, int id);
    bool IsBound() const { return handle != nullptr; }
    HWND GetHwnd() const { return handle; }

    void Show(bool show = true) { OnShow(show); }
    void Hide() { OnShow(false); }
    void Enable(bool enable = true) { OnEnable(enable); }
    void Disable() { OnEnable(false); }
    bool IsEnabled() const { return !IsDisabled(); }
    bool IsDisabled() const { return GetStyle() & WS_DISABLED; }
    void Focus();
    bool IsFocus() const { return handle && GetFocus() == handle; }
    void Invalidate(bool erase = true);

    int GetID() const { return GetDlgCtrlID(handle); }
    void SetID(int id) { SetWindowLongW(handle, GWL_ID, id); }
    DWORD GetStyle() const { return GetWindowLongW(handle, GWL_STYLE); }
    void SetStyle(DWORD style) { SetWindowLongW(handle, GWL_STYLE, style); }
    DWORD GetExtendedStyle() const { return GetWindowLongW(handle, GWL_EXSTYLE); }
    void SetExtendedSyle(DWORD style) { SetWindowLongW(handle, GWL_EXSTYLE, style); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) { Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    OString GetText() const { return WindowUtility::GetText(handle); }
    void SetText(const UStringResource& text);
    OString ClassName() const;

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    template <class T>
    LRESULT Send(UINT message, WPARAM wParam, T* lParam) const {
        return Send(message, wParam, reinterpret_cast<LPARAM>(lParam));
    }
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // In the client coordinates of the dialog.
    ORect GetBounds() const;
    void SetBounds(const ORect& bounds);
    void TranslateBounds(int dx, int dy, int dw, int dh);
    void SetPos(int x, int y);

protected:
    virtual bool OnPaint() { return false; }
    // Sees every message first, and may rewrite it.
    virtual bool OnMessage(UINT&, WPARAM&, LPARAM&) { return false; }
    virtual bool OnMouseMove(UINT, const OPoint&) { return false; }
    virtual bool OnLButtonDown(UINT, const OPoint&) { return false; }
    virtual bool OnLButtonUp(UINT, const OPoint&) { return false; }
    virtual bool OnLButtonDoubleClick(UINT, const OPoint&) { return false; }
    virtual bool OnRButtonDown(UINT, const OPoint&) { return false; }
    virtual bool OnRButtonUp(UINT, const OPoint&) { return false; }
    virtual bool OnRButtonDoubleClick(UINT, const OPoint&) { return false; }
    virtual bool OnKeyDown(UINT /*key*/, UINT /*repeat*/, UINT /*flags*/) { return false; }
    virtual bool OnKeyUp(UINT /*key*/, UINT /*repeat*/, UINT /*flags*/) { return false; }
    virtual bool OnChar(UINT /*character*/, UINT /*repeat*/, UINT /*flags*/) { return false; }
    virtual UINT OnGetDialogCode(UINT code, const MSG*) { return code; }
    virtual void OnBind() {}
    virtual void OnDestroy() {}
    virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
    // Called after the control has pasted.
    virtual void OnPaste() {}
    virtual void OnShow(bool show);
    virtual void OnEnable(bool enable);

    UDialog* GetDialog() const { return dialog; }
    HWND GetDialogWindow() const;
    OString GetString(int id) const;
    const wchar_t* Resolve(const UStringResource& text) const { return text.Load(dialog); }
    bool HideFocus() const { return Send(WM_QUERYUISTATE) & UISF_HIDEFOCUS; }
    bool HideAccelerators() const { return Send(WM_QUERYUISTATE) & UISF_HIDEACCEL; }
    void ModifyStyle(DWORD remove, DWORD add);
    int SendInt(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return static_cast<int>(Send(message, wParam, lParam));
    }
    template <class T>
    int SendInt(UINT message, WPARAM wParam, T* lParam) const {
        return static_cast<int>(Send(message, wParam, lParam));
    }

private:
    friend class UDialog;

    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(UDialog* owner, HWND window);
    void ReleaseWindow();
    bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT AfterMessage(UINT message, LPARAM lParam, LRESULT result);

    HWND handle = nullptr;
    UDialog* dialog = nullptr;
    // The window whose messages come to this wrapper. Unlike the handle it outlasts WM_DESTROY.
    HWND subclassed = nullptr;
    // The dialog whose list of bound controls holds this wrapper.
    UDialog* listedIn = nullptr;
};
