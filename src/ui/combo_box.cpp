#include "ui/combo_box.h"

#include "ui/locale.h"
#include "ui/ui_ids.h"

#include <algorithm>

namespace {

constexpr int kEditFieldId = 1001;

}  // namespace

int UComboBox::FindString(const UStringResource& text) const {
    return IsBound() ? SendInt(CB_FINDSTRINGEXACT, -1, Resolve(text)) : -1;
}

int UComboBox::InsertString(int index, const UStringResource& text) {
    return SendInt(CB_INSERTSTRING, index, Resolve(text));
}

void UComboBox::OnBind() {
    editField.BindSubControl(this, kEditFieldId);
}

void UComboBox_Speed::AddSpeed(long speed, long selector) {
    const OString format = OString(L"0.2 ") + UnitAbbreviation(UnitsOf(GetDialog()));
    UComboBox_Data::AddString(Measurement(speed).Text(format) + GetString(IDS_PER_SECOND), speed);
    selectors.push_back(selector);
}

int UComboBox_Speed::AddString(const UStringResource& text, long selector) {
    selectors.push_back(selector);
    return UComboBox_Data::AddString(text, 0);
}

int UComboBox_Speed::InsertString(int index, const UStringResource& text, long selector) {
    const int inserted = UComboBox_Data::InsertString(index, text, 0);
    if (inserted >= 0)
        selectors.insert(HasSelector(inserted) ? selectors.begin() + inserted : selectors.end(), selector);
    return inserted;
}

void UComboBox_Speed::ReplaceString(int index, const UStringResource& text, long selector) {
    if (!HasSelector(index))
        return;
    selectors[index] = selector;
    UComboBox_Data::ReplaceString(index, text, 0);
}

void UComboBox_Speed::DeleteData(long speed) {
    const int index = FindData(speed);
    if (!HasSelector(index))
        return;
    DeleteString(index);
    selectors.erase(selectors.begin() + index);
}

void UComboBox_Speed::ResetContent() {
    UComboBox::ResetContent();
    selectors.clear();
}

long UComboBox_Speed::GetCurSelSpeedSelector() const {
    const int index = GetCurSel();
    return HasSelector(index) ? selectors[index] : 0;
}

void UComboBox_Speed::SetCurSelSpeedSelector(long selector) {
    if (const auto found = std::ranges::find(selectors, selector); found != selectors.end())
        SetCurSel(static_cast<int>(found - selectors.begin()));
}
