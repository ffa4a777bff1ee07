#include "comm/pages/network/network_setup.h"

#include "comm/connection_method.h"
#include "comm/pages/network/network_ids.h"
#include "comm/policy/network_policy.h"
#include "core/base/event_log.h"
#include "core/base/network_utility.h"
#include "core/base/process_utility.h"
#include "core/printer/printer_info.h"
#include "core/printer/setting_values.h"
#include "frame/common_ids.h"
#include "frame/module/component_versions.h"

namespace {

// Each edit takes the range that a settings file may store.
const struct {
    int id;
    int labelId;
    const SettingValue& value;
    unsigned long NetworkSetupData::*field;
} kNumbers[] = {
    {IDC_NETWORK_SETUP_PORT, IDC_NETWORK_SETUP_PORT_LABEL, SettingValueOf("NETWORK:", "", "XPML Server Port"),
     &NetworkSetupData::tcpPort},
    {IDC_NETWORK_SETUP_TIMEOUT, IDC_NETWORK_SETUP_TIMEOUT_LABEL, SettingValueOf("NETWORK:", "", "Connection Timeout"),
     &NetworkSetupData::tcpTimeout},
    {IDC_NETWORK_SETUP_RETRIES, IDC_NETWORK_SETUP_RETRIES_LABEL, SettingValueOf("NETWORK:", "", "Connection Retries"),
     &NetworkSetupData::tcpRetries},
};

constexpr const char* kServerRequests = "<state name='Monitor Version' action='get' />;"
                                        "<state name='New Monitor Version' action='get' />;"
                                        "<state name='OS' action='get' />&#0;";
enum ServerAnswer { kVersion, kNewVersion, kSystem, kServerAnswers };

}  // namespace

void NetworkSetupPage::Init() {
    prtpage::Init();
    ownData.serverTcpOff = !Policy().GetServerTCPEnabled();
    if (auto* lent = UserData<NetworkSetupData>(NetworkSetupData::kName))
        data = lent;
}

void ppNetworkSetup_Connection::Init() {
    NetworkSetupPage::Init();
    data->tcpPort = appliedPort = Policy().GetTCPPort();
    data->tcpTimeout = Policy().GetTCPTimeout();
    data->tcpRetries = Policy().GetTCPRetries();
    report.Bind(this, IDC_NETWORK_SETUP_REPORT);
    for (size_t i = 0; i < edits.size(); ++i)
        edits[i].BindSpin(this, kNumbers[i].id, kNumbers[i].value.minimum, kNumbers[i].value.maximum);
}

void ppNetworkSetup_Connection::Refresh(bool full) {
    if (!full)
        return;
    const bool usable = !data->serverTcpOff && !Policy().IsLanguageMonitorDisabled();
    for (size_t i = 0; i < edits.size(); ++i) {
        WM_Enable({kNumbers[i].id, kNumbers[i].labelId}, usable);
        if (usable)
            edits[i].SetInt(data->*kNumbers[i].field);
        else
            edits[i].SetText("");
    }
    BuildStatusText();
}

bool ppNetworkSetup_Connection::Command(WORD id, WORD code, long) {
    for (size_t i = 0; i < edits.size(); ++i) {
        if (id != kNumbers[i].id || IsRefreshing())
            continue;
        if (code == EN_UPDATE)
            data->*kNumbers[i].field = edits[i].GetInt();
        else if (code == EN_KILLFOCUS)
            edits[i].ClampInt();
    }
    return kRefresh;
}

void ppNetworkSetup_Connection::BuildStatusText() {
    const OStringArray answers = Policy().XPML_Ask(kServerRequests);
    const int result = Policy().GetConnectionType();
    report.Clear();
    report.Add(IDS_CONNECTION_ROLE, GetString(registry.IsClient() ? IDS_ROLE_CLIENT : IDS_ROLE_SERVER));
    report.Add(IDS_CONNECTION_ANSWERED, GetString(result ? IDS_YES : IDS_NO));
    report.Add(IDS_CONNECTION_METHOD, GetString(ConnectionMethodId(result)));
    if (result == ClientUtility::kAnswered)
        report.Add(IDS_CONNECTION_TCP_PORT, OString::FromNumber(data->tcpPort));
    if (result)
        DescribeServer(answers.GetSize() >= kServerAnswers ? answers : OStringArray{"", "", ""});
    report.Display();
}

