#pragma once

#include <deque>
#include <optional>

#include "core/monitor/printer_port.h"
#include "family/emulator/emulated_printer.h"

// The wire between the port monitor and an emulated printer.
class EmulatedPort : public PrinterPort {
public:
    void Open(const OString& printerName) override { printer.emplace(printerName); }
    PortKind Kind() const override { return printer->GetPortKind(); }
    bool IsConnected() const override { return printer->IsConnected(); }
    bool IsBidirectional() const override { return printer->IsBidirectional(); }
    std::string DeviceId() const override;
    bool Write(std::string_view data) override;
    std::string Read(size_t limit) override;

private:
    std::optional<EmulatedPrinter> printer;
    struct Answer {
        ULONGLONG arrival;
        std::string bytes;
    };
    // What the printer has yet to give back, oldest first, each from the tick count that it arrives.
    std::deque<Answer> answers;
};
