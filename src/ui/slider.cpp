#include "ui/slider.h"

void USlider::OnUpdate() {
    if (!valued || !IsBound())
        return;
    const int value = GetValue();
    const OString text = OString::FromNumber(value) + suffix;
    for (UControl* control : linked)
        control->SetText(text);
    SendMessageW(GetParent(GetHwnd()), WM_COMMAND, MAKEWPARAM(GetID(), 0), value);
}

void USlider::SetValue(int value) {
    SetPos(value / multiplier, true);
    OnUpdate();  // A new value is announced twice, and callers may rely on that.
}

void USlider::SetPos(long position, bool redraw) {
    valued = true;
    Change(TBM_SETPOS, redraw, position);
}

void USlider::SetRange(int minimum, int maximum, int step, bool redraw) {
    SetMultiplier(step);
    Send(TBM_SETRANGEMIN, FALSE, minimum / multiplier);
    SetRangeMax(maximum / multiplier, redraw);
}

void USlider::SetStep(int step) {
    SetTicFrequency(step);
    SetPageSize(step);
}

void USlider::LinkControl(const OPointerArray<UControl*>& controls) {
    linked.assign(controls.begin(), controls.end());
}

void USlider::GetTics(OTypedArray<int>& tics) const {
    constexpr int kEndTics = 2;
    tics.RemoveAll();
    const auto* positions = reinterpret_cast<const int*>(Send(TBM_GETPTICS));
    for (int i = 0, count = positions ? GetNumTics() - kEndTics : 0; i < count; ++i)
        tics.Add(positions[i]);
}

void USlider::SetSel(int start, int end, bool redraw) {
    Send(TBM_SETSELSTART, FALSE, start);
    SetSelEnd(end, redraw);
}

void USlider::Change(UINT message, WPARAM wParam, LPARAM lParam) {
    Send(message, wParam, lParam);
    OnUpdate();
}
