#pragma once

#include "core/base/geometry.h"
#include "ui/window.h"

#include <vector>

class UControl;
class ULocale;

// Base of every dialog and page. Hands its bound wrappers the messages that Windows sends to a control's parent.
class CONFIGBASE_API UDialog : public UWindow {
public:
    UDialog() = default;
    // A copy has no bound controls: a wrapper belongs to one dialog.
    UDialog(const UDialog& other);
    UDialog& operator=(const UDialog& other);
    ~UDialog() override;

    virtual ULocale* GetLocale() const { return nullptr; }
    virtual OString GetString(int id) const;

    HWND GetDialog() const { return dialogWindow; }
    void SetDialog(HWND window) { dialogWindow = window; }
    HWND GetItem(int id) const { return GetDlgItem(dialogWindow, id); }

    void BindControl(UControl* control);
    void UnbindControl(UControl* control);
    // Marks every bound control as refreshed.
    void Refresh();

    // A matching key posts WM_COMMAND with the command and notification code 1.
    void AddAccelerator(BYTE flags, WORD key, WORD command);
    bool TranslateAcceleratorW(UINT message, WPARAM wParam, LPARAM lParam);

    ORect GetBounds() const;
    ORect GetCombinedControlBounds() const;
    void ResizeToFillTab();

protected:
    // Draws the owner-drawn items that no wrapper draws.
    virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }

    UControl* GetControl(int id) const;
    // True when the caller is to go on handling the message.
    bool DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void RouteNotification(HWND window, const NMHDR* header);
    void SwitchToPopButtonUnderCursor();

    HWND dialogWindow = nullptr;
    std::vector<UControl*> boundControls;
    std::vector<ACCEL> accelerators;
};
