#pragma once

#include <memory>

#include "comm/monitor/plug_in.h"
#include "core/base/event_log.h"

namespace CommunicationLayer {

// The base of a printer family's data-path plug-in, which may take over sending to the port and receiving from it.
// By itself it leaves both to the monitor.
class CONFIGBASE_API ProtocolInterface : public PlugIn {
public:
    static constexpr const char* kClassName = "ProtocolInterface";

    ProtocolInterface() = default;
    // With an event log of its own, "Corvane <name> Protocol Interface".
    explicit ProtocolInterface(const OString& name);

    // The family's plug-in for the printer, initialised. The caller owns it.
    static ProtocolInterface* Create(const PrinterInfo& printer);
    // Only version 1 exists.
    static bool InitializeProtocolInterface(unsigned long version, PROTOCOL_INTERFACE* table);

    virtual bool Send(const unsigned char* /*data*/, unsigned long /*length*/, unsigned long* /*sent*/) {
        return false;
    }
    virtual bool Receive(unsigned char* /*buffer*/, unsigned long /*size*/, unsigned long* /*received*/) {
        return false;
    }
    virtual unsigned long SmartCardEncode(const wchar_t*, const wchar_t*, int, const unsigned char*, unsigned long) {
        return kSmartCardNotSupported;
    }
    virtual unsigned long SendDriverCommand(const char*, const void*, unsigned long, void*) { return 0; }
    virtual void OnStartJob() {}
    virtual void OnEndJob() {}
    virtual void OnLastJob() {}
    virtual void OnStartPage() {}
    virtual void OnEndPage() {}
    virtual void OnPreQuery() {}
    virtual void OnQueryCommandSent() {}
    virtual void OnPostQuery() {}
    virtual void OnPreStatus() {}
    virtual void OnPostStatus() {}

    // Polls the port until `wanted` bytes are there, the monitor stops, or nothing has come for `timeout` ms.
    bool ReadBytes(unsigned char* buffer, unsigned long wanted, unsigned long* received, bool& stopped, bool& timedOut,
                   unsigned long timeout);
    std::shared_ptr<OEventLog> GetInterfaceLog() const { return interfaceLog; }
    // The version of the table that made this object; 0 when Create did.
    unsigned long GetInterfaceVersion() const { return interfaceVersion; }

protected:
    // Whether the monitor must pass all data through Send and Receive.
    virtual bool ProtocolRequired() const { return false; }
    // For a port of Windows' standard TCP/IP port monitor.
    bool GetTcpIpPortAddress(OString& hostName, OString& ipAddress) const;

private:
    friend struct ProtocolCallbacks;

    unsigned long interfaceVersion = 0;
    std::shared_ptr<OEventLog> interfaceLog;
};

}  // namespace CommunicationLayer
