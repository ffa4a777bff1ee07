#pragma once

#include "ui/image_list.h"
#include "ui/item_list.h"

// A row's text is that of its first column. A row is added as one text, with tabs between the columns, so the list
// must not sort by itself.
class CONFIGBASE_API UListView : public UItemList {
public:
    enum SortArrow { kNoArrow, kArrowUp, kArrowDown };

    int GetCount() const override { return SendInt(LVM_GETITEMCOUNT); }
    int FindString(const UStringResource& text) const override;
    void ResetContent() override { Send(LVM_DELETEALLITEMS); }
    int AddString(const UStringResource& text) override { return UListView::InsertString(GetCount(), text); }
    int InsertString(int row, const UStringResource& text) override;
    void DeleteString(int row) override { Send(LVM_DELETEITEM, row); }
    void ReplaceString(int row, const UStringResource& text, int column = 0);
    // At most the first 255 characters.
    OString GetText(int row, int column = 0) const;
    void GetItemStrings(int row, OStringArray& cells) const;

    int GetCurSel() const override;
    void SetCurSel(int row) override;
    bool GetSel(int row) const override { return GetItemState(row, LVIS_SELECTED) == LVIS_SELECTED; }
    void SetSel(int row, bool select) override { SetItemState(row, select ? LVIS_SELECTED : 0, LVIS_SELECTED); }
    int GetSelCount() const { return SendInt(LVM_GETSELECTEDCOUNT); }
    void SelItemRange(bool select, int first, int last);

    bool GetItem(LVITEMW* item) const { return Send(LVM_GETITEMW, 0, item) != 0; }
    bool SetItem(const LVITEMW* item) { return Send(LVM_SETITEMW, 0, item) != 0; }
    int InsertItem(const LVITEMW* item) { return SendInt(LVM_INSERTITEMW, 0, item); }
    bool GetItemRect(int row, ORect& rect, int code = LVIR_BOUNDS) const;
    UINT GetItemState(int row, UINT mask) const { return SendInt(LVM_GETITEMSTATE, row, mask); }
    void SetItemState(int row, UINT state, UINT mask);
    // A row without a check box counts as checked.
    bool GetCheckState(int row) const;
    void SetCheckState(int row, bool checked);
    int GetImage(int row) const;
    bool SetImage(int row, int image);

    void RedrawItem(int row) { RedrawItems(row, row); }
    void RedrawItems(int first, int last) { Send(LVM_REDRAWITEMS, first, last); }
    int HitTest(const POINT& point, UINT* flags = nullptr) const;
    void EnsureVisible(int row) { Send(LVM_ENSUREVISIBLE, row, FALSE); }
    int GetTopIndex() const { return SendInt(LVM_GETTOPINDEX); }
    void SetTopIndex(int row);
    int GetCaretIndex() const { return SendInt(LVM_GETNEXTITEM, -1, LVNI_FOCUSED); }
    void SetCaretIndex(int row) { SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED); }
    void SortByData(PFNLVCOMPARE compare, LPARAM context) { Send(LVM_SORTITEMS, context, compare); }
    void SortByIndex(PFNLVCOMPARE compare, LPARAM context) { Send(LVM_SORTITEMSEX, context, compare); }

    // The images stay the wrapper's. Returns the list that was set before.
    HIMAGELIST SetImageList(const UImageList* images, int which);
    HIMAGELIST GetImageList(int which) const { return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, which)); }
    // The caller owns the result, which may be null.
    UImageList* CreateDragImage(int row, OPoint& origin);

    int GetColumnCount() const;
    // A negative width is estimated from the title; a negative index appends.
    int AddColumn(const UStringResource& title, int width = -1, int format = LVCFMT_LEFT, int index = -1);
    void DeleteColumn(int column) { Send(LVM_DELETECOLUMN, column); }
    void DeleteAllColumns();
    void GetColumnWidths(OTypedArray<int>& widths) const;
    void SetColumnWidths(const OTypedArray<int>& widths);
    // Shares the list's width between its columns in these proportions, leaving room for a scroll bar.
    void FitColumns(std::initializer_list<int> shares);
    void SetColumnImage(int column, int sortArrow);

    bool IsMultiselect() const { return true; }
    bool IsSorted() const { return GetStyle() & (LVS_SORTASCENDING | LVS_SORTDESCENDING); }
    int GetView() const { return GetStyle() & LVS_TYPEMASK; }
    void SetView(int view) { ModifyStyle(LVS_TYPEMASK, view & LVS_TYPEMASK); }
    void MakeFullSelect() { AddListStyle(LVS_EX_FULLROWSELECT); }
    void MakeCheckBoxes() { AddListStyle(LVS_EX_CHECKBOXES); }
    void MakeSingleSelect() { ModifyStyle(0, LVS_SINGLESEL); }
    void MakeMultiSelect() { ModifyStyle(LVS_SINGLESEL, 0); }

protected:
    OString ReadText(int row) const override { return GetText(row, 0); }
    LPARAM ReadData(int row) const override { return ReadItem(row, LVIF_PARAM).lParam; }
    void WriteData(int row, LPARAM data) override;
    LVITEMW ReadItem(int row, UINT mask) const;
    HWND GetHeader() const { return reinterpret_cast<HWND>(Send(LVM_GETHEADER)); }

private:
    void AddListStyle(DWORD style) { Send(LVM_SETEXTENDEDLISTVIEWSTYLE, style, style); }
};

template <class T>
class UListView_Data : public UItemData<UListView, T> {};
