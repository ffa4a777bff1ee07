#include "comm/policy/network_policy.h"

#include "core/base/file_version_info.h"
#include "core/printer/printer_info.h"

namespace {

constexpr const char* kStateRequests = "<state name='Monitor Version' action='get' />;"
                                       "<state name='New Monitor Version' action='get' />;"
                                       "<state name='Configuration Sharing' action='get' />;"
                                       "<state name='Monitoring Supported' action='get' />;"
                                       "<port action='get' name='type' />;"
                                       "<port action='get' name='bidirectional' />;"
                                       "<port action='get' name='disconnected' />";
enum StateAnswer { kVersion, kNewVersion, kSharing, kMonitoring, kPortType, kBidirectional, kDisconnected, kAnswers };

}  // namespace

int NetworkPolicy::XPML_Command(const char* text) const {
    OBuffer<char> unused;
    return XPML_CommandResponse(text, unused);
}

int NetworkPolicy::XPML_CommandResponse(const char* text, OBuffer<char>& reply) const {
    connectionType = IsLanguageMonitorDisabled() ? ClientUtility::kNoAnswer
                                                 : ClientUtility::XPMLCommandResponse(printerName, text, reply);
    return connectionType;
}

OStringArray NetworkPolicy::XPML_Ask(const OString& requests) const {
    OBuffer<char> reply;
    XPML_CommandResponse(requests.ToUTF8().c_str(), reply);
    return OStringArray::FromSplit(OString::FromUTF8(reply.Text()), ";");
}

OString NetworkPolicy::XPML_GetState(const OString& name) const {
    return XPML_Ask("<state name='" + XPMLUtility::EncodeAttribute(name) + "' action='get' />").Join(";");
}

bool NetworkPolicy::RefreshNetworkState() const {
    const PrinterInfo printer(printerName);
    state = {};
    portName = printer.GetPortName();
    printerShared = printer.IsShared();
    monitorDisabled = IsLanguageMonitorDisabled();
    if (monitorDisabled)
        return true;

    const OStringArray answers = XPML_Ask(kStateRequests);
    if (answers.GetSize() < kAnswers)
        return false;
    monitorVersion = answers[kNewVersion].IsEmpty() ? answers[kVersion] : answers[kNewVersion];
    state = {.configurationSharing = answers[kSharing].ToLong(),
             .monitoringSupported = answers[kMonitoring].ToLong(),
             .portBidirectional = answers[kBidirectional].ToLong() != 0,
             .portDisconnected = answers[kDisconnected].ToLong() != 0,
             .portType = answers[kPortType]};
    valid = true;
    return true;
}

bool NetworkPolicy::ValidateNetworkState() const {
    if (valid && monitorDisabled == IsLanguageMonitorDisabled() && portName == PrinterInfo(printerName).GetPortName())
        return true;
    valid = true;
    return RefreshNetworkState();
}

const NetworkPolicy::MonitorState& NetworkPolicy::State() const {
    ValidateNetworkState();
    return state;
}

bool NetworkPolicy::IsMonitorVersionAtLeast(const OString& version) const {
    return FileVersionInfo::CompareVersions(monitorVersion, version) >= 0;
}

bool NetworkPolicy::IsLanguageMonitorInstalled() const {
    return !PrinterInfo(printerName).GetMonitorName().IsEmpty();
}

bool NetworkPolicy::IsLanguageMonitorDisabled() const {
    return !PrinterInfo::IsBidirectionalEnabled(printerName);
}
