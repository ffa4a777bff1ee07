#include "ui/item_list.h"

#include <string_view>

void UItemList::AddStrings(const OStringArray& texts) {
    for (const OString& text : texts)
        AddString(text);
}

void UItemList::InsertStrings(int index, const OStringArray& texts) {
    for (const OString& text : texts)
        InsertString(index++, text);
}

void UItemList::GetStrings(OStringArray& texts) const {
    texts.RemoveAll();
    for (int i = 0, count = GetCount(); i < count; ++i)
        texts.Add(ReadText(i));
}

int UItemList::FindData(LPARAM data) const {
    for (int i = 0, count = GetCount(); i < count; ++i) {
        if (ReadData(i) == data)
            return i;
    }
    return -1;
}

OString UItemList::GetCurSelString() const {
    const int index = GetCurSel();
    return index >= 0 ? ReadText(index) : OString();
}

void UItemList::GetSelItems(OTypedArray<int>& indexes) const {
    indexes.RemoveAll();
    for (int i = 0, count = GetCount(); i < count; ++i) {
        if (GetSel(i))
            indexes.Add(i);
    }
}

void UItemList::SetSelItems(const OTypedArray<int>& indexes) {
    ClearSel();
    for (const int index : indexes)
        SetSel(index, true);
}

void UItemList::GetSelStrings(OStringArray& texts) const {
    OTypedArray<int> indexes;
    GetSelItems(indexes);
    texts.RemoveAll();
    for (const int index : indexes)
        texts.Add(ReadText(index));
}

void UItemList::SetSelStrings(const OStringArray& texts) {
    ClearSel();
    for (const OString& text : texts) {
        if (const int index = FindString(text); index >= 0)
            SetSel(index, true);
    }
}

int UTextList::AddStringSorted(const UStringResource& text) {
    const std::wstring_view added = Resolve(text);
    for (int i = 0, count = GetCount(); i < count; ++i) {
        if (ReadText(i).View() > added)
            return InsertString(i, text);
    }
    return AddString(text);
}

void UTextList::ReplaceString(int index, const UStringResource& text) {
    const bool selected = GetSel(index);
    DeleteString(index);
    InsertString(index, text);
    SetSel(index, selected);
}

int UTextList::ReplaceStringSorted(int index, const UStringResource& text) {
    const bool selected = GetSel(index);
    DeleteString(index);
    const int newIndex = AddStringSorted(text);
    SetSel(newIndex, selected);
    return newIndex;
}

OString UTextList::FetchText(UINT lengthMessage, UINT textMessage, int index) const {
    OString text;
    if (const int length = SendInt(lengthMessage, index); length > 0)
        Send(textMessage, index, text.GetBuffer(length));
    return text;
}
