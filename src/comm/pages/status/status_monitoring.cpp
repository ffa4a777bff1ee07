#include "comm/pages/status/status_monitoring.h"

#include "comm/pages/status/status_ids.h"
#include "comm/policy/network_policy.h"
#include "core/printer/setting_values.h"

namespace {

constexpr const char* kLentAlwaysOnTop = "Display:AlwaysOnTop";
constexpr const char* kLentHideTitleBar = "Display:HideTitlebar";
constexpr std::pair<int, const char*> kAppearanceBoxes[] = {{IDC_MONITORING_ALWAYS_ON_TOP, kLentAlwaysOnTop},
                                                            {IDC_MONITORING_HIDE_TITLE, kLentHideTitleBar}};

constexpr WORD kFollowTimer = 1;
constexpr WORD kFollowInterval = 500;

constexpr std::pair<const char*, unsigned long> kNoVerifyFlags[] = {
    {"COM", 0x100}, {"LPT", 0x200}, {"USB", 0x400}, {"TCP/IP", 0x800}, {"FIREWIRE", 0x1000}};

// Each edit takes the range that a settings file may store.
const struct {
    int id;
    const SettingValue& value;
    long (DriverSettings::*get)() const;
    void (DriverSettings::*set)(long);
} kTimes[] = {
    {IDC_MONITORING_SEND_TIMEOUT, SettingValueOf("Settings:", "Status", "Send Timeout"),
     &DriverSettings::GetSendTimeout, &DriverSettings::SetSendTimeout},
    {IDC_MONITORING_RESPONSE_TIMEOUT, SettingValueOf("Settings:", "Status", "Response Timeout"),
     &DriverSettings::GetResponseTimeout, &DriverSettings::SetResponseTimeout},
    {IDC_MONITORING_ACTIVE, SettingValueOf("Settings:", "Status", "Active Polling Interval"),
     &DriverSettings::GetActivePollingInterval, &DriverSettings::SetActivePollingInterval},
    {IDC_MONITORING_IDLE, SettingValueOf("Settings:", "Status", "Idle Polling Interval"),
     &DriverSettings::GetIdlePollingInterval, &DriverSettings::SetIdlePollingInterval},
};

}  // namespace

void StatusMonitoringPage::Init() {
    prtpage::Init();
    if (auto* lent = UserData<DriverSettings>("DriverSettings"))
        settings = lent;
    else
        ownSettings.Load(registry);
}

void StatusMonitoringPage::Apply() {
    settings->Save(registry);
    prtpage::Apply();
}

void ppStatusMonitoring_Status::Init() {
    StatusMonitoringPage::Init();
    WindowUtility::SetSharedWindow(SharedWindowName(), GetParent(GetDialog()));
    // In the order of the modes' numbers.
    modeChoice.Bind(
        this, {IDC_MONITORING_OFF, IDC_MONITORING_ON_DEMAND, IDC_MONITORING_CONTINUOUS, IDC_MONITORING_DURING_JOBS});
    visible = seenVisible = ui->StatusMonitor_IsStatusWindowVisible();
    statusWindow = StatusWindowSettings::Load(registry, *settings);
    seenShowIcon = statusWindow.showIcon;
    SetTimer(kFollowTimer, kFollowInterval);
}

void ppStatusMonitoring_Status::Destroy() {
    WindowUtility::ClearSharedWindow(SharedWindowName());
}

bool ppStatusMonitoring_Status::StoredShowIcon() const {
    return StatusWindowSettings::Load(registry, *settings).showIcon;
}

void ppStatusMonitoring_Status::Refresh(bool full) {
    if (full)
        modeChoice.SetCurSel(settings->GetStatusMonitoringMode());
    const bool monitoring = settings->MonitorStatus();
    const std::pair<int, bool> boxes[] = {{IDC_MONITORING_COMMENT, settings->AdvancedStatusComment()},
                                          {IDC_MONITORING_SHOW_ICON, statusWindow.showIcon},
                                          {IDC_MONITORING_VISIBLE, visible},
                                          {IDC_MONITORING_SHOW_ON_ERROR, statusWindow.showOnError}};
    for (const auto& [id, on] : boxes) {
        WM_Enable(id, monitoring);
        BM_SetCheck(id, monitoring && on);
    }
    WM_Enable(IDC_MONITORING_APPEARANCE, monitoring);
    DisableIfRestricted();
}

bool ppStatusMonitoring_Status::Command(WORD id, WORD code, long) {
    if (code != BN_CLICKED)
        return kNoRefresh;
    if (id == IDC_MONITORING_COMMENT)
        settings->SetAdvancedStatusComment(BM_GetCheck(id));
    else if (id == IDC_MONITORING_SHOW_ICON)
        statusWindow.showIcon = BM_GetCheck(id);
    else if (id == IDC_MONITORING_VISIBLE)
        visible = BM_GetCheck(id);
    else if (id == IDC_MONITORING_SHOW_ON_ERROR)
        statusWindow.showOnError = BM_GetCheck(id);
    else if (id == IDC_MONITORING_APPEARANCE)
        EditAppearance();
    else if (modeChoice.GetCurSel() >= 0)
        settings->SetStatusMonitoringMode(modeChoice.GetCurSel());
    return kRefresh;
}

void ppStatusMonitoring_Status::EditAppearance() {
    const UserDataLoan top(*ui, kLentAlwaysOnTop, &statusWindow.alwaysOnTop),
        title(*ui, kLentHideTitleBar, &statusWindow.hideTitleBar);
    DialogModal("*:STATUS/^STATUS_WINDOW");
}

