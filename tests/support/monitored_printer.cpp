/*
 * Steers the port monitor through the printer's stored settings, asks it commands over its pipe,
 * and prints raw packets through the driver's escape.
 */
#include "support/monitored_printer.h"

#include <gtest/gtest.h>

#include "core/monitor/xpml_pipe.h"
#include "core/printer/driver_settings.h"
#include "core/printer/printer_device.h"
#include "core/printer/spooler_interface.h"

void MonitoredPrinter::SetMonitoring(int mode, long responseTimeout) {
    constexpr long kQuickPolling = 100;
    DriverSettings settings;
    // Loaded first, so that saving keeps the settings that aren't changed here.
    settings.Load(Registry());
    settings.SetStatusMonitoringMode(mode);
    settings.SetResponseTimeout(responseTimeout);
    settings.SetIdlePollingInterval(kQuickPolling);
    settings.Save(Registry());
}

std::string MonitoredPrinter::Xpml(const std::string& command) const {
    const auto reply = AskMonitor(Name(), command);
    EXPECT_TRUE(reply) << "The monitor didn't answer " << command;
    return reply.value_or("");
}

std::string MonitoredPrinter::AwaitXpml(const std::string& command, const std::string& reply) const {
    constexpr DWORD kPatience = 20000, kInterval = 20;
    const ULONGLONG deadline = GetTickCount64() + kPatience;
    std::string last;
    // The reply must match as a whole. The command is asked before the clock is looked at, so it
    // is sent at least once, and then every 20 ms for up to 20 seconds.
    while ((last = Xpml(command)) != reply && GetTickCount64() < deadline)
        Sleep(kInterval);
    return last;
}

std::optional<std::string> AskMonitor(const OString& printerName, std::string_view command) {
    return AskXpmlPipe(printerName, command, INFINITE);
}

bool PrintPacket(const OString& printerName, std::string_view data) {
    const auto device = PrinterDevice::Open(printerName);
    // The escape's data starts with its length in 16 bits: 5 bytes of data make a packet of 7, and
    // more than 65535 can't be expressed. The chain below stops at the first step that fails.
    const ByteVector packet = ByteWriter().U16(data.size()).Bytes(AsBytes(data)).Take();
    return device && device->StartDocument("Test job") > 0 && device->StartPage() > 0 &&
           device->Escape(kEscapeWritePacket, packet.size(), packet.data(), 0, nullptr) > 0 && device->EndPage() > 0 &&
           device->EndDoc() > 0;
}
