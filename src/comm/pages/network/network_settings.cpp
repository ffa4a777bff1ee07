#include "comm/pages/network/network_settings.h"

#include "comm/connection_ids.h"
#include "comm/pages/network/network_ids.h"
#include "comm/pages/network/network_setup.h"
#include "comm/policy/network_policy.h"
#include "core/printer/user_info.h"
#include "frame/common_ids.h"
#include "frame/prop_sheet.h"
#include "frame/settings_file.h"

namespace {

constexpr WORD kStateTimer = 1;
constexpr WORD kStateInterval = 1000;
constexpr int kNobody = UserInfo::kAdministrator + 1;

// The local list starts at the second.
constexpr UChoice<int> kLevels[] = {{IDS_NONE, kNobody},
                                    {IDS_ACCESS_LEVEL_ADMINISTRATORS, UserInfo::kAdministrator},
                                    {IDS_ACCESS_LEVEL_POWER_USERS, UserInfo::kPowerUser},
                                    {IDS_ACCESS_LEVEL_USERS, UserInfo::kUser},
                                    {IDS_ACCESS_LEVEL_EVERYONE, UserInfo::kGuest}};

}  // namespace

void ppNetworkSettings::Init() {
    prtpage::Init();
    localLevelList.Bind(this, IDC_NETWORK_LOCAL_LEVEL);
    networkLevelList.Bind(this, IDC_NETWORK_NETWORK_LEVEL);
    isAdministrator = ui->Permits(UserRight::kSecuritySettings);
    LoadValues();
}

void ppNetworkSettings::LoadValues() {
    const NetworkPolicy& policy = Policy();
    policy.RefreshNetworkState();
    networkEnabled = appliedNetworkEnabled = policy.GetNetworkEnabled();
    shared = sharedAtLoad = policy.IsConfigurationShared();
    betweenUsers = policy.GetShareSettingsBetweenUsers();
    betweenDocuments = policy.GetShareSettingsBetweenDocuments();
    localLevel = static_cast<short>(policy.GetLocalAccessLevel());
    networkLevel = static_cast<short>(policy.GetNetworkAccessLevel());
}

void ppNetworkSettings::ShowAccessLevels() {
    networkLevel = std::max(networkLevel, localLevel);
    localLevelList.Fill(std::span(kLevels).subspan(1));
    localLevelList.SetCurSelData(localLevel);
    networkLevelList.Fill(kLevels);
    networkLevelList.SetCurSelData(networkLevel);
}

void ppNetworkSettings::Refresh(bool full) {
    if (full) {
        ShowAccessLevels();
        UpdateStatusText();
    }
    const bool tcp = Policy().GetServerTCPEnabled();
    const bool possible = tcp && !Policy().IsLanguageMonitorDisabled();
    const bool networking = possible && networkEnabled;
    WM_Enable(IDC_NETWORK_ENABLED, possible);
    BM_SetCheck(IDC_NETWORK_ENABLED, networking);
    WM_Enable(IDC_NETWORK_SHARED, networking && Policy().SetShareConfiguration());
    BM_SetCheck(IDC_NETWORK_SHARED, networking && shared);
    BM_SetCheck(IDC_NETWORK_SHARE_USERS, betweenUsers);
    BM_SetCheck(IDC_NETWORK_SHARE_DOCUMENTS, betweenDocuments);
    localLevelList.Enable(isAdministrator);
    networkLevelList.Enable(isAdministrator && shared && tcp && networkEnabled);
    DisableIfRestricted();
}

void ppNetworkSettings::UpdateStatusText() {
    const bool answered = Policy().GetConnectionType() == ClientUtility::kAnswered;
    int text = answered && networkEnabled ? IDS_NETWORK_SERVING : IDS_NETWORK_NOT_SERVING;
    if (registry.IsClient())
        text = answered ? IDS_NETWORK_CONNECTED : IDS_CONNECTION_NONE;
    WM_SetText(IDC_NETWORK_STATE, GetString(text));
}

