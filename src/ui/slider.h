#pragma once

#include "core/base/containers.h"
#include "ui/control.h"

#include <algorithm>
#include <vector>

// A trackbar whose value is its position times a multiplier. Once it has a value, every change shows that value in the
// linked controls and sends it to the dialog as WM_COMMAND, with the slider's id and the value in lParam.
class CONFIGBASE_API USlider : public UControl {
public:
    void OnUpdate() override;

    int GetValue() const { return GetPos() * multiplier; }
    void SetValue(int value);
    void SetRange(int minimum, int maximum, int step = 1, bool redraw = true);
    void SetStep(int step);
    void SetTicFrequency(int step) { Change(TBM_SETTICFREQ, step / multiplier, 0); }
    void SetPageSize(long size) { Change(TBM_SETPAGESIZE, 0, size / multiplier); }
    int GetMultiplier() const { return multiplier; }
    void SetMultiplier(int factor) { multiplier = std::max(factor, 1); }

    void SetSuffix(const OString& text) { suffix = text; }
    void LinkControl(UControl* control) { linked.push_back(control); }
    void LinkControl(const OPointerArray<UControl*>& controls);

    // The rest work in positions, not values.
    long GetPos() const { return SendInt(TBM_GETPOS); }
    void SetPos(long position, bool redraw = true);
    long GetRangeMin() const { return SendInt(TBM_GETRANGEMIN); }
    long GetRangeMax() const { return SendInt(TBM_GETRANGEMAX); }
    void SetRangeMin(long position, bool redraw = true) { Change(TBM_SETRANGEMIN, redraw, position); }
    void SetRangeMax(long position, bool redraw = true) { Change(TBM_SETRANGEMAX, redraw, position); }
    long GetPageSize() const { return SendInt(TBM_GETPAGESIZE); }
    long GetLineSize() const { return SendInt(TBM_GETLINESIZE); }
    void SetLineSize(long size) { Change(TBM_SETLINESIZE, 0, size); }

    long GetTic(int index) const { return SendInt(TBM_GETTIC, index); }
    bool SetTic(long position) { return Send(TBM_SETTIC, 0, position) != 0; }
    void ClearTics(bool redraw = true) { Send(TBM_CLEARTICS, redraw); }
    long GetTicPos(int index) const { return SendInt(TBM_GETTICPOS, index); }
    int GetNumTics() const { return SendInt(TBM_GETNUMTICS); }
    // Those between the two ends.
    void GetTics(OTypedArray<int>& tics) const;

    long GetSelStart() const { return SendInt(TBM_GETSELSTART); }
    long GetSelEnd() const { return SendInt(TBM_GETSELEND); }
    void SetSel(int start, int end, bool redraw = true);
    void SetSelStart(long position, bool redraw = true) { Change(TBM_SETSELSTART, redraw, position); }
    void SetSelEnd(long position, bool redraw = true) { Change(TBM_SETSELEND, redraw, position); }
    void ClearSel(bool redraw = true) { Change(TBM_CLEARSEL, redraw, 0); }

    void GetThumbRect(ORect& rect) const { Send(TBM_GETTHUMBRECT, 0, static_cast<RECT*>(&rect)); }
    void GetChannelRect(ORect& rect) const { Send(TBM_GETCHANNELRECT, 0, static_cast<RECT*>(&rect)); }
    int GetThumbLength() const { return SendInt(TBM_GETTHUMBLENGTH); }
    void SetThumbLength(int length) { Change(TBM_SETTHUMBLENGTH, length, 0); }

private:
    void Change(UINT message, WPARAM wParam, LPARAM lParam);

    bool valued = false;
    int multiplier = 1;
    OString suffix;
    std::vector<UControl*> linked;
};
