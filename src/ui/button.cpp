#include "ui/button.h"

void UCheckBox_Tristate::SetCheck(int state) {
    if (state == BST_INDETERMINATE)
        EnableIndeterminate(true);
    Send(BM_SETCHECK, state);
}

void URadioButton::Bind(UDialog* owner, std::initializer_list<int> buttonIds) {
    UControl::Bind(owner, 0);
    for (const int id : buttonIds)
        AddButton(id);
}

int URadioButton::AddButton(int id) {
    buttons.push_back(std::make_shared<UCheckBox>());
    if (GetDialog())
        buttons.back()->Bind(GetDialog(), id);
    return GetCount() - 1;
}

int URadioButton::GetCurSel() const {
    const auto checked = std::ranges::find_if(buttons, [](const auto& button) { return button->GetCheck(); });
    return checked != buttons.end() ? static_cast<int>(checked - buttons.begin()) : -1;
}

void URadioButton::SetCurSel(int index) {
    for (int i = 0; i < GetCount(); ++i)
        buttons[i]->SetCheck(i == index);
}

void URadioButton::SetRadioButtonText(int id, const UStringResource& text) {
    SetDlgItemTextW(GetDialogWindow(), id, Resolve(text));
}

void URadioButton::ShowButton(int index, bool show) {
    if (index >= 0 && index < GetCount())
        buttons[index]->Show(show);
}

void URadioButton::EnableButton(int index, bool enable) {
    if (index >= 0 && index < GetCount())
        buttons[index]->Enable(enable);
}

void URadioButton::OnShow(bool show) {
    for (const auto& button : buttons)
        button->Show(show);
}

void URadioButton::OnEnable(bool enable) {
    for (const auto& button : buttons)
        button->Enable(enable);
}
