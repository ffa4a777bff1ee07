#pragma once

#include "controls/binding/control_group.h"
#include "controls/typed/measurement_box.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/edit.h"
#include "ui/slider.h"

#include <type_traits>

class ULocale;

// Moves values between the dialog items of a driver UI module's page and the property controls.
// A page disables commits while it fills its items, so that their notifications write nothing back.
class CONFIGBASE_API PrintTicketDialogPage {
public:
    // These also switch the commits of every control of the group's factory. The group may be null.
    void DisableCommits(PrintPropertyControlGroup* group);
    void EnableCommits(PrintPropertyControlGroup* group);

    // Each shows a control's choices, value and enabled state. Where there is a flag, a disabled control shows no
    // value without it.
    template <class T>
    static void InitializeDialogControl(UComboBox_Data<T>& combo, PrintPropertyControl_DropList* control,
                                        bool showWhenDisabled = false) {
        if constexpr (std::is_same_v<T, short>)
            control->UpdateIsEnabled();
        combo.ResetContent();
        for (const PtxListItem& item : control->GetItems())
            combo.AddString(item.label, static_cast<T>(item.value));
        if (control->GetIsEnabled() || showWhenDisabled)
            SetDropBoxSelection(combo, control);
        SetIsEnabled(combo, control);
    }
    template <class T>
    static void InitializeDialogControl(URadioButton_Data<T>& buttons, PrintPropertyControl_Radio* control) {
        buttons.SetCurSelData(static_cast<T>(control->GetSelectedOption()));
        SetIsEnabled(buttons, control);
    }
    // The option values are the speeds, in microns a second.
    static void InitializeDialogControl(UComboBox_Speed& combo, PrintPropertyControl_DropList* control);
    static void InitializeDialogControl(UCheckBox& box, PrintPropertyControl_CheckBox* control);
    static void InitializeDialogControl(USlider& slider, PrintPropertyControl_Range* control);
    static void InitializeDialogControl(UEdit& edit, PrintPropertyControl_Range* control,
                                        bool showWhenDisabled = false);
    static void InitializeDialogControl(UEdit& edit, PrintPropertyControl_MeasurementBox* control,
                                        bool showWhenDisabled = false);
    static void InitializeDialogControl(UEdit& edit, PrintPropertyControl_DecimalRange* control);
    // Does nothing: a page shows and reads a text itself.
    static void InitializeDialogControl(UEdit&, PrintPropertyControl_TextBox*) {}

    static void SetIsEnabled(UControl& item, const PrintPropertyControl* control);
    template <class T>
    static void SetDropBoxSelection(UComboBox_Data<T>& combo, const PrintPropertyControl_DropList* control) {
        combo.SetCurSelData(static_cast<T>(control->GetSelectedOption()));
    }

    // Reads a dialog item into its control, for each pair that Read takes. Does nothing while commits are disabled.
    template <class Item, class Control>
    void SetFromDialog(Item&& item, Control* control) const {
        if (!commitsEnabled)
            return;
        Read(item, *control);
        control->UpdateControl();
    }
    template <class Item, class Control>
    void CommitFromDialog(Item&& item, Control* control) const {
        if (!commitsEnabled)
            return;
        SetFromDialog(item, control);
        static_cast<PrintPropertyControl*>(control)->Commit();
    }

    // A speed in microns a second, in the locale's units; empty without a locale.
    static OString CreateSpeedString(int speed, ULocale* locale);
    static void AddSpeedListItem(PrintPropertyControl_DropList* list, int speed, ULocale* locale);
    static void AddSpeedListItem(PrintPropertyControl_DropList* list, int value, int speed, ULocale* locale);

private:
    template <class T>
    static void Read(const UComboBox_Data<T>& combo, PrintPropertyControl_DropList& control) {
        control.SetSelectedOption(combo.GetCurSelData());
    }
    template <class T>
    static void Read(const URadioButton_Data<T>& buttons, PrintPropertyControl_Radio& control) {
        control.SetSelectedOption(buttons.GetCurSelData());
    }
    // Buttons without values stand for their index.
    static void Read(const URadioButton& buttons, PrintPropertyControl_Radio& control);
    static void Read(const UCheckBox& box, PrintPropertyControl_CheckBox& control);
    static void Read(const USlider& slider, PrintPropertyControl_Range& control);
    static void Read(const UEdit& edit, PrintPropertyControl_Range& control);
    static void Read(long long value, PrintPropertyControl_Range& control);
    static void Read(const UEdit& edit, PrintPropertyControl_DecimalRange& control);
    static void Read(const UEdit& edit, PrintPropertyControl_MeasurementBox& control);

    bool commitsEnabled = true;
};
