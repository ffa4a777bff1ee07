#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/simple_controls.h"

// Sets the printer's clock to the current time, or to one that the user picks.
class ppSetClock : public prtpage {
public:
    DECLARE_PAGE(ppSetClock)

private:
    enum Mode : unsigned char { kCurrentTime, kGivenTime };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool Notify(WORD id, UINT code, NMHDR* header) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/SetClock.html"; }

    bool IsTimeGiven() const { return modeChoice.GetCurSelData() == kGivenTime; }
    SYSTEMTIME ChosenTime() const;
    void SendClockJob();

    URadioButton_Data<unsigned char> modeChoice;
    UCheckBox eachJob;
    UDateTime datePicker;
    UDateTime timePicker;
    SYSTEMTIME givenTime{};
};
