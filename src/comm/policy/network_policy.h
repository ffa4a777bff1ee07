#pragma once

#include "configbase_api.h"
#include "core/base/obuffer.h"
#include "core/base/ostring_array.h"
#include "core/monitor/client_utility.h"
#include "core/registry/printer_registry.h"

class DevMode;
class PrinterModel;

// One printer's dealings with its port monitor and its print server: what the monitor reports, the network and
// security settings, the UI's XPML exchanges, and the shadow copy of a shared printer's settings.
class CONFIGBASE_API NetworkPolicy {
public:
    NetworkPolicy() = default;
    explicit NetworkPolicy(const OString& printerName) : printerName(printerName) {}

    void SetPrinterName(const OString& name) { printerName = name; }
    const OString& GetPrinterName() const { return printerName; }
    // Reads and writes the printer's keys by the decision, of whose keys are the printer's, that its model's view was
    // given: a policy that has none takes every key of the printer's name as its own.
    void ShareOwnKeys(const PrinterRegistry& model) { ownKeys.ShareOwnKeys(model); }
    // Has the changes of the shared and security settings made through this policy ask the registry's write guard, as
    // those through its UI object's registry do. The pull and push of the shadow are the server's, and don't ask it.
    void GuardChanges(const std::shared_ptr<const ORegistry::WriteGuard>& guard) { changesGuard = guard; }

    // Every XPML exchange of the UI. Nothing is sent while bidirectional support is off. The result, 1 when the
    // monitor answered and else 0, becomes the connection type.
    int XPML_Command(const char* text) const;
    int XPML_CommandResponse(const char* text, OBuffer<char>& reply) const;
    // Sends requests as UTF-8, and gives the answers one by one; none when the exchange fails.
    OStringArray XPML_Ask(const OString& requests) const;
    OString XPML_GetState(const OString& name) const;
    int GetConnectionType() const { return connectionType; }
    void SetConnectionType(int type) const { connectionType = type; }

    // The monitor's state is read on first use, and again when the printer's port or bidirectional setting changes.
    // A failed reading leaves it cleared, and is not repeated until it is invalidated.
    bool RefreshNetworkState() const;
    bool ValidateNetworkState() const;
    void InvalidateNetworkState() const { valid = false; }
    bool IsMonitoringSupported() const { return State().monitoringSupported == 1; }
    bool IsPortBidirectional() const { return State().portBidirectional; }
    bool IsPortDisconnected() const { return State().portDisconnected; }
    OString GetPortType() const { return State().portType; }
    // As last read.
    const OString& GetMonitorVersion() const { return monitorVersion; }
    bool IsMonitorVersionAtLeast(const OString& version) const;
    bool IsLanguageMonitorInstalled() const;
    bool IsLanguageMonitorDisabled() const;

    // Sharing and access
    bool IsConfigurationShared() const;
    void SetConfigurationSharing(bool share);
    // Despite its name, only asks whether the configuration can be shared.
    bool SetShareConfiguration() const;
    int GetAccessLevel() const;
    static int GetDefaultAccessLevel() { return 1; }
    bool CanChangeLocalAccessLevel() const;
    int GetLocalAccessLevel() const;
    void SetLocalAccessLevel(int level);
    int GetNetworkAccessLevel() const;
    void SetNetworkAccessLevel(int level);
    bool GetShareSettingsBetweenUsers() const;
    void SetShareSettingsBetweenUsers(bool share);
    bool GetShareSettingsBetweenDocuments() const;
    void SetShareSettingsBetweenDocuments(bool share);

    // Network settings. On a server, the first three setters also have the monitor restart its networking, once the
    // change is stored. Each setter is false when the user may not change the printer's networking, which then stays
    // as it was.
    bool SetNetworkEnabled(bool enabled);
    bool SetServerTCPEnabled(bool enabled);
    bool SetTCPPort(unsigned long port);
    bool GetNetworkEnabled() const;
    bool GetServerTCPEnabled() const;
    unsigned long GetTCPPort() const;
    unsigned long GetTCPTimeout() const;
    bool SetTCPTimeout(unsigned long milliseconds);
    unsigned long GetTCPRetries() const;
    bool SetTCPRetries(unsigned long retries);
    bool GetForceServer() const;
    bool SetForceServer(bool force);
    OString GetForceServerName() const;
    bool SetForceServerName(const OString& name);

    // Write the values that are missing, and leave the registry's shadow redirection off.
    static void InitDefaultNetworkSettings(PrinterRegistry& registry);
    static void InitDefaultSecuritySettings(PrinterRegistry& registry);

    // These act only for a shared printer, or when users share their settings.
    void MergeSharedDevMode(DevMode& devMode, const PrinterModel* model) const;
    void SaveSharedDevMode(const DevMode& devMode) const;

    // The settings shadow. While it is blocked, in any process of the user, it is neither pulled nor pushed.
    void BlockShadow(bool block) const;
    bool IsShadowBlocked() const;
    // Pulls the keys that differ on the server. False only when the monitor's state can't be read.
    bool CreateShadow() const;
    // Pushes the keys that changed here. After a failure the next push repeats them.
    bool CommitShadow() const;

private:
    struct MonitorState {
        int configurationSharing = 0;
        int monitoringSupported = 0;
        bool portBidirectional = false;
        bool portDisconnected = false;
        OString portType;
    };

    const MonitorState& State() const;
    PrinterRegistry Registry() const;
    // The printer's own values, never the user's shadow copy.
    PrinterRegistry OwnRegistry() const;
    // Registry() or OwnRegistry(), for a change that the user makes: it asks the guard of GuardChanges, and once that
    // guard has gone it changes nothing that the guard kept.
    PrinterRegistry Changes(bool own = false) const;
    void RestartNetwork(const OString& command) const;
    bool SharesDevMode() const;
    // Whether the user may change what lies in that root, as the guard of GuardChanges decides.
    bool MayChange(ORegistry::SharedRoot root) const;
    void PullShadow(const PrinterRegistry& registry) const;
    bool PushShadow(const PrinterRegistry& registry) const;

    OString printerName;
    // Holds no more than the model's decision that ShareOwnKeys took.
    PrinterRegistry ownKeys;
    mutable bool valid = false;
    mutable OString monitorVersion;
    mutable MonitorState state;
    mutable bool printerShared = false;
    mutable OString portName;
    mutable bool monitorDisabled = false;
    mutable int connectionType = ClientUtility::kNoAnswer;
    std::weak_ptr<const ORegistry::WriteGuard> changesGuard;
};
