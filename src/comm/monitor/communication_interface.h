#pragma once

#include "comm/monitor/plug_in.h"
#include "comm/monitor/query.h"
#include "comm/monitor/status_capabilities.h"
#include "comm/monitor/status_response.h"

namespace CommunicationLayer {

// The base of a printer family's status plug-in, which the port monitor's status loop drives. By itself it reports
// no status.
class CONFIGBASE_API CommunicationInterface : public PlugIn {
public:
    static constexpr const char* kClassName = "CommunicationInterface";

    // The family's plug-in for the printer, initialised. The caller owns it.
    static CommunicationInterface* Create(const PrinterInfo& printer);
    // Fills a MONITOR_INTERFACE_1 or a MONITOR_INTERFACE_2. Any other level gives false.
    static bool MonitorInterface(unsigned long level, MONITOR_INTERFACE* table);

    // May change the capabilities, which arrive as the model states them.
    virtual void GetStatusCapabilities(StatusCapabilities&) {}
    virtual unsigned long GetTCPStatusPortNumber(unsigned long /*port*/, unsigned long defaultStatusPort) {
        return defaultStatusPort;
    }
    virtual void GetStatusCommand(QueryCommand&) {}
    // The number of reply bytes that were interpreted.
    virtual unsigned long InterpretResponse(const QueryCommand&, const QueryResponse&, StatusResponse&) { return 0; }
    // Not 0 when the bytes so far are a whole reply.
    virtual int IsQueryComplete(const QueryCommand&, const QueryResponse&) { return 0; }
    // True when it gave the status without an exchange with the printer.
    virtual bool RequestStatus(StatusResponse&) { return false; }
    virtual unsigned long SmartCardEncode(const wchar_t*, const wchar_t*, int, const unsigned char*, unsigned long) {
        return kSmartCardNotSupported;
    }
    // Knows "setclock", whose input is a SYSTEMTIME.
    virtual unsigned long SendDriverCommand(const char* name, const void* input, unsigned long inputSize, void* output);
    virtual void OnStartJob() {}
    virtual void OnEndJob() {}
    virtual void OnLastJob() {}
    virtual void OnStartPage() {}
    virtual void OnEndPage() {}
    virtual void OnPreStatus(const QueryCommand&) {}
    virtual void OnPostStatus(const QueryCommand&, const QueryResponse&) {}
    virtual void OnPreQuery(const QueryCommand&) {}
    virtual void OnQueryCommandSent(const QueryCommand&) {}
    virtual void OnPostQuery(const QueryCommand&, const QueryResponse&) {}
    virtual void OnReadTimeout(const QueryCommand&) {}

    // The level of the table that made this object; 0 when Create did.
    int GetInterfaceLevel() const { return interfaceLevel; }
    OString GetMonitorVersion();
    bool GetDeviceID(QueryResponse& deviceId);
    // Publishes a value in the printer's data. An empty one is removed.
    void SetExtendedStatus(const OString& name, const OString& value);

private:
    friend struct StatusCallbacks;

    int interfaceLevel = 0;
    QueryCommand command;
    QueryResponse lastResponse;
};

}  // namespace CommunicationLayer
