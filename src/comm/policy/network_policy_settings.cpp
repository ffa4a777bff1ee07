#include "comm/policy/network_policy.h"

#include "core/printer/devmode.h"
#include "core/printer/setting_values.h"

#include <algorithm>

namespace {

constexpr const char* kTcpEnabled = "NETWORK:TCP Enabled";
constexpr const char* kNetworkEnabled = "NETWORK:Network Communication";
constexpr const char* kTimeout = "NETWORK:Connection Timeout";
constexpr const char* kRetries = "NETWORK:Connection Retries";
constexpr const char* kForceServer = "NETWORK:Server Address Override";
constexpr const char* kServerAddress = "NETWORK:Server Address";
constexpr const char* kServerSharing = "SECURITY:Configuration Sharing";
constexpr const char* kLocalAccessLevel = "SECURITY:Local Access Level";
constexpr const char* kNetworkAccessLevel = "SECURITY:Network Access Level";
constexpr const char* kUserSharing = "USER:Printers/[PRINTER]/Security/Configuration Sharing";
constexpr const char* kShareBetweenUsers = "Settings:Share Settings Between Users";
constexpr const char* kShareBetweenDocuments = "Settings:Share Settings Between Documents";
constexpr const char* kSharedDevMode = "Settings:Current DevMode";

constexpr const char* kRestart = "<network action='restart'/>";
constexpr DWORD kDefaultTimeout = 1000;
constexpr DWORD kDefaultRetries = 2;

void WriteMissing(PrinterRegistry& registry, std::initializer_list<std::pair<const char*, DWORD>> defaults) {
    registry.SetShadow(false);
    for (const auto& [path, value] : defaults) {
        if (!registry.ValueExists(path))
            registry.SetDWORD(path, value);
    }
}

}  // namespace

PrinterRegistry NetworkPolicy::Registry() const {
    PrinterRegistry registry;
    registry.init(printerName, ownKeys);
    return registry;
}

PrinterRegistry NetworkPolicy::OwnRegistry() const {
    PrinterRegistry registry = Registry();
    registry.SetShadow(false);
    return registry;
}

PrinterRegistry NetworkPolicy::Changes(bool own) const {
    PrinterRegistry registry = own ? OwnRegistry() : Registry();
    registry.SetWriteGuard(changesGuard);
    return registry;
}

void NetworkPolicy::InitDefaultNetworkSettings(PrinterRegistry& registry) {
    WriteMissing(registry, {{ClientUtility::kTcpPortPath, ClientUtility::kDefaultTcpPort},
                            {kTcpEnabled, true},
                            {kNetworkEnabled, true},
                            {kTimeout, kDefaultTimeout},
                            {kRetries, kDefaultRetries},
                            {kForceServer, false}});
}

void NetworkPolicy::InitDefaultSecuritySettings(PrinterRegistry& registry) {
    WriteMissing(registry, {{kServerSharing, true},
                            {kLocalAccessLevel, GetDefaultAccessLevel()},
                            {kNetworkAccessLevel, GetDefaultAccessLevel()}});
}

bool NetworkPolicy::IsConfigurationShared() const {
    const PrinterRegistry registry = OwnRegistry();
    if (registry.IsClient() && !registry.GetBool(kUserSharing, true))
        return false;
    return State().configurationSharing == 1;
}

void NetworkPolicy::SetConfigurationSharing(bool share) {
    const PrinterRegistry registry = Changes(true);
    registry.SetBool(registry.IsClient() ? kUserSharing : kServerSharing, share);
    if (!registry.IsClient())
        state.configurationSharing = share;
}

bool NetworkPolicy::SetShareConfiguration() const {
    const PrinterRegistry registry = Registry();
    return registry.IsClient() ? State().configurationSharing == 1 : registry.Enable_BiDirectional_On();
}

int NetworkPolicy::GetAccessLevel() const {
    if (!Registry().IsClient())
        return GetLocalAccessLevel();
    return IsConfigurationShared() ? GetNetworkAccessLevel() : 0;
}

bool NetworkPolicy::CanChangeLocalAccessLevel() const {
    return !Registry().IsClient() || !IsConfigurationShared();
}

void NetworkPolicy::RestartNetwork(const OString& command) const {
    if (!Registry().IsClient() && !IsLanguageMonitorDisabled())
        XPML_Command(command);
}

