/*
 * Checks how a dialog page moves values between property controls and real Windows controls. The
 * fixture makes an unshown parent window and adds child windows to it; each test binds a wrapper
 * to a child, fills it with InitializeDialogControl, changes it as a user would, and reads it
 * back. SetFromDialog stores the value in the property control, while CommitFromDialog also
 * commits it.
 */
#include "controls/binding/dialog_page.h"
#include "controls/control_fixture.h"
#include "ui/dialog.h"

namespace {

// Counts what the page makes a control do.
template <class Base>
struct Counted : Base {
    // Both overrides count and do not call Base, so a commit in these tests stores nothing.
    void UpdateControl() override { ++updates; }
    void Commit_Derived(PrintPropertyControl::CommitType) override { ++commits; }

    int updates = 0;
    int commits = 0;
};

class DialogPage : public testing::Test {
protected:
    DialogPage() {
        // Has to come before the slider test creates its trackbar, whose window class belongs to
        // the common controls library.
        InitCommonControls();
        dialog.SetDialog(CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr));
    }
    // Destroying the parent also destroys the child windows that the tests added.
    ~DialogPage() override { DestroyWindow(dialog.GetDialog()); }

    int AddItem(const wchar_t* windowClass, DWORD style) {
        // For a child window the menu parameter carries the control's id, hence the cast. Ids
        // count up from 101, so that each item in a test can be bound separately.
        CreateWindowW(windowClass, L"", WS_CHILD | style, 0, 0, 200, 100, dialog.GetDialog(),
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(++lastId)), nullptr, nullptr);
        return lastId;
    }

    UDialog dialog;
    PrintTicketDialogPage page;
    int lastId = 100;
};

TEST_F(DialogPage, AComboShowsTheOptionsAndCommitsTheUsersChoiceUnlessThePageIsFilling) {
    UComboBox_Data<short> combo;
    combo.Bind(&dialog, AddItem(WC_COMBOBOXW, CBS_DROPDOWNLIST));
    Counted<PrintPropertyControl_DropList> list;
    list.AddListItem(-5, "Back");
    list.AddListItem(5, "Forward");
    list.SetSelectedOption(5);

    page.InitializeDialogControl(combo, &list);
    EXPECT_EQ(combo.GetCurSelString(), "Forward");
    // Selects "Back", whose value is -5, in the window alone; the list still holds 5.
    combo.SetCurSel(0);
    page.DisableCommits(nullptr);
    page.CommitFromDialog(combo, &list);
    // While commits are disabled the choice is not even copied into the list: it stays 5, with no
    // update and no commit.
    EXPECT_EQ(std::tuple(list.GetSelectedOption(), list.updates, list.commits), std::tuple(5, 0, 0));
    page.EnableCommits(nullptr);
    page.CommitFromDialog(combo, &list);
    EXPECT_EQ(std::tuple(list.GetSelectedOption(), list.updates, list.commits), std::tuple(-5, 1, 1));

    list.SetIsEnabled(false);
    page.InitializeDialogControl(combo, &list);
    // A disabled control still fills the combo with both options but shows none as selected. The
    // third argument below asks for the selection all the same.
    EXPECT_EQ(std::tuple(combo.GetCount(), combo.GetCurSel(), combo.IsEnabled()), std::tuple(2, -1, false));
    page.InitializeDialogControl(combo, &list, true);
    EXPECT_EQ(combo.GetCurSelString(), "Back");
}

TEST_F(DialogPage, SpeedsAreLabelledInTheLocalesUnitsAndReadBackAsSpeeds) {
    const SamplePrinter printer;
    BareUi ui(printer);
    ui.GetLocale().SelectUnits(kUnitsMillimetres);
    PrintPropertyControl_DropList list;
    // Speeds are held in thousandths of a millimetre, so 101600 is labelled 101.60 mm.
    page.AddSpeedListItem(&list, 101600, &ui.GetLocale());
    page.AddSpeedListItem(&list, 152400, &ui.GetLocale());
    EXPECT_TRUE(list.GetAt(0).label.StartsWith("101.60 mm/"));

    UComboBox_Speed combo;
    combo.Bind(&dialog, AddItem(WC_COMBOBOXW, CBS_DROPDOWNLIST));
    page.InitializeDialogControl(combo, &list);
    combo.SetCurSel(1);
    page.SetFromDialog(combo, &list);
    // The value comes from the data of the chosen item and not from its label, so rounding in the
    // label cannot change it.
    EXPECT_EQ(list.GetSelectedOption(), 152400);
}

