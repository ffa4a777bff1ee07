#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/ostring.h"

enum PortKind : uint16_t { kPortSerial = 1, kPortParallel = 2, kPortUsb = 4, kPortTcpIp = 8 };

// The port monitor's wire to one printer. A family supplies it as its class "PrinterPort".
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    virtual void Open(const OString& printerName) = 0;

    // These three may be asked from any thread.
    virtual PortKind Kind() const = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsBidirectional() const = 0;

    // The IEEE 1284 identification.
    virtual std::string DeviceId() const = 0;
    virtual bool Write(std::string_view data) = 0;
    // At most `limit` of the bytes that have arrived. It never waits.
    virtual std::string Read(size_t limit) = 0;
};
