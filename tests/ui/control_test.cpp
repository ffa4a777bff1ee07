/*
 * Tests what wrappers do with the windows they are bound to, along with the window utilities and
 * triggers. Most tests bind a wrapper to a control of the fixture's dialog, act on it as a user or
 * through the wrapper, and then look at the window, the wrapper or the commands that the dialog
 * recorded. Several turn on ownership: which wrapper may destroy a window, and what is left when
 * the window goes first.
 */
#include "core/base/exception.h"
#include "core/base/handles.h"
#include "ui/button.h"
#include "ui/controls_fixture.h"
#include "ui/edit.h"
#include "ui/simple_controls.h"
#include "ui/slider.h"
#include "ui/trigger.h"

#include <thread>

using testing::ElementsAre;

TEST_F(Controls, ADestroyedWrapperLeavesItsDialogAndTakesItsWindow) {
    auto edit = Bound<UEdit>(IDC_EDIT);
    const auto slider = Bound<USlider>(IDC_SLIDER);
    { const UEdit copy = *edit; }
    // The copy has been destroyed by now and the window is still there, so a copy does not take
    // the window with it.
    EXPECT_TRUE(user.Has(IDC_EDIT));

    URadioButton group;
    group.Bind(&dialog, {IDC_RADIO_A, IDC_RADIO_B});
    group.ResetContent();
    edit.reset();

    EXPECT_FALSE(user.Has(IDC_EDIT) || user.Has(IDC_RADIO_A));
    dialog.Refresh();
    // The edit and the radio buttons are gone, so the bounds shrink to the one control that is
    // still bound.
    EXPECT_EQ(dialog.GetCombinedControlBounds(), slider->GetBounds());
}

TEST_F(Controls, AWindowBoundAgainIsSubclassedOnceAndFollowsItsLastWrapper) {
    auto first = Bound<UEdit>(IDC_EDIT);
    first->Bind(&dialog, IDC_EDIT);
    first->FilterAllowed("1");
    const auto second = Bound<UEdit>(IDC_EDIT);
    second->FilterAllowed("2");
    // The second wrapper has taken the window over, so destroying the first must neither destroy
    // the window nor leave its filter behind. Typing "12" then gives "2", which the second filter
    // alone allows.
    first.reset();

    user.Type(IDC_EDIT, "12");
    EXPECT_EQ(user.Text(IDC_EDIT), "2");
    DestroyWindow(user.Item(IDC_EDIT));
    EXPECT_FALSE(second->IsBound());
}

TEST_F(Controls, AnExceptionInAHandlerStopsAtTheWindowProcedure) {
    struct Throwing : UEdit {
        // Returning false lets the character through to the control. The throw loses just the '!',
        // and the 'b' after it still arrives.
        bool OnChar(UINT character, UINT, UINT) override { return character == L'!' ? throw OException("no") : false; }
    };
    const auto edit = Bound<Throwing>(IDC_EDIT);
    user.Type(IDC_EDIT, "a!b");
    EXPECT_EQ(edit->GetText(), "ab");
}

TEST_F(Controls, AnAcceleratorNeedsExactlyItsModifiers) {
    const auto edit = Bound<UEdit>(IDC_EDIT);
    dialog.AddAccelerator(FVIRTKEY | FCONTROL, 'S', IDM_FIRST);
    user.Press(IDC_EDIT, 'S');
    EXPECT_THAT(dialog.ParametersOf(IDM_FIRST), ElementsAre());
    user.Press(IDC_EDIT, 'S', VK_CONTROL);
    EXPECT_THAT(dialog.ParametersOf(IDM_FIRST), ElementsAre(0));
}

TEST_F(Controls, ARadioGroupKeepsThePlaceOfAMissingButton) {
    URadioButton_Data<int> group;
    // The absent control keeps index 1, so button B is index 2 with the value 30. Closing the gap
    // would shift the values of the buttons behind it.
    group.Bind(&dialog, {{IDC_RADIO_A, 10}, {IDC_ABSENT, 20}, {IDC_RADIO_B, 30}});
    EXPECT_EQ(group.GetCurSelData(), 0);
    user.Click(IDC_RADIO_B);
    // No button has the value 99, and the selection stays where the click put it.
    group.SetCurSelData(99);
    EXPECT_EQ(group.GetCurSel(), 2);
    EXPECT_EQ(group.GetCurSelData(), 30);
    group.Disable();
    EXPECT_FALSE(user.IsEnabled(IDC_RADIO_A) || user.IsEnabled(IDC_RADIO_B));
}

TEST_F(Controls, ASliderScalesItsValueAndReportsIt) {
    const auto slider = Bound<USlider>(IDC_SLIDER);
    const auto readout = Bound<UText>(IDC_READOUT);
    slider->LinkControl(readout.get());
    slider->SetSuffix("%");
    slider->SetRange(0, 1000, 50);
    slider->SetValue(130);
    // The third argument of SetRange is the step. 130 / 50 is 2 whole steps, so 100 is reported,
    // and position 20 below reads as 20 * 50 = 1000.
    EXPECT_THAT(dialog.ParametersOf(IDC_SLIDER), ElementsAre(100, 100));
    user.Slide(IDC_SLIDER, 20);
    EXPECT_EQ(user.Text(IDC_READOUT), "1000%");

    // These limits do not fit in 16 bits, so a value that passed through a 16-bit message
    // parameter would come back changed. A multiplier of 0 leaves values unscaled.
    slider->SetRange(-70000, 70000, 0);
    slider->SetMultiplier(0);
    slider->SetValue(-66000);
    EXPECT_EQ(slider->GetValue(), -66000);
    // A trackbar keeps a selection range only with this style, so it has to be set before SetSel.
    slider->SetStyle(slider->GetStyle() | TBS_ENABLESELRANGE);
    slider->SetSel(-40000, 40000);
    EXPECT_EQ(std::pair(slider->GetSelStart(), slider->GetSelEnd()), std::pair(-40000L, 40000L));
}

