#include "controls/binding/dialog_page.h"

#include "core/base/measurement.h"
#include "printticket/values/driver_tools.h"
#include "ui/locale.h"
#include "ui/ui_ids.h"

namespace {

constexpr long kNoSpeedSelector = -1;

// Empties and disables the edit of a control whose value is not to be shown. True when it did.
bool Blank(UEdit& edit, const PrintPropertyControl& control, bool showWhenDisabled) {
    if (control.GetIsEnabled() || showWhenDisabled)
        return false;
    edit.SetText(OString());
    edit.Disable();
    return true;
}

}  // namespace

void PrintTicketDialogPage::DisableCommits(PrintPropertyControlGroup* group) {
    if (group)
        group->DisableCommits();
    commitsEnabled = false;
}

void PrintTicketDialogPage::EnableCommits(PrintPropertyControlGroup* group) {
    if (group)
        group->EnableCommits();
    commitsEnabled = true;
}

void PrintTicketDialogPage::SetIsEnabled(UControl& item, const PrintPropertyControl* control) {
    item.Enable(control->GetIsEnabled());
}

void PrintTicketDialogPage::InitializeDialogControl(UComboBox_Speed& combo, PrintPropertyControl_DropList* control) {
    combo.ResetContent();
    for (const PtxListItem& item : control->GetItems())
        combo.AddSpeed(item.value, kNoSpeedSelector);
    if (control->GetIsEnabled())
        SetDropBoxSelection(combo, control);
    SetIsEnabled(combo, control);
}

void PrintTicketDialogPage::InitializeDialogControl(UCheckBox& box, PrintPropertyControl_CheckBox* control) {
    box.SetCheck(control->GetIsChecked());
    SetIsEnabled(box, control);
}

void PrintTicketDialogPage::InitializeDialogControl(USlider& slider, PrintPropertyControl_Range* control) {
    // The slider reports every change to the page, which may read it back into the control at once.
    const int value = control->GetCurrentValue();
    slider.SetRange(control->GetMinimumValue(), control->GetMaximumValue());
    slider.SetTicFrequency(control->GetStepValue());
    slider.SetPageSize(control->GetStepValue());
    slider.SetPos(value);
    SetIsEnabled(slider, control);
}

void PrintTicketDialogPage::InitializeDialogControl(UEdit& edit, PrintPropertyControl_Range* control,
                                                    bool showWhenDisabled) {
    if (Blank(edit, *control, showWhenDisabled))
        return;
    edit.SetInt(control->GetCurrentValue());
    edit.AddSpin(control->GetMinimumValue(), control->GetMaximumValue());
    edit.SetSpinStep(control->GetStepValue());
    SetIsEnabled(edit, control);
}

void PrintTicketDialogPage::InitializeDialogControl(UEdit& edit, PrintPropertyControl_MeasurementBox* control,
                                                    bool showWhenDisabled) {
    if (Blank(edit, *control, showWhenDisabled))
        return;
    edit.SetText(DriverTools::XmlStringToOString(control->GetDisplayText()));
    SetIsEnabled(edit, control);
}

void PrintTicketDialogPage::InitializeDialogControl(UEdit& edit, PrintPropertyControl_DecimalRange* control) {
    const XmlString text(control->GetCurrentValue(), PrintPropertyControl_DecimalRange::kDecimals, true);
    edit.SetText(DriverTools::XmlStringToOString(text));
    SetIsEnabled(edit, control);
}

void PrintTicketDialogPage::Read(const URadioButton& buttons, PrintPropertyControl_Radio& control) {
    control.SetSelectedOption(buttons.GetCurSel());
}

void PrintTicketDialogPage::Read(const UCheckBox& box, PrintPropertyControl_CheckBox& control) {
    control.SetIsChecked(box.GetCheck());
}

void PrintTicketDialogPage::Read(const USlider& slider, PrintPropertyControl_Range& control) {
    Read(slider.GetValue(), control);
}

void PrintTicketDialogPage::Read(const UEdit& edit, PrintPropertyControl_Range& control) {
    if (edit.IsBound())
        Read(edit.GetInt(), control);
}

void PrintTicketDialogPage::Read(long long value, PrintPropertyControl_Range& control) {
    control.SetCurrentValue(MathUtility::FitRangeS(value, INT_MIN, INT_MAX));
}

void PrintTicketDialogPage::Read(const UEdit& edit, PrintPropertyControl_DecimalRange& control) {
    if (edit.IsBound())
        control.SetCurrentValue(DriverTools::OStringToXmlString(edit.GetText()).GetAsDouble(true));
}

void PrintTicketDialogPage::Read(const UEdit& edit, PrintPropertyControl_MeasurementBox& control) {
    if (edit.IsBound())
        control.SetValueFromText(DriverTools::OStringToXmlString(edit.GetText()));
}

OString PrintTicketDialogPage::CreateSpeedString(int speed, ULocale* locale) {
    if (!locale)
        return {};
    const int units = locale->GetUnits();
    const bool known = units >= kUnitsInches && units <= kUnitsCentimetres;
    const OString length = known ? Measurement(speed).Text(OString(L"0.2 ") + UnitAbbreviation(units)) : OString();
    return length + locale->GetString(IDS_PER_SECOND);
}

void PrintTicketDialogPage::AddSpeedListItem(PrintPropertyControl_DropList* list, int speed, ULocale* locale) {
    AddSpeedListItem(list, speed, speed, locale);
}

void PrintTicketDialogPage::AddSpeedListItem(PrintPropertyControl_DropList* list, int value, int speed,
                                             ULocale* locale) {
    if (list)
        list->AddListItem(value, CreateSpeedString(speed, locale));
}
