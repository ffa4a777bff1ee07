#pragma once

#include "core/base/containers.h"
#include "core/base/ostring_array.h"
#include "ui/control.h"

#include <initializer_list>
#include <span>
#include <type_traits>

// What combo boxes, list boxes and list views share: items with a text and a value, and a selection seen as a set.
class CONFIGBASE_API UItemList : public UControl {
public:
    // A page's Refresh fills the items when RefreshContent is true and selects when RefreshSelection is. Both are true
    // after binding, and false again once the page has refreshed.
    void MarkInvalid() override { contentInvalid = selectionInvalid = true; }
    void MarkRefreshed() override { contentInvalid = selectionInvalid = false; }
    void InvalidateContent() { contentInvalid = true; }
    void InvalidateSelection() { selectionInvalid = true; }
    bool RefreshContent() const { return contentInvalid; }
    bool RefreshSelection() const { return selectionInvalid; }

    virtual int GetCount() const = 0;
    // The first item with this whole text, in any case; -1 when there is none.
    virtual int FindString(const UStringResource& text) const = 0;
    virtual void ResetContent() = 0;
    virtual int AddString(const UStringResource& text) = 0;
    virtual int InsertString(int index, const UStringResource& text) = 0;
    virtual void DeleteString(int index) = 0;
    // -1 unless exactly one item is selected.
    virtual int GetCurSel() const = 0;
    // A negative index leaves nothing selected.
    virtual void SetCurSel(int index) = 0;
    virtual bool GetSel(int index) const = 0;
    virtual void SetSel(int index, bool select) = 0;

    void AddStrings(const OStringArray& texts);
    void InsertStrings(int index, const OStringArray& texts);
    void GetStrings(OStringArray& texts) const;

    LPARAM GetItemData(int index) const { return ReadData(index); }
    void SetItemData(int index, LPARAM data) { WriteData(index, data); }
    int FindData(LPARAM data) const;

    void ClearSel() { SetCurSel(-1); }
    OString GetCurSelString() const;
    void SetCurSelString(const UStringResource& text) { SetCurSel(FindString(text)); }
    void GetSelItems(OTypedArray<int>& indexes) const;
    void SetSelItems(const OTypedArray<int>& indexes);
    void GetSelStrings(OStringArray& texts) const;
    void SetSelStrings(const OStringArray& texts);

protected:
    virtual OString ReadText(int index) const = 0;
    virtual LPARAM ReadData(int index) const = 0;
    virtual void WriteData(int index, LPARAM data) = 0;

private:
    bool contentInvalid = false;
    bool selectionInvalid = false;
};

// A list whose items are one text each, so that they can be kept in order and replaced whole.
class CONFIGBASE_API UTextList : public UItemList {
public:
    using UControl::GetText;
    OString GetText(int index) const { return ReadText(index); }

    // Goes before the first item that is greater, comparing code units.
    int AddStringSorted(const UStringResource& text);
    // With a single selection, replacing any item but the selected one clears the selection.
    void ReplaceString(int index, const UStringResource& text);
    int ReplaceStringSorted(int index, const UStringResource& text);

protected:
    OString FetchText(UINT lengthMessage, UINT textMessage, int index) const;
};

// One row of a table that fills a list.
template <class T>
struct UChoice {
    int textId;
    T value;
};

// Adds a value of type T (an integer, an enumeration or a pointer) to each item of a list.
template <class List, class T>
class UItemData : public List {
public:
    using List::AddString;
    using List::InsertString;

    int AddString(const UStringResource& text, T value) { return WithData(List::AddString(text), value); }
    int InsertString(int index, const UStringResource& text, T value) {
        return WithData(List::InsertString(index, text), value);
    }
    void DeleteData(T value) {
        if (const int index = FindData(value); index >= 0)
            this->DeleteString(index);
    }

    // Replaces the items by the rows of a table.
    void Fill(std::span<const UChoice<T>> choices) {
        this->ResetContent();
        for (const UChoice<T>& choice : choices)
            AddString(choice.textId, choice.value);
    }
    void Fill(std::initializer_list<UChoice<T>> choices) { Fill(std::span(choices.begin(), choices.size())); }

    T GetItemData(int index) const { return FromData(this->ReadData(index)); }
    void SetItemData(int index, T value) { this->WriteData(index, ToData(value)); }
    int FindData(T value) const { return List::FindData(ToData(value)); }

    // Zero without a selection.
    T GetCurSelData() const {
        const int index = this->GetCurSel();
        return index >= 0 ? GetItemData(index) : T{};
    }
    // Clears the selection when no item has the value.
    void SetCurSelData(T value) { this->SetCurSel(FindData(value)); }

    void GetSelItemsData(OTypedArray<T>& values) const {
        OTypedArray<int> indexes;
        this->GetSelItems(indexes);
        values.RemoveAll();
        for (const int index : indexes)
            values.Add(GetItemData(index));
    }
    void SetSelItemsData(const OTypedArray<T>& values) {
        this->ClearSel();
        for (const T value : values) {
            if (const int index = FindData(value); index >= 0)
                this->SetSel(index, true);
        }
    }

protected:
    int WithData(int index, T value) {
        if (index >= 0)
            SetItemData(index, value);
        return index;
    }

private:
    static LPARAM ToData(T value) {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<LPARAM>(value);
        else
            return static_cast<LPARAM>(value);
    }
    static T FromData(LPARAM data) {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<T>(data);
        else
            return static_cast<T>(data);
    }
};

template <class List, class T>
class UTextListData : public UItemData<List, T> {
public:
    using List::AddStringSorted;
    using List::ReplaceString;
    using List::ReplaceStringSorted;

    int AddStringSorted(const UStringResource& text, T value) {
        return this->WithData(List::AddStringSorted(text), value);
    }
    void ReplaceString(int index, const UStringResource& text, T value) {
        List::ReplaceString(index, text);
        this->SetItemData(index, value);
    }
    int ReplaceStringSorted(int index, const UStringResource& text, T value) {
        return this->WithData(List::ReplaceStringSorted(index, text), value);
    }
};
