#include "core/printer/printer_info.h"

#include "core/base/driver_utility.h"
#include "core/base/file_utility.h"
#include "core/base/handles.h"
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

namespace {

// The driver that the printer has at this moment, as the spooler keeps it, which is much less to ask than its
// record; empty when it can't be told that way, and then the spooler is asked for the whole record.
OString CurrentDriverName(const OString& printerName) {
    wchar_t name[MAX_PATH + 1];
    DWORD size = sizeof name;
    const OString key = "System\\CurrentControlSet\\Control\\Print\\Printers\\" + printerName;
    if (printerName.IsEmpty() || printerName.Contains("\\") ||
        RegGetValueW(HKEY_LOCAL_MACHINE, key, L"Printer Driver", RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS)
        return {};
    return name;
}

}  // namespace

PrinterInfo PrinterInfo::ReadSharing(const OString& name) {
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
    // The driver's monitor decides only for a shared printer that is no connection.
    if (sharing.IsShared() && !sharing.client) {
        sharing.driverName = CurrentDriverName(sharing.printerName);
        sharing.ReadDriver(printer);
    }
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
    OString environment;
    DWORD version = 0;
    bool operator==(const DriverRecord&) const = default;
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
                        info.pszProvider,
                        info.pEnvironment,
                        info.cVersion};
}

// What tells that an installed driver changed: the spooler keeps the records of a version's drivers in keys below one
// of its own, which every installation, upgrade in place or removal writes, makes or deletes. A change notification on
// it, armed before the record is read and checked without waiting, is set by the first such write, where the key's
// write time could stay within one tick of the clock and its sizes the same.
UniqueKey OpenDriversKey(const DriverRecord& driver) {
    UniqueKey key;
    if (!driver.environment.IsEmpty())
        RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      "System\\CurrentControlSet\\Control\\Print\\Environments\\" + driver.environment +
                          "\\Drivers\\Version-" + OString::FromNumber(driver.version),
                      0, KEY_NOTIFY, key.put());
    return key;
}

// Null when the key can't be watched; then the record isn't kept. The watch outlives the thread that arms it, which may
// be any caller's.
UniqueHandle WatchDrivers(HKEY drivers) {
    constexpr DWORD kWhat = REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_THREAD_AGNOSTIC;
    UniqueHandle changed(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!drivers || !changed || RegNotifyChangeKeyValue(drivers, TRUE, kWhat, changed.get(), TRUE) != ERROR_SUCCESS)
        return {};
    return changed;
}

// The key stays open while the record is kept, since closing it ends the watch.
struct KeptDriver {
    DriverRecord record;
    UniqueKey drivers;
    UniqueHandle changed;
    // Which reading of a record this is: each one kept anew has a number of its own.
    uint64_t generation = 0;

    bool IsCurrent() const { return WaitForSingleObject(changed.get(), 0) == WAIT_TIMEOUT; }
};

// Every context and UI object reads its printer's driver record, so a process keeps each local driver's, and asks
// the spooler again once a driver of its version was installed, upgraded or removed. A remote server's is read every
// time.
std::mutex driversLock;

std::map<OString, KeptDriver, LessNoCase>& KeptDrivers() {
    static std::map<OString, KeptDriver, LessNoCase> drivers;
    return drivers;
}

uint64_t lastGeneration = 0;

// The generation is that of the kept record returned, or 0 when the record isn't kept.
std::optional<DriverRecord> FindDriverRecord(HANDLE printer, const OString& serverName, const OString& driverName,
                                             uint64_t& generation) {
    auto& drivers = KeptDrivers();
    generation = 0;
    if (driverName.IsEmpty() || !serverName.IsEmpty())
        return ReadDriverRecord(printer);
    {
        const std::lock_guard guard(driversLock);
        if (const auto found = drivers.find(driverName); found != drivers.end()) {
            if (found->second.IsCurrent()) {
                generation = found->second.generation;
                return found->second.record;
            }
            drivers.erase(found);
        }
    }
    std::optional<DriverRecord> driver = ReadDriverRecord(printer);
    // A record read again once the watch is armed is at least as new as the watch; the printer may have been given
    // another driver meanwhile.
    UniqueKey watched = driver ? OpenDriversKey(*driver) : UniqueKey();
    UniqueHandle changed = WatchDrivers(watched.get());
    std::optional<DriverRecord> again = changed ? ReadDriverRecord(printer) : std::nullopt;
    if (!again || !again->name.EqualsNoCase(driverName) || again->environment != driver->environment ||
        again->version != driver->version)
        return again ? again : driver;
    const std::lock_guard guard(driversLock);
    // Drivers that were removed or installed anew since are forgotten.
    std::erase_if(drivers, [](const auto& kept) { return !kept.second.IsCurrent(); });
    generation = ++lastGeneration;
    drivers.insert_or_assign(driverName, KeptDriver{*again, std::move(watched), std::move(changed), generation});
    return again;
}

}  // namespace

void PrinterInfo::ReadDriver(HANDLE printer) {
    std::optional<DriverRecord> driver = FindDriverRecord(printer, serverName, driverName, driverGeneration);
    if (!driver)
        return;
    driverName = std::move(driver->name);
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

bool PrinterInfo::IsDriverRecordKept(const OString& driverName) {
    const std::lock_guard guard(driversLock);
    const auto found = KeptDrivers().find(driverName);
    return found != KeptDrivers().end() && found->second.IsCurrent();
}

uint64_t PrinterInfo::KeptDriverGeneration(const OString& driverName) {
    const std::lock_guard guard(driversLock);
    const auto found = KeptDrivers().find(driverName);
    return found != KeptDrivers().end() && found->second.IsCurrent() ? found->second.generation : 0;
}

size_t PrinterInfo::KeptDriverCount() {
    const std::lock_guard guard(driversLock);
    return KeptDrivers().size();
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