// The user can hide the status window, or its icon, in the status program itself.
void ppStatusMonitoring_Status::Timer(WORD) {
    if (!settings->MonitorStatus())
        return;
    const bool iconNow = StoredShowIcon(), visibleNow = ui->StatusMonitor_IsStatusWindowVisible();
    if (std::exchange(seenShowIcon, iconNow) != iconNow)
        BM_SetCheck(IDC_MONITORING_SHOW_ICON, statusWindow.showIcon = iconNow);
    if (std::exchange(seenVisible, visibleNow) != visibleNow)
        BM_SetCheck(IDC_MONITORING_VISIBLE, visible = visibleNow);
    WM_SetChanged(CheckChanged());
}

bool ppStatusMonitoring_Status::CheckChanged() {
    return IsSheetPage() && (ui->StatusMonitor_IsStatusWindowVisible() != visible ||
                             StoredShowIcon() != statusWindow.showIcon || prtpage::CheckChanged());
}

unsigned long ppStatusMonitoring_Status::GetCurrentCRC32() const {
    return CRC32Of(settings->GetStatusMonitoringMode(), settings->AdvancedStatusComment(), statusWindow.showOnError,
                   statusWindow.alwaysOnTop, statusWindow.hideTitleBar);
}

void ppStatusMonitoring_Status::Apply() {
    settings->Save(registry);
    statusWindow.Save(registry);
    ui->StatusMonitor_UpdateFromSettings(registry, settings,
                                         visible ? VisabiltyOptionEnumNS::kVisible : VisabiltyOptionEnumNS::kHidden);
    seenShowIcon = statusWindow.showIcon;
    seenVisible = visible;
    prtpage::Apply();
}

void ppStatusMonitoring_JobVerification::Init() {
    StatusMonitoringPage::Init();
    supported = PortSupportsVerification();
    if (supported && settings->VerifyPageComplete())
        settings->SetVerifyJobComplete(true);
}

bool ppStatusMonitoring_JobVerification::PortSupportsVerification() const {
    const unsigned long flags = GetModel()->GetNoVerifyCompleteFlags();
    return std::ranges::none_of(kNoVerifyFlags, [&](const auto& port) {
        return (flags & port.second) && ui->GetNetworkPolicy().GetPortType().EqualsNoCase(port.first);
    });
}

void ppStatusMonitoring_JobVerification::Refresh(bool) {
    const bool monitoring = supported && settings->MonitorStatus();
    const bool pages = settings->VerifyPageComplete();
    WM_Enable(IDC_MONITORING_VERIFY_JOB, monitoring && !pages);
    BM_SetCheck(IDC_MONITORING_VERIFY_JOB, monitoring && (pages || settings->VerifyJobComplete()));
    WM_Enable(IDC_MONITORING_VERIFY_PAGE, monitoring);
    BM_SetCheck(IDC_MONITORING_VERIFY_PAGE, monitoring && pages);
    if (!supported || IsRestricted())
        WM_EnableAll(false);
}

bool ppStatusMonitoring_JobVerification::Command(WORD id, WORD code, long) {
    if (code != BN_CLICKED || (id != IDC_MONITORING_VERIFY_JOB && id != IDC_MONITORING_VERIFY_PAGE))
        return kNoRefresh;
    settings->SetVerifyPageComplete(BM_GetCheck(IDC_MONITORING_VERIFY_PAGE));
    settings->SetVerifyJobComplete(BM_GetCheck(IDC_MONITORING_VERIFY_JOB) || settings->VerifyPageComplete());
    return kRefresh;
}

unsigned long ppStatusMonitoring_JobVerification::GetCurrentCRC32() const {
    return CRC32Of(settings->VerifyJobComplete(), settings->VerifyPageComplete());
}

void ppStatusMonitoring_Communication::Init() {
    StatusMonitoringPage::Init();
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i].Bind(this, kTimes[i].id);
}

void ppStatusMonitoring_Communication::Refresh(bool full) {
    if (full) {
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i].SetInt((settings->*kTimes[i].get)());
    }
    WM_Enable({IDC_MONITORING_POLLING_GROUP, IDC_MONITORING_ACTIVE_LABEL, IDC_MONITORING_ACTIVE,
               IDC_MONITORING_ACTIVE_UNIT, IDC_MONITORING_IDLE_LABEL, IDC_MONITORING_IDLE, IDC_MONITORING_IDLE_UNIT},
              settings->MonitorStatus());
    DisableIfRestricted();
}

bool ppStatusMonitoring_Communication::Command(WORD id, WORD code, long) {
    for (size_t i = 0; i < edits.size(); ++i) {
        const auto& time = kTimes[i];
        if (id != time.id || IsRefreshing())
            continue;
        if (code == EN_UPDATE)
            (settings->*time.set)(MathUtility::FitRangeS(edits[i].GetInt(), time.value.minimum, time.value.maximum));
        else if (code == EN_KILLFOCUS)
            edits[i].ClampInt(time.value.minimum, time.value.maximum);
    }
    return kRefresh;
}

unsigned long ppStatusMonitoring_Communication::GetCurrentCRC32() const {
    return CRC32Of(settings->GetSendTimeout(), settings->GetResponseTimeout(), settings->GetActivePollingInterval(),
                   settings->GetIdlePollingInterval());
}

void ppStatusMonitoring_Display::Refresh(bool full) {
    for (const auto& [id, name] : kAppearanceBoxes) {
        if (const bool* flag = UserData<bool>(name); flag && full)
            BM_SetCheck(id, *flag);
    }
}

void ppStatusMonitoring_Display::Apply() {
    for (const auto& [id, name] : kAppearanceBoxes) {
        if (bool* flag = UserData<bool>(name))
            *flag = BM_GetCheck(id);
    }
}
