#include "ui/list_box.h"

int UListBox::FindString(const UStringResource& text) const {
    return IsBound() ? SendInt(LB_FINDSTRINGEXACT, -1, Resolve(text)) : -1;
}

int UListBox::InsertString(int index, const UStringResource& text) {
    return SendInt(LB_INSERTSTRING, index, Resolve(text));
}

int UListBox::GetCurSel() const {
    if (!IsMultiselect())
        return IsBound() ? SendInt(LB_GETCURSEL) : -1;
    int index = -1;
    if (GetSelCount() == 1)
        Send(LB_GETSELITEMS, 1, &index);
    return index;
}

void UListBox::SetCurSel(int index) {
    if (!IsMultiselect()) {
        Send(LB_SETCURSEL, index);
        return;
    }
    Send(LB_SETSEL, FALSE, -1);
    if (index >= 0)
        Send(LB_SETSEL, TRUE, index);
}

bool UListBox::GetSel(int index) const {
    return IsMultiselect() ? Send(LB_GETSEL, index) > 0 : index == GetCurSel();
}

void UListBox::SetSel(int index, bool select) {
    if (IsMultiselect())
        Send(LB_SETSEL, select, index);
    else
        SetCurSel(select ? index : -1);
}

int UListBox::GetSelCount() const {
    return IsMultiselect() ? SendInt(LB_GETSELCOUNT) : GetCurSel() >= 0;
}

void UListBox::SelItemRange(bool select, int first, int last) {
    if (IsMultiselect())
        Send(LB_SELITEMRANGE, select, MAKELPARAM(first, last));
    else
        SetCurSel(last);
}