bool ppNetworkSettings::Command(WORD id, WORD code, long) {
    if (id == IDC_NETWORK_LOCAL_LEVEL && code == CBN_SELCHANGE) {
        localLevel = static_cast<short>(localLevelList.GetCurSelData());
    } else if (id == IDC_NETWORK_NETWORK_LEVEL && code == CBN_SELCHANGE) {
        networkLevel = static_cast<short>(networkLevelList.GetCurSelData());
    } else if (code != BN_CLICKED) {
        return kNoRefresh;
    } else if (id == IDC_NETWORK_ENABLED) {
        networkEnabled = BM_GetCheck(id);
    } else if (id == IDC_NETWORK_SHARED) {
        shared = BM_GetCheck(id);
    } else if (id == IDC_NETWORK_SHARE_USERS) {
        betweenUsers = BM_GetCheck(id);
        betweenDocuments &= betweenUsers;
    } else if (id == IDC_NETWORK_SHARE_DOCUMENTS) {
        betweenDocuments = BM_GetCheck(id);
        betweenUsers |= betweenDocuments;
    } else if (id == IDC_NETWORK_SETUP) {
        OpenSetup();
    }
    return kRefresh;
}

void ppNetworkSettings::OpenSetup() {
    NetworkSetupData data;
    data.serverTcpOff = !Policy().GetServerTCPEnabled();
    const UserDataLoan loan(*ui, NetworkSetupData::kName, &data);
    prtPropSheet sheet(ui, GetString(IDS_NETWORK_SETUP_CAPTION), prtPropSheet::kNoContextHelp);
    sheet.AddPage("*:NETWORK_SETUP/CONNECTION");
    sheet.AddPage("*:NETWORK_SETUP/ADVANCED");
    sheet.Display(GetDialog());
}

void ppNetworkSettings::Apply() {
    NetworkPolicy& policy = Policy();
    if (appliedNetworkEnabled != networkEnabled) {
        if (policy.SetNetworkEnabled(networkEnabled))
            appliedNetworkEnabled = networkEnabled;
        else
            Message(IDS_ACTION_RESTRICTED, IDS_ACCESS_DENIED, MB_ICONERROR);
    }
    // A monitor that didn't answer made the box start clear, which is no choice of the user's.
    if (policy.SetShareConfiguration() && (shared != sharedAtLoad || sharingChanged)) {
        policy.SetConfigurationSharing(shared);
        sharingChanged = true;
        // The user's own copy is stale, and must not overwrite the server's.
        if (shared && !sharedAtLoad)
            ui->DisableShadowRegistry();
    }
    policy.SetShareSettingsBetweenUsers(betweenUsers);
    policy.SetShareSettingsBetweenDocuments(betweenDocuments);
    networkLevel = std::max(networkLevel, localLevel);
    policy.SetLocalAccessLevel(localLevel);
    policy.SetNetworkAccessLevel(networkLevel);
    if (networkEnabled) {
        ui->ValidateNetworkConnection(true);
        networkEnabled = appliedNetworkEnabled = policy.GetNetworkEnabled();
    }
    WM_Refresh(true);
    prtpage::Apply();
}

unsigned long ppNetworkSettings::GetCurrentCRC32() const {
    return CRC32Of(networkEnabled, shared, localLevel, networkLevel, betweenUsers, betweenDocuments);
}

bool ppNetworkSettings::SetActive() {
    SetTimer(kStateTimer, kStateInterval);
    return true;
}

bool ppNetworkSettings::KillActive() {
    KillTimer(kStateTimer);
    return true;
}

void ppNetworkSettings::Timer(WORD) {
    Policy().RefreshNetworkState();
    UpdateStatusText();
}

void ppNetworkSettings::OnUpdatePage(LPARAM groups) {
    if (!(groups & kSettingsNetwork))
        return;
    LoadValues();
    WM_Refresh(true);
}
