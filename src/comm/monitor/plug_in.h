#pragma once

#include "comm/monitor/monitor_tables.h"
#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/printer/printer_handle.h"

#include <memory>

class PrinterInfo;
class PrinterModel;

namespace CommunicationLayer {

// What the status plug-in and the data-path plug-in have in common: a printer, and the monitor's way to its port.
// The monitor calls one object on one thread at a time. Each subclass declares its own virtual operations, in the
// order that the families' modules were built against.
class CONFIGBASE_API PlugIn {
public:
    PlugIn() = default;
    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;
    virtual void Initialize(const PrinterInfo& printer);
    virtual ~PlugIn();

    // Null for a printer of an unknown model. It may be made again as a poll, query or job begins, so it is asked for
    // at each use rather than kept.
    PrinterModel* GetModel() const { return model; }
    const OString& GetPrinterName() const { return printerName; }
    const OString& GetPortName() const { return portName; }

    // These go to the monitor. Without one they answer false or 0.
    bool Write(const void* data, unsigned long length, unsigned long* written);
    bool Read(void* buffer, unsigned long size, unsigned long* read);
    unsigned long Control(unsigned long code, const void* input, void* output, unsigned long outputSize);
    unsigned long ControlEx(unsigned long code, wchar_t* name, const void* input, unsigned long inputSize, void* output,
                            unsigned long outputSize);
    unsigned long CheckState(unsigned long state);
    unsigned long GetSendTimeout() { return Control(kControlSendTimeout, nullptr, nullptr, 0); }
    unsigned long GetResponseTimeout() { return Control(kControlResponseTimeout, nullptr, nullptr, 0); }

    // Without a monitor these go by the port's name.
    bool IsPortSerial() const { return IsPort(kPortSerial, portName.StartsWith("COM")); }
    bool IsPortParallel() const { return IsPort(kPortParallel, portName.StartsWith("LPT")); }
    bool IsPortUSB() const { return IsPort(kPortUsb, portName.StartsWith("USB")); }
    bool IsPortTcpIp() const { return IsPort(kPortTcpIp, portName.Find(L'.', 1) > 0); }

protected:
    PrinterHandle printerHandle;

    // Makes the model again when what it was made from has changed. The callbacks call it as each poll, query and job
    // begins, never on the data path.
    void KeepModelCurrent();

private:
    template <class Interface>
    friend struct PlugInCallbacks;

    struct MadeFrom;

    bool IsPort(PortKind kind, bool byName) const { return io ? io->portKind == kind : byName; }
    void Bind(IO_INTERFACE_2* context);
    bool IsModelCurrent() const;

    PrinterModel* model = nullptr;
    OString printerName;
    OString portName;
    OString driverName;
    IO_INTERFACE_2* io = nullptr;
    std::shared_ptr<MadeFrom> madeFrom;
};

}  // namespace CommunicationLayer
