#pragma once

#include "core/base/geometry.h"
#include "core/base/ostring_array.h"
#include "support/scripted_answers.h"

#include <functional>

// Dispatches the messages that are waiting.
void PumpMessages();
// Dispatches messages, timers included, until the condition holds. False when time runs out.
bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 10000);
OString WithoutMnemonic(const OString& label);

// Works a real dialog, sheet or wizard as a user does. Controls are named by id, and on a sheet are those of the page
// that is showing. Acting on a control that is missing, hidden or disabled fails the test.
class DialogDriver {
public:
    explicit DialogDriver(HWND dialog);
    // The modeless dialog of this thread with such a title.
    static DialogDriver Find(const OString& partOfTitle);

    HWND Window() const { return window; }
    // The page that is showing; the dialog itself when it isn't a sheet.
    HWND Page() const;
    HWND Item(int id) const;
    OString Title() const;
    // A modal sheet counts as open until its script has returned.
    bool IsOpen() const;
    void WaitUntilClosed();
    // Fails the test for every layout fault, and saves the picture as build/screens/<name>.png.
    void CheckLayout(const OString& name) const;

    bool Has(int id) const { return FindItem(id) != nullptr; }
    bool IsShown(int id) const { return IsWindowVisible(FindItem(id)); }
    // On the screen, in pixels.
    RECT Bounds(int id) const;
    bool IsEnabled(int id) const { return IsWindowEnabled(Item(id)); }
    bool HasFocus(int id) const;
    bool IsChecked(int id) const { return Send(id, BM_GETCHECK) == BST_CHECKED; }
    // Of a combo box, its selection or what is typed in it.
    OString Text(int id) const;
    int Number(int id) const { return Text(id).ToLong(); }
    int SliderPosition(int id) const { return static_cast<int>(Send(id, TBM_GETPOS)); }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Combo boxes, list boxes and list views. The text of a list view's item is that of its first column.
    OStringArray Items(int id) const;
    std::vector<LPARAM> Values(int id) const;
    OStringArray Selection(int id) const;
    LPARAM SelectedValue(int id) const;
    OStringArray Row(int id, int row) const;
    bool IsRowChecked(int id, int row) const;
    void Choose(int id, const OString& text);
    void ChooseIndex(int id, int index) { ChooseSeveral(id, {index}); }
    void ChooseValue(int id, LPARAM value);
    void ChooseSeveral(int id, const std::vector<int>& indexes);
    // Chooses the item, and double-clicks it.
    void Activate(int id, int index);
    void CheckRow(int id, int row, bool check = true);
    void ClickColumn(int id, int column);
    void RightClickRow(int id, int row);
    // Drops the row in front of another; the row count stands for the end.
    void DragRow(int id, int row, int before);

    void Click(int id);
    // Points are in the control's client area; keys are MK_SHIFT and MK_CONTROL.
    void ClickAt(int id, const POINT& point, UINT keys = 0);
    void RightClick(int id, std::optional<POINT> point = {});
    // Clicks the check box or radio button unless it is already so.
    void Check(int id, bool check = true);
    // Clicks a pop-up button and chooses a command of its menu.
    void ChooseFromMenu(int id, UINT command);
    void Slide(int id, int position);

    // Type and Paste replace the text of an edit or combo box and leave the focus there. Enter also tabs away.
    void Type(int id, const OString& text);
    void Paste(int id, const OString& text);
    void Enter(int id, const OString& text);
    void TabAway();
    // Presses and releases a key on a control, with VK_CONTROL or VK_SHIFT held if given.
    void Press(int id, UINT key, BYTE heldKey = 0);

    void Ok() { ClickFrameButton(IDOK); }
    void Cancel() { ClickFrameButton(IDCANCEL); }
    void Help() { ClickFrameButton(IDHELP); }

    // Sheets and wizards.
    OStringArray Tabs() const;
    OString CurrentTab() const;
    void SelectTab(const OString& title);
    bool CanApply() const { return IsWindowEnabled(GetDlgItem(window, kApplyButton)); }
    void Apply() { ClickFrameButton(kApplyButton); }
    void Back() { ClickFrameButton(kBackButton); }
    void Next() { ClickFrameButton(kNextButton); }
    void Finish() { ClickFrameButton(kFinishButton); }

    static constexpr int kApplyButton = 0x3021;
    static constexpr int kBackButton = 0x3023;
    static constexpr int kNextButton = 0x3024;
    static constexpr int kFinishButton = 0x3025;

private:
    HWND FindItem(int id) const;
    HWND Usable(int id) const;
    HWND FocusForTyping(int id);
    void ClickFrameButton(int id);

    HWND window;
    bool isSheet;
};