TEST_F(Controls, AWindowIsCentredOnAnotherUnlessThatLeavesTheScreen) {
    const auto create = [](int x, int y, int size) {
        return UniqueWindow(
            CreateWindowW(WC_STATICW, L"", WS_POPUP, x, y, size, size, nullptr, nullptr, nullptr, nullptr));
    };
    const UniqueWindow window = create(0, 0, 100);
    const auto cornerOver = [&](const UniqueWindow& reference) {
        WindowUtility::CenterOnWindow(window.get(), reference.get());
        const RECT bounds = WindowUtility::GetBoundsIn(window.get(), HWND_DESKTOP);
        return OPoint(bounds.left, bounds.top);
    };
    const OPoint onScreen((GetSystemMetrics(SM_CXSCREEN) - 100) / 2, (GetSystemMetrics(SM_CYSCREEN) - 100) / 2);
    // The centre of the reference is (110, 120), and half of 100 less gives (60, 70). With size 50
    // the centre is (35, 45) and the corner would be (-15, -5), off the screen, so the window is
    // centred on the screen instead.
    EXPECT_EQ(cornerOver(create(10, 20, 200)), OPoint(60, 70));
    EXPECT_EQ(cornerOver(create(10, 20, 50)), onScreen);
    EXPECT_EQ(cornerOver({}), onScreen);
}

TEST_F(Controls, AnAddressFieldTakesFourNumbersOrNothing) {
    const auto address = Bound<UIPAddress>(IDC_ADDRESS);
    address->SetAddressString("192.168.1.10");
    // The first number is the highest byte: 192 is C0, 168 is A8, 1 is 01 and 10 is 0A.
    EXPECT_EQ(address->GetAddress(), 0xC0A8010Au);
    EXPECT_EQ(address->GetAddressString(), "192.168.1.10");
    address->SetAddressString("1.2.3");
    EXPECT_EQ(address->GetAddressString(), "");
}

// A wrapper destroys its window only while the window carries it: a handle that another window has come to carries
// none of its properties. A window that died with its thread is gone without taking anything else.
TEST_F(Controls, AWrapperDestroysOnlyAWindowThatStillCarriesIt) {
    auto edit = Bound<UEdit>(IDC_EDIT);
    // Without this property the window no longer counts as the wrapper's, although the handle is
    // the same.
    RemovePropW(user.Item(IDC_EDIT), L"UControl");
    edit.reset();
    EXPECT_TRUE(user.Has(IDC_EDIT));

    const auto parent = Bound<UEdit>(IDC_EDIT);
    constexpr int kChild = 77;
    const UniqueHandle bound(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HWND child = nullptr;
    std::thread owner([&] {
        // Without WS_EX_NOPARENTNOTIFY the child would send WM_PARENTNOTIFY to a parent on the
        // test's thread. That thread sleeps or joins here and answers no messages, so both threads
        // would wait for each other.
        child = CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"STATIC", L"", WS_CHILD, 0, 0, 1, 1, user.Item(IDC_EDIT),
                                reinterpret_cast<HMENU>(kChild), nullptr, nullptr);
        WaitForSingleObject(bound.get(), INFINITE);
    });
    while (!GetDlgItem(user.Item(IDC_EDIT), kChild))
        Sleep(1);
    auto inside = std::make_unique<UControl>();
    inside->BindSubControl(parent.get(), kChild);
    EXPECT_EQ(inside->GetHwnd(), child);
    // The wrapper has to be bound before this, because the thread now ends and its window dies
    // with it.
    SetEvent(bound.get());
    owner.join();
    EXPECT_FALSE(IsWindow(child));
    inside.reset();
    EXPECT_TRUE(user.Has(IDC_EDIT));
    EXPECT_TRUE(parent->IsBound());
}

TEST_F(Controls, ASharedWindowIsFoundOnlyWhileItExists) {
    WindowUtility::SetSharedWindow("Test", user.Item(IDC_EDIT));
    EXPECT_EQ(GetPropW(GetDesktopWindow(), L"Corvane:Drivers:Window:Test"), user.Item(IDC_EDIT));
    DestroyWindow(user.Item(IDC_EDIT));
    EXPECT_EQ(WindowUtility::DisplaySharedWindow("Test"), nullptr);
    // The entry is a property of the desktop window, which outlives both the shared window and the
    // test.
    WindowUtility::ClearSharedWindow("Test");
}

TEST(Trigger, ChainsMayFormACycle) {
    UTrigger a, b;
    a.Chain(b);
    b.Chain(a);
    // Setting a reaches b, which is chained back to a, so the chain has to stop by itself. Get
    // also resets the trigger, which is why the second call gives false.
    a = true;
    EXPECT_TRUE(b.Get());
    EXPECT_FALSE(b.Get());
}
