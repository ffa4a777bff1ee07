#pragma once

#include "ui/item_list.h"

class CONFIGBASE_API UListBox : public UTextList {
public:
    int GetCount() const override { return SendInt(LB_GETCOUNT); }
    int FindString(const UStringResource& text) const override;
    void ResetContent() override { Send(LB_RESETCONTENT); }
    int AddString(const UStringResource& text) override { return SendInt(LB_ADDSTRING, 0, Resolve(text)); }
    int InsertString(int index, const UStringResource& text) override;
    void DeleteString(int index) override { Send(LB_DELETESTRING, index); }

    int GetCurSel() const override;
    void SetCurSel(int index) override;
    bool GetSel(int index) const override;
    void SetSel(int index, bool select) override;
    int GetSelCount() const;
    void SelItemRange(bool select, int first, int last);

    bool IsMultiselect() const { return GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
    bool IsSorted() const { return GetStyle() & LBS_SORT; }
    int GetTopIndex() const { return SendInt(LB_GETTOPINDEX); }
    void SetTopIndex(int index) { Send(LB_SETTOPINDEX, index); }
    int GetCaretIndex() const { return SendInt(LB_GETCARETINDEX); }
    void SetCaretIndex(int index) { Send(LB_SETCARETINDEX, index); }
    void SetTabStops(const OTypedArray<int>& stops) { Send(LB_SETTABSTOPS, stops.GetSize(), stops.GetData()); }

protected:
    OString ReadText(int index) const override { return FetchText(LB_GETTEXTLEN, LB_GETTEXT, index); }
    LPARAM ReadData(int index) const override { return Send(LB_GETITEMDATA, index); }
    void WriteData(int index, LPARAM data) override { Send(LB_SETITEMDATA, index, data); }
};

template <class T>
class UListBox_Data : public UTextListData<UListBox, T> {};
