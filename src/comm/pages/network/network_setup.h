#pragma once

#include <array>

#include "comm/pages/report_view.h"
#include "frame/prtpage.h"

// What the two pages of the network setup sheet edit. Its opener lends it, and each page fills its own fields.
struct NetworkSetupData {
    static constexpr const char* kName = "NetworkSetup";

    unsigned long tcpPort = 0;
    unsigned long tcpRetries = 0;
    unsigned long tcpTimeout = 0;
    bool serverTcpOff = false;
    bool forceServer = false;
    OString forceServerName;
};

// A page of the network setup sheet.
class NetworkSetupPage : public prtpage {
protected:
    void Init() override;
    NetworkPolicy& Policy() const { return ui->GetNetworkPolicy(); }

    NetworkSetupData* data = &ownData;

private:
    // For a page that is opened without a loan.
    NetworkSetupData ownData;
};

// The XPML server's port, time-out and retries, and a report on the connection to it.
class ppNetworkSetup_Connection : public NetworkSetupPage {
public:
    DECLARE_PAGE(ppNetworkSetup_Connection)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override {
        return CRC32Of(data->tcpPort, data->tcpRetries, data->tcpTimeout);
    }
    const char* HelpTopic() override { return "/base/NetworkSetup_Connection.html"; }

    void BuildStatusText();
    void DescribeServer(const OStringArray& answers);
    void OpenFirewall();

    std::array<UEdit, 3> edits;
    ReportView report;
    unsigned long appliedPort = 0;
};

// Whether TCP/IP is used at all, and another address for the print server.
class ppNetworkSetup_Advanced : public NetworkSetupPage {
public:
    DECLARE_PAGE(ppNetworkSetup_Advanced)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/NetworkSetup_Advanced.html"; }

    OString defaultName;
    bool appliedTcpOff = false;
    bool nameStale = false;
};
