#include "core/setup/driver_setup.h"

#include "core/monitor/client_utility.h"
#include "core/printer/printer_info.h"

namespace {

bool SetPrinterText(HANDLE printer, std::wstring name, const OString& value) {
    std::wstring text(value.View());
    return SetPrinterDataW(printer, name.data(), REG_SZ, reinterpret_cast<BYTE*>(text.data()),
                           (text.size() + 1) * sizeof(wchar_t)) == ERROR_SUCCESS;
}

}  // namespace

bool DriverFileUtility::SetDALInterface(HANDLE printer, const OString& modulePath) {
    return SetPrinterText(printer, kDALInterfaceValue, modulePath);
}

bool DriverFileUtility::SetStatusMonitorInterface(HANDLE printer, const OString& programPath) {
    return SetPrinterText(printer, kStatusMonitorInterfaceValue, programPath);
}

bool NetworkDispatcherCommand::StartXPMLServer(HANDLE printer) const {
    const OString name = PrinterInfo(printer).GetPrinterName();
    const bool started = ClientUtility::XPMLCommand(name, "<network action='restart'/>") == ClientUtility::kAnswered;
    if (!started && log)
        log->LogEvent(OEventLog::kTrace,
                      "NetworkDispatcherCommand::StartXPMLServer: No port monitor answers for " + name);
    return started;
}
