#include "support/dialog_driver.h"
#include "support/window_tools.h"

#include <gtest/gtest.h>

namespace {

constexpr int kLongestText = 4096;

// The messages that mean the same to a combo box and a list box.
struct ListMessages {
    UINT count;
    UINT text;
    UINT data;
};

ListMessages MessagesOf(HWND list) {
    return IsOfClass(list, WC_COMBOBOXW) ? ListMessages{CB_GETCOUNT, CB_GETLBTEXT, CB_GETITEMDATA}
                                         : ListMessages{LB_GETCOUNT, LB_GETTEXT, LB_GETITEMDATA};
}

bool IsListView(HWND list) {
    return IsOfClass(list, WC_LISTVIEWW);
}

int CountOf(HWND list) {
    return static_cast<int>(SendMessageW(list, IsListView(list) ? LVM_GETITEMCOUNT : MessagesOf(list).count, 0, 0));
}

OString TextOf(HWND list, int index, int column = 0) {
    wchar_t text[kLongestText] = {};
    if (IsListView(list)) {
        ListView_GetItemText(list, index, column, text, kLongestText);
    } else {
        SendMessageW(list, MessagesOf(list).text, index, reinterpret_cast<LPARAM>(text));
    }
    return text;
}

LPARAM ValueOf(HWND list, int index) {
    if (!IsListView(list))
        return SendMessageW(list, MessagesOf(list).data, index, 0);
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

bool IsSelected(HWND list, int index) {
    if (IsListView(list))
        return ListView_GetItemState(list, index, LVIS_SELECTED);
    if (IsOfClass(list, WC_COMBOBOXW))
        return SendMessageW(list, CB_GETCURSEL, 0, 0) == index;
    return SendMessageW(list, LB_GETSEL, index, 0) > 0;
}

void TellParent(HWND control, WORD code) {
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

ORect LabelOf(HWND list, int row) {
    ORect label(LVIR_LABEL, 0, 0, 0);
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
    return label;
}

// NMLISTVIEW and NMITEMACTIVATE begin alike.
void NotifyParent(HWND list, UINT code, int row, int column = 0) {
    NMITEMACTIVATE notice{};
    notice.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), code};
    notice.iItem = row;
    notice.iSubItem = column;
    notice.ptAction = LabelOf(list, row).CenterPoint();
    SendMessageW(GetParent(list), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
    PumpMessages();
}

void SelectRows(HWND list, const std::vector<int>& rows) {
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    for (const int row : rows)
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void SelectInListBox(HWND list, const std::vector<int>& indexes) {
    const bool several = GetWindowLongW(list, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
    SendMessageW(list, several ? LB_SETSEL : LB_SETCURSEL, several ? FALSE : -1, -1);
    for (const int index : indexes)
        SendMessageW(list, several ? LB_SETSEL : LB_SETCURSEL, several ? TRUE : index, index);
    TellParent(list, LBN_SELCHANGE);
}

}  // namespace

OStringArray DialogDriver::Items(int id) const {
    const HWND list = Item(id);
    OStringArray texts;
    for (int i = 0, count = CountOf(list); i < count; ++i)
        texts.Add(TextOf(list, i));
    return texts;
}

std::vector<LPARAM> DialogDriver::Values(int id) const {
    const HWND list = Item(id);
    std::vector<LPARAM> values;
    for (int i = 0, count = CountOf(list); i < count; ++i)
        values.push_back(ValueOf(list, i));
    return values;
}

OStringArray DialogDriver::Selection(int id) const {
    const HWND list = Item(id);
    OStringArray texts;
    for (int i = 0, count = CountOf(list); i < count; ++i) {
        if (IsSelected(list, i))
            texts.Add(TextOf(list, i));
    }
    return texts;
}

LPARAM DialogDriver::SelectedValue(int id) const {
    const HWND list = Item(id);
    for (int i = 0, count = CountOf(list); i < count; ++i) {
        if (IsSelected(list, i))
            return ValueOf(list, i);
    }
    ADD_FAILURE() << "Nothing is selected in control " << id;
    return 0;
}

OStringArray DialogDriver::Row(int id, int row) const {
    const HWND list = Item(id);
    OStringArray cells;
    for (int column = 0; column < Header_GetItemCount(ListView_GetHeader(list)); ++column)
        cells.Add(TextOf(list, row, column));
    return cells;
}

bool DialogDriver::IsRowChecked(int id, int row) const {
    return ListView_GetCheckState(Item(id), row) == 1;
}

void DialogDriver::Choose(int id, const OString& text) {
    const int index = Items(id).Find(text);
    ASSERT_GE(index, 0) << "No " << text.ToUTF8() << " among " << testing::PrintToString(Items(id));
    ChooseIndex(id, index);
}

void DialogDriver::ChooseValue(int id, LPARAM value) {
    const std::vector<LPARAM> values = Values(id);
    const auto found = std::ranges::find(values, value);
    ASSERT_NE(found, values.end()) << "No value " << value << " among " << testing::PrintToString(values);
    ChooseIndex(id, static_cast<int>(found - values.begin()));
}

void DialogDriver::ChooseSeveral(int id, const std::vector<int>& indexes) {
    const HWND list = Usable(id);
    if (!list)
        return;
    for (const int index : indexes)
        ASSERT_TRUE(index >= 0 && index < CountOf(list)) << "Control " << id << " has no item " << index;
    SetFocus(list);
    if (IsListView(list)) {
        SelectRows(list, indexes);
        NotifyParent(list, NM_CLICK, indexes.empty() ? -1 : indexes.back());
    } else if (IsOfClass(list, WC_COMBOBOXW)) {
        SendMessageW(list, CB_SETCURSEL, indexes.at(0), 0);
        TellParent(list, CBN_SELENDOK);
        TellParent(list, CBN_SELCHANGE);
    } else {
        SelectInListBox(list, indexes);
    }
    PumpMessages();
}

void DialogDriver::Activate(int id, int index) {
    ChooseIndex(id, index);
    const HWND list = Item(id);
    if (IsListView(list)) {
        NotifyParent(list, NM_DBLCLK, index);
        NotifyParent(list, LVN_ITEMACTIVATE, index);
    } else {
        TellParent(list, LBN_DBLCLK);
        PumpMessages();
    }
}

void DialogDriver::CheckRow(int id, int row, bool check) {
    ListView_SetCheckState(Usable(id), row, check);
    PumpMessages();
}

void DialogDriver::ClickColumn(int id, int column) {
    NotifyParent(Usable(id), LVN_COLUMNCLICK, -1, column);
}

void DialogDriver::RightClickRow(int id, int row) {
    const HWND list = Usable(id);
    if (row >= 0 && !IsSelected(list, row))
        SelectRows(list, {row});
    NotifyParent(list, NM_RCLICK, row);
}

void DialogDriver::DragRow(int id, int row, int before) {
    ChooseIndex(id, row);
    const HWND list = Item(id);
    NotifyParent(list, LVN_BEGINDRAG, row);
    const bool atEnd = before == CountOf(list);
    const ORect target = LabelOf(list, atEnd ? before - 1 : before);
    const LPARAM point = MAKELPARAM(target.left + 1, atEnd ? target.bottom - 1 : target.top + 1);
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, point);
    SendMessageW(list, WM_LBUTTONUP, 0, point);
    PumpMessages();
}