void ppNetworkSetup_Connection::DescribeServer(const OStringArray& answers) {
    const PrinterInfo printer(ui->GetPrinterName());
    report.Add(IDS_CONNECTION_SERVER_NAME, printer.GetServerName());
    if (const OString address = NetworkUtility::HostNameToIP(printer.GetServerName()); !address.IsEmpty())
        report.Add(IDS_CONNECTION_SERVER_ADDRESS, address);
    if (printer.IsShared())
        report.Add(IDS_CONNECTION_SHARE_NAME, printer.GetShareName());
    report.Add(IDS_CONNECTION_SERVER_SYSTEM, answers[kSystem]);
    report.Add(IDS_CONNECTION_MONITOR_VERSION, answers[answers[kNewVersion].IsEmpty() ? kVersion : kNewVersion]);
    const OString sockets = GetComponentVersion("Winsock");
    report.Add(IDS_CONNECTION_SOCKETS, sockets.IsEmpty() ? GetString(IDS_NOT_INSTALLED) : sockets);
}

void ppNetworkSetup_Connection::OpenFirewall() {
    if (!ProcessUtility::IsProcessElevated() ||
        NetworkUtility::OpenFirewall("Corvane Driver Networking XPML", data->tcpPort))
        return;
    if (const auto log = ui->GetPrtUILog())
        log->LogWarningEvent(OString("ppNetworkSetup_Connection::Apply: Could not open port ")
                             << data->tcpPort << " in Windows firewall");
}

void ppNetworkSetup_Connection::Apply() {
    bool stored = true;
    if (appliedPort != data->tcpPort) {
        stored = Policy().SetTCPPort(data->tcpPort);
        if (stored) {
            appliedPort = data->tcpPort;
            OpenFirewall();
        }
    }
    stored &= Policy().SetTCPTimeout(data->tcpTimeout);
    stored &= Policy().SetTCPRetries(data->tcpRetries);
    // Networking is the printer's, for every user: one who may not change the shared settings is told.
    if (!stored)
        Message(IDS_ACTION_RESTRICTED, IDS_ACCESS_DENIED, MB_ICONERROR);
    prtpage::Apply();
}

void ppNetworkSetup_Advanced::Init() {
    NetworkSetupPage::Init();
    defaultName = PrinterInfo(ui->GetPrinterName()).GetServerName();
    data->serverTcpOff = appliedTcpOff = !Policy().GetServerTCPEnabled();
    data->forceServer = Policy().GetForceServer();
    data->forceServerName = Policy().GetForceServerName();
    if (data->forceServerName.IsEmpty())
        data->forceServerName = defaultName;
}

void ppNetworkSetup_Advanced::Refresh(bool full) {
    const bool forced = !data->serverTcpOff && data->forceServer;
    BM_SetCheck(IDC_NETWORK_SETUP_TCP_OFF, data->serverTcpOff);
    WM_Enable(IDC_NETWORK_SETUP_FORCE, !data->serverTcpOff);
    BM_SetCheck(IDC_NETWORK_SETUP_FORCE, forced);
    WM_Enable({IDC_NETWORK_SETUP_SERVER, IDC_NETWORK_SETUP_SERVER_LABEL}, forced);
    if (std::exchange(nameStale, false) || full)
        WM_SetText(IDC_NETWORK_SETUP_SERVER, forced ? data->forceServerName : defaultName);
}

bool ppNetworkSetup_Advanced::Command(WORD id, WORD code, long) {
    if (id == IDC_NETWORK_SETUP_FORCE && code == BN_CLICKED) {
        data->forceServer = BM_GetCheck(id);
        nameStale = true;
    } else if (id == IDC_NETWORK_SETUP_TCP_OFF && code == BN_CLICKED) {
        data->serverTcpOff = BM_GetCheck(id);
        RefreshPages();
    } else if (id == IDC_NETWORK_SETUP_SERVER && code == EN_UPDATE && !IsRefreshing()) {
        WM_GetText(id, data->forceServerName);
    } else {
        return kNoRefresh;
    }
    return kRefresh;
}

void ppNetworkSetup_Advanced::Apply() {
    bool stored = true;
    if (appliedTcpOff != data->serverTcpOff) {
        stored = Policy().SetServerTCPEnabled(!data->serverTcpOff);
        if (stored)
            appliedTcpOff = data->serverTcpOff;
    }
    stored &= Policy().SetForceServer(data->forceServer);
    stored &= Policy().SetForceServerName(data->forceServerName);
    if (!stored)
        Message(IDS_ACTION_RESTRICTED, IDS_ACCESS_DENIED, MB_ICONERROR);
    prtpage::Apply();
}

unsigned long ppNetworkSetup_Advanced::GetCurrentCRC32() const {
    return CRC32Of(data->serverTcpOff, data->forceServer, data->forceServer ? data->forceServerName : OString());
}