bool NetworkPolicy::SetNetworkEnabled(bool enabled) {
    if (!Changes(true).SetBool(kNetworkEnabled, enabled))
        return false;
    RestartNetwork(kRestart);
    return true;
}

bool NetworkPolicy::SetServerTCPEnabled(bool enabled) {
    if (!Changes(true).SetBool(kTcpEnabled, enabled))
        return false;
    RestartNetwork(kRestart);
    return true;
}

bool NetworkPolicy::SetTCPPort(unsigned long port) {
    if (!Changes(true).SetDWORD(ClientUtility::kTcpPortPath, port))
        return false;
    RestartNetwork("<network action='restart' tcpPort='" + OString::FromNumber(port) + "' />");
    return true;
}

unsigned long NetworkPolicy::GetTCPPort() const {
    return ClientUtility::GetRefactoredTcpPortNumber(Registry());
}

bool NetworkPolicy::GetNetworkEnabled() const {
    return OwnRegistry().GetBool(kNetworkEnabled, true);
}

bool NetworkPolicy::GetServerTCPEnabled() const {
    return OwnRegistry().GetBool(kTcpEnabled, true);
}

unsigned long NetworkPolicy::GetTCPTimeout() const {
    return OwnRegistry().GetDWORD(kTimeout, kDefaultTimeout);
}

bool NetworkPolicy::SetTCPTimeout(unsigned long milliseconds) {
    return Changes(true).SetDWORD(kTimeout, milliseconds);
}

unsigned long NetworkPolicy::GetTCPRetries() const {
    return OwnRegistry().GetDWORD(kRetries, kDefaultRetries);
}

bool NetworkPolicy::SetTCPRetries(unsigned long retries) {
    return Changes(true).SetDWORD(kRetries, retries);
}

bool NetworkPolicy::GetForceServer() const {
    return OwnRegistry().GetBool(kForceServer, false);
}

bool NetworkPolicy::SetForceServer(bool force) {
    return Changes(true).SetBool(kForceServer, force);
}

OString NetworkPolicy::GetForceServerName() const {
    return OwnRegistry().GetString(kServerAddress);
}

bool NetworkPolicy::SetForceServerName(const OString& name) {
    return Changes(true).SetString(kServerAddress, name);
}

// A level past the administrators', which no import takes but an older one may have stored, asks for administrators:
// so an administrator of the computer can always change the printer.
int NetworkPolicy::GetLocalAccessLevel() const {
    return StoredLocalAccessLevel(Registry(), GetDefaultAccessLevel());
}

void NetworkPolicy::SetLocalAccessLevel(int level) {
    Changes().SetInt(kLocalAccessLevel, level);
}

int NetworkPolicy::GetNetworkAccessLevel() const {
    return Registry().GetInt(kNetworkAccessLevel, GetDefaultAccessLevel());
}

void NetworkPolicy::SetNetworkAccessLevel(int level) {
    Changes().SetInt(kNetworkAccessLevel, level);
}

bool NetworkPolicy::GetShareSettingsBetweenUsers() const {
    return Registry().GetBool(kShareBetweenUsers, false);
}

void NetworkPolicy::SetShareSettingsBetweenUsers(bool share) {
    Changes().SetBool(kShareBetweenUsers, share);
}

bool NetworkPolicy::GetShareSettingsBetweenDocuments() const {
    return Registry().GetBool(kShareBetweenDocuments, false);
}

void NetworkPolicy::SetShareSettingsBetweenDocuments(bool share) {
    Changes().SetBool(kShareBetweenDocuments, share);
}

bool NetworkPolicy::SharesDevMode() const {
    return printerShared || GetShareSettingsBetweenUsers();
}

void NetworkPolicy::MergeSharedDevMode(DevMode& devMode, const PrinterModel* model) const {
    const auto stored = SharesDevMode() ? Registry().GetBinary(kSharedDevMode) : std::nullopt;
    if (const DEVMODEW* shared = stored ? AsDevMode(*stored) : nullptr)
        devMode.Merge(shared, model);
}

void NetworkPolicy::SaveSharedDevMode(const DevMode& devMode) const {
    if (SharesDevMode())
        Changes().SetBinary(kSharedDevMode, devMode.GetDevMode(), devMode.GetDevModeSize());
}
