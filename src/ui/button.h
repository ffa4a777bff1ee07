#pragma once

#include "ui/control.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class CONFIGBASE_API UButton : public UControl {
public:
    using UControl::SetStyle;

    WORD GetState() const { return static_cast<WORD>(Send(BM_GETSTATE)); }
    void SetState(WORD state) { Send(BM_SETSTATE, state); }
    void SetStyle(WORD style, bool redraw) { Send(BM_SETSTYLE, style, redraw); }
    void SetIcon(HICON icon) { Send(BM_SETIMAGE, IMAGE_ICON, icon); }
};

class CONFIGBASE_API UCheckBox : public UButton {
public:
    bool GetCheck() const { return Send(BM_GETCHECK) != BST_UNCHECKED; }
    void SetCheck(bool checked) { Send(BM_SETCHECK, checked); }
};

// Its state is BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
class CONFIGBASE_API UCheckBox_Tristate : public UCheckBox {
public:
    int GetCheck() const { return SendInt(BM_GETCHECK); }
    void SetCheck(int state);
    void EnableIndeterminate(bool enable) { SetStyle(enable ? BS_AUTO3STATE : BS_AUTOCHECKBOX, true); }
};

// A group of radio buttons, handled as one control. The group itself has no window.
class CONFIGBASE_API URadioButton : public UControl {
public:
    using UControl::Bind;
    void Bind(UDialog* owner, std::initializer_list<int> buttonIds = {});
    // Returns the button's index. A missing item still takes its place, and is never checked.
    int AddButton(int id);
    // Destroys the buttons, windows included.
    void ResetContent() { buttons.clear(); }

    int GetCount() const { return static_cast<int>(buttons.size()); }
    int GetCurSel() const;
    void SetCurSel(int index);
    void SetRadioButtonText(int id, const UStringResource& text);
    void ShowButton(int index, bool show);
    void EnableButton(int index, bool enable);

protected:
    void OnShow(bool show) override;
    void OnEnable(bool enable) override;

private:
    std::vector<std::shared_ptr<UCheckBox>> buttons;
};

template <class T>
class URadioButton_Data : public URadioButton {
public:
    void Bind(UDialog* owner, int id) { URadioButton::Bind(owner, id); }
    // Binds the group and its buttons, given as {item id, value}.
    void Bind(UDialog* owner, std::initializer_list<std::pair<int, T>> choices = {}) {
        URadioButton::Bind(owner);
        for (const auto& [id, value] : choices)
            AddButton(id, value);
    }
    int AddButton(int id, T value) {
        values.push_back(value);
        return URadioButton::AddButton(id);
    }
    void ResetContent() {
        URadioButton::ResetContent();
        values.clear();
    }

    int FindData(T value) const {
        const auto found = std::find(values.begin(), values.end(), value);
        return found != values.end() ? static_cast<int>(found - values.begin()) : -1;
    }
    // Zero when no button is checked.
    T GetCurSelData() const {
        const int index = GetCurSel();
        return index >= 0 && index < std::ssize(values) ? values[index] : T{};
    }
    // Changes nothing when no button has the value.
    void SetCurSelData(T value) {
        if (const int index = FindData(value); index >= 0)
            SetCurSel(index);
    }

private:
    std::vector<T> values;
};
