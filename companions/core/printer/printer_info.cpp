#include "core/printer/printer_info.h"

#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/printer/devmode.h"
#include "core/registry/printer_registry.h"
#include "core/printer/printer_handle.h"

#include <map>
#include <mutex>
#include <optional>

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

PrinterInfo PrinterInfo::ReadSharing(const OString& name, const OString& driverName) {
    PrinterInfo sharing;
    PrinterHandle printer;
    const ByteVector record = printer.Open(name, PRINTER_ACCESS_USE) ? ReadPrinterRecord(printer, 4) : ByteVector();
    if (record.empty())
        return sharing;
    const auto& info = *reinterpret_cast<const PRINTER_INFO_4W*>(record.data());
    sharing.serverName = info.pServerName;
    sharing.printerName = info.pPrinterName;
    sharing.attributes = info.Attributes;
    sharing.client = PrinterRegistry(sharing.printerName).IsClient();
    sharing.driverName = driverName;
    sharing.ReadDriver(printer);
    return sharing;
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

namespace {

struct DriverRecord {
    OString name;
    OString driverFile, configFile, dataFile, helpFile;
    OStringArray dependentFiles;
    OString monitorName, manufacturer, hardwareId, provider;
};

std::optional<DriverRecord> ReadDriverRecord(HANDLE printer) {
    const ByteVector record = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return GetPrinterDriverW(printer, nullptr, 6, buffer, size, needed);
    });
    if (record.empty())
        return std::nullopt;
    const auto& info = *reinterpret_cast<const DRIVER_INFO_6W*>(record.data());
    OStringArray dependentFiles;
    for (const wchar_t* file = info.pDependentFiles; file && *file; file += wcslen(file) + 1)
        dependentFiles.Add(FilePart(file));
    return DriverRecord{info.pName,
                        FilePart(info.pDriverPath),
                        FilePart(info.pConfigFile),
                        FilePart(info.pDataFile),
                        FilePart(info.pHelpFile),
                        std::move(dependentFiles),
                        info.pMonitorName,
                        info.pszMfgName,
                        info.pszHardwareID,
                        info.pszProvider};
}

// A driver's record states its files and where it came from, which a process can't see change: the files that it
// has loaded are those of the driver as it was. So each driver's is asked of the spooler once in the process.
std::optional<DriverRecord> FindDriverRecord(HANDLE printer, const OString& serverName, const OString& driverName) {
    static std::mutex lock;
    static std::map<std::pair<OString, OString>, DriverRecord> drivers;
    if (driverName.IsEmpty())
        return ReadDriverRecord(printer);
    std::pair key(OString(serverName).MakeLower(), OString(driverName).MakeLower());
    {
        const std::lock_guard guard(lock);
        if (const auto found = drivers.find(key); found != drivers.end())
            return found->second;
    }
    std::optional<DriverRecord> driver = ReadDriverRecord(printer);
    // The printer may have been given another driver since it was read.
    if (driver && driver->name.EqualsNoCase(driverName)) {
        const std::lock_guard guard(lock);
        drivers.insert_or_assign(std::move(key), *driver);
    }
    return driver;
}

}  // namespace

void PrinterInfo::ReadDriver(HANDLE printer) {
    std::optional<DriverRecord> driver = FindDriverRecord(printer, serverName, driverName);
    if (!driver)
        return;
    driverFile = std::move(driver->driverFile);
    configFile = std::move(driver->configFile);
    dataFile = std::move(driver->dataFile);
    helpFile = std::move(driver->helpFile);
    dependentFiles = std::move(driver->dependentFiles);
    monitorName = std::move(driver->monitorName);
    manufacturer = std::move(driver->manufacturer);
    hardwareId = std::move(driver->hardwareId);
    provider = std::move(driver->provider);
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