TEST_F(DialogPage, ButtonsShowAndSetTheirControls) {
    URadioButton_Data<unsigned char> buttons;
    // Each pair joins a button's id with its value. The braces make the AddItem calls run from
    // left to right.
    buttons.Bind(&dialog, {{AddItem(WC_BUTTONW, BS_RADIOBUTTON), 10}, {AddItem(WC_BUTTONW, BS_RADIOBUTTON), 200}});
    PrintPropertyControl_Radio radio;
    radio.SetSelectedOption(200);
    page.InitializeDialogControl(buttons, &radio);
    // GetCurSel counts buttons, so the value 200 is found at position 1, and position 0 gives 10
    // on the way back.
    EXPECT_EQ(buttons.GetCurSel(), 1);
    buttons.SetCurSel(0);
    page.SetFromDialog(buttons, &radio);
    EXPECT_EQ(radio.GetSelectedOption(), 10);

    UCheckBox box;
    box.Bind(&dialog, AddItem(WC_BUTTONW, BS_CHECKBOX));
    PrintPropertyControl_CheckBox flag;
    flag.SetIsChecked(true);
    page.InitializeDialogControl(box, &flag);
    EXPECT_TRUE(box.GetCheck());
    box.SetCheck(false);
    page.SetFromDialog(box, &flag);
    EXPECT_FALSE(flag.GetIsChecked());
}

TEST_F(DialogPage, NumbersAreShownAndComeBackWithinTheirBounds) {
    PrintPropertyControl_Range range;
    range.SetMinimumValue(1);
    range.SetMaximumValue(30);
    range.SetCurrentValue(12);
    USlider slider;
    slider.Bind(&dialog, AddItem(TRACKBAR_CLASSW, 0));
    page.InitializeDialogControl(slider, &range);
    EXPECT_EQ(std::tuple(slider.GetRangeMin(), slider.GetPos(), slider.GetRangeMax()), std::tuple(1, 12, 30));
    // The low 32 bits of this number are all zero. Cut to an int before the bounds were applied it
    // would end at the minimum, 1, and not at 30.
    page.SetFromDialog(1LL << 40, &range);
    EXPECT_EQ(range.GetCurrentValue(), 30);

    UEdit whole;
    whole.Bind(&dialog, AddItem(WC_EDITW, 0));
    page.InitializeDialogControl(whole, &range);
    EXPECT_EQ(whole.GetText(), "30");
    // Below the minimum of 1, so the range takes 1.
    whole.SetText(OString("0"));
    page.SetFromDialog(whole, &range);
    EXPECT_EQ(range.GetCurrentValue(), 1);

    UEdit decimal;
    decimal.Bind(&dialog, AddItem(WC_EDITW, 0));
    PrintPropertyControl_DecimalRange balance;
    balance.SetCurrentValue(12.345);
    page.InitializeDialogControl(decimal, &balance);
    EXPECT_EQ(decimal.GetText(), "12.35");
    page.SetFromDialog(decimal, &balance);
    // The text shows two decimals, so reading it back replaces 12.345 with the 12.35 that was
    // shown.
    EXPECT_EQ(balance.GetCurrentValue(), 12.35);
}

TEST_F(DialogPage, ALengthTypedWithItsUnitIsCommittedToThePrinter) {
    const SamplePrinter printer;
    BareUi ui(printer);
    auto& offset = ui.Get<PrintPropertyControl_MeasurementBox>("HorizontalOffset");
    UEdit edit;
    edit.Bind(&dialog, AddItem(WC_EDITW, 0));
    page.InitializeDialogControl(edit, &offset);
    EXPECT_TRUE(edit.GetText().StartsWith("0.00 "));
    // The unit typed with the number counts: half an inch is 0.5 times 25400, which gives the
    // 12700 thousandths of a millimetre expected in the registry.
    edit.SetText(OString("0.5in"));
    page.CommitFromDialog(edit, &offset);
    EXPECT_EQ(printer.Registry().GetLong("Settings:Horizontal Offset", 0), 12700);
}

}  // namespace
