#include "comm/pages/clock/set_clock.h"

#include "comm/pages/clock/clock_ids.h"
#include "comm/policy/network_policy.h"
#include "core/base/time_utility.h"
#include "core/printer/prtstream.h"
#include "frame/action_ids.h"

namespace {

constexpr const char* kSetEachJob = "UserSettings:Clock/Set Each Job";

}  // namespace

void ppSetClock::Init() {
    prtpage::Init();
    modeChoice.Bind(this, {{IDC_CLOCK_CURRENT, kCurrentTime}, {IDC_CLOCK_GIVEN, kGivenTime}});
    eachJob.Bind(this, IDC_CLOCK_EACH_JOB);
    datePicker.Bind(this, IDC_CLOCK_DATE);
    timePicker.Bind(this, IDC_CLOCK_TIME);
    modeChoice.SetCurSelData(kCurrentTime);
    eachJob.SetCheck(registry.GetBool(kSetEachJob, false));
    GetLocalTime(&givenTime);
}

SYSTEMTIME ppSetClock::ChosenTime() const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return IsTimeGiven() ? givenTime : now;
}

void ppSetClock::Refresh(bool) {
    eachJob.Enable(!IsTimeGiven());
    for (UDateTime* picker : {&datePicker, &timePicker}) {
        picker->Enable(IsTimeGiven());
        picker->SetTime(ChosenTime());
    }
}

bool ppSetClock::Command(WORD id, WORD code, long) {
    return code == BN_CLICKED && (id == IDC_CLOCK_CURRENT || id == IDC_CLOCK_GIVEN) ? kRefresh : kNoRefresh;
}

bool ppSetClock::Notify(WORD, UINT code, NMHDR*) {
    if (code == DTN_DATETIMECHANGE && !IsRefreshing()) {
        SYSTEMTIME time{};
        datePicker.GetTime(givenTime);
        timePicker.GetTime(time);
        givenTime.wHour = time.wHour;
        givenTime.wMinute = time.wMinute;
        givenTime.wSecond = time.wSecond;
    }
    return kNoRefresh;
}

void ppSetClock::Apply() {
    if (IsRestricted())
        return;
    registry.SetBool(kSetEachJob, !IsTimeGiven() && eachJob.GetCheck());
    SendClockJob();
}

void ppSetClock::SendClockJob() {
    ui->SendJob(GetString(IDS_ACTION_SET_PRINTER_CLOCK), [&](prtstream& stream) {
        if (!ui->GetNetworkPolicy().IsPortBidirectional()) {
            stream << GetModel()->GetSetClockCommand(ChosenTime());
            return;
        }
        // The monitor knows what "now" is when the job reaches the head of the queue.
        const OString time = IsTimeGiven() ? TimeUtility::GetPortableSystemTimeText(givenTime) : OString("now");
        stream.XPML_xpml(true);
        stream << "<clock action=\"set\" time=\"" << time << "\"/>";
        stream.XPML_xpml(false);
    });
}
