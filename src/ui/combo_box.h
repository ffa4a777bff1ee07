#pragma once

#include "ui/edit.h"
#include "ui/item_list.h"

#include <vector>

class CONFIGBASE_API UComboBox : public UTextList {
public:
    int GetCount() const override { return SendInt(CB_GETCOUNT); }
    int FindString(const UStringResource& text) const override;
    void ResetContent() override { Send(CB_RESETCONTENT); }
    int AddString(const UStringResource& text) override { return SendInt(CB_ADDSTRING, 0, Resolve(text)); }
    int InsertString(int index, const UStringResource& text) override;
    void DeleteString(int index) override { Send(CB_DELETESTRING, index); }

    int GetCurSel() const override { return IsBound() ? SendInt(CB_GETCURSEL) : -1; }
    void SetCurSel(int index) override { Send(CB_SETCURSEL, index); }
    bool GetSel(int index) const override { return index == GetCurSel(); }
    void SetSel(int index, bool select) override { SetCurSel(select ? index : -1); }
    int GetSelCount() const { return GetCurSel() >= 0 ? 1 : 0; }
    void SelItemRange(bool /*select*/, int /*first*/, int last) { SetCurSel(last); }

    bool IsSorted() const { return GetStyle() & CBS_SORT; }
    void SetMinVisible(int count) const { Send(CB_SETMINVISIBLE, count); }
    // Unbound in a drop-down list, which has no edit field.
    UEdit& GetEditControl() { return editField; }

protected:
    void OnBind() override;
    OString ReadText(int index) const override { return FetchText(CB_GETLBTEXTLEN, CB_GETLBTEXT, index); }
    LPARAM ReadData(int index) const override { return Send(CB_GETITEMDATA, index); }
    void WriteData(int index, LPARAM data) override { Send(CB_SETITEMDATA, index, data); }

private:
    UEdit editField;
};

template <class T>
class UComboBox_Data : public UTextListData<UComboBox, T> {};

// Print speeds, in microns a second, shown in the user's units. Each item also has a selector: the printer's own
// number for it. The combo box must not sort.
class CONFIGBASE_API UComboBox_Speed : public UComboBox_Data<long> {
public:
    void AddSpeed(long speed, long selector);
    // These make items that have a selector but no speed, such as "Use current printer setting".
    int AddString(const UStringResource& text, long selector);
    int InsertString(int index, const UStringResource& text, long selector);
    void ReplaceString(int index, const UStringResource& text, long selector);
    void DeleteData(long speed);
    void ResetContent() override;

    long GetCurSelSpeed() const { return GetCurSelData(); }
    void SetCurSelSpeed(long speed) { SetCurSelData(speed); }
    long GetCurSelSpeedSelector() const;
    // Leaves the selection alone when no item has the selector.
    void SetCurSelSpeedSelector(long selector);

private:
    bool HasSelector(int index) const { return index >= 0 && index < std::ssize(selectors); }

    std::vector<long> selectors;
};
