#include "core/printer/printer_info.h"

#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/printer/devmode.h"
#include "core/registry/printer_registry.h"
#include "core/printer/printer_handle.h"

using FileUtility::FilePart;

PrinterInfo::PrinterInfo(HANDLE printer) {
    if (printer) {
        ReadPrinter(printer);
        ReadDriver(printer);
    }
}

PrinterInfo::PrinterInfo(const OString& name) {
    PrinterHandle printer;
    if (printer.Open(name, PRINTER_ACCESS_USE))
        *this = PrinterInfo(printer.Get());
}

void PrinterInfo::ReadPrinter(HANDLE printer) {
    const ByteVector record = ReadPrinterRecord(printer, 2);
    if (record.empty())
        return;
    const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(record.data());
    serverName = info.pServerName;
    printerName = info.pPrinterName;
    shareName = info.pShareName;
    portName = info.pPortName;
    driverName = info.pDriverName;
    printProcessor = info.pPrintProcessor;
    datatype = info.pDatatype;
    attributes = info.Attributes;
    client = PrinterRegistry(printerName).IsClient();
    if (!info.pDevMode)
        return;
    // Copied first, because the spooler may pack it off its alignment.
    const ByteVector rest(reinterpret_cast<const unsigned char*>(info.pDevMode), record.data() + record.size());
    const ByteSpan bytes = DevModeBytes(AsDevMode(rest));
    defaultDevMode.assign(bytes.begin(), bytes.end());
}

void PrinterInfo::ReadDriver(HANDLE printer) {
    const ByteVector record = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer, nullptr, 6, buffer, size, needed);
    });
    if (record.empty())
        return;
    const auto& info = *reinterpret_cast<const DRIVER_INFO_6W*>(record.data());
    driverFile = FilePart(info.pDriverPath);
    configFile = FilePart(info.pConfigFile);
    dataFile = FilePart(info.pDataFile);
    helpFile = FilePart(info.pHelpFile);
    for (const wchar_t* file = info.pDependentFiles; file && *file; file += wcslen(file) + 1)
        dependentFiles.Add(FilePart(file));
    monitorName = info.pMonitorName;
    manufacturer = info.pszMfgName;
    hardwareId = info.pszHardwareID;
    provider = info.pszProvider;
}

OString PrinterInfo::GetDriverDirectory() const {
    return DriverUtility::GetDriverDirectory();
}

OString PrinterInfo::GetFamilyName() const {
    const int dot = configFile.ReverseFind(L'.');
    return dot < 0 ? configFile : configFile.Left(dot);
}

const DEVMODEW* PrinterInfo::GetDevMode() const {
    return AsDevMode(defaultDevMode);
}

bool PrinterInfo::SetDevMode(const DEVMODEW* devMode) {
    PrinterHandle printer;
    if (!devMode || !printer.Open(printerName))
        return false;
    const ByteSpan bytes = DevModeBytes(devMode);
    ByteVector copy(bytes.begin(), bytes.end());
    PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(copy.data())};
    if (!SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&info), 0))
        return false;
    defaultDevMode = std::move(copy);
    return true;
}

bool PrinterInfo::IsBidirectionalEnabled(const OString& printerName) {
    PrinterHandle printer;
    if (!printer.Open(printerName, PRINTER_ACCESS_USE))
        return false;
    const ByteVector record = ReadPrinterRecord(printer, 2);
    return !record.empty() &&
           (reinterpret_cast<const PRINTER_INFO_2W*>(record.data())->Attributes & PRINTER_ATTRIBUTE_ENABLE_BIDI) != 0;
}
