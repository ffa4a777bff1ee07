#pragma once

#include "ui/button.h"
#include "ui/menu.h"

// A button that opens a pop-up menu. The chosen item reaches the dialog as WM_COMMAND.
class CONFIGBASE_API UPopButton : public UButton {
public:
    enum Direction { kBelow = 1, kToTheRight = 2 };

    ~UPopButton() override;
    static UPopButton* FromWindow(HWND window);

    // Gives the button an empty menu of its own, to be filled through GetMenu.
    void CreateMenu(int direction = kBelow);
    // The menu stays the caller's.
    void BindMenu(UMenu* borrowed, int direction = kBelow);
    UMenu* GetMenu() const { return menu; }
    bool IsActivated() const { return activated; }

    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    bool OnMouseMove(UINT flags, const OPoint& point) override;
    bool OnLButtonDown(UINT flags, const OPoint& point) override;
    bool OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    bool OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    void OnBind() override;
    void OnDestroy() override;
    void DoMenu();

private:
    void SetHot(bool isHot);
    void ForgetWindow();
    int ThemeState(UINT itemState, bool showFocus) const;
    bool DrawThemedFace(const DRAWITEMSTRUCT& item, bool showFocus) const;
    void DrawClassicFace(const DRAWITEMSTRUCT& item, bool showFocus) const;
    void DrawCaption(const DRAWITEMSTRUCT& item, COLORREF color) const;
    void DrawArrow(const DRAWITEMSTRUCT& item, COLORREF color) const;

    UMenu* menu = nullptr;
    std::shared_ptr<UMenu> ownedMenu;
    int opens = 0;
    bool hot = false;
    bool activated = false;
};
