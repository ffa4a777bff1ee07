#pragma once

#include "core/base/byte_reader.h"
#include "core/base/ostring.h"
#include "core/base/ostring_array.h"
#include "core/base/win32.h"
#include "core/core_api.h"

// What the spooler knows about a printer and its driver. Everything is empty for a printer that it doesn't know.
class CORE_API PrinterInfo {
public:
    explicit PrinterInfo(HANDLE printer);
    explicit PrinterInfo(const OString& name);
    explicit PrinterInfo(const wchar_t* name) : PrinterInfo(OString(name)) {}
    // Only what may change while a UI object is open and decides whether the printer uses the network: its name,
    // whether it is shared, whether it is a connection, and for a shared printer that is no connection its driver as
    // it is now, with the driver's monitor. Much less to ask of the spooler than the whole record.
    static PrinterInfo ReadSharing(const OString& name);

    bool IsValid() const { return !printerName.IsEmpty(); }

    const OString& GetServerName() const { return serverName; }
    const OString& GetPrinterName() const { return printerName; }
    const OString& GetShareName() const { return shareName; }
    const OString& GetPortName() const { return portName; }
    const OString& GetDriverName() const { return driverName; }
    const OString& GetPrintProcessor() const { return printProcessor; }
    const OString& GetDatatype() const { return datatype; }
    DWORD GetAttributes() const { return attributes; }
    bool IsShared() const { return (attributes & PRINTER_ATTRIBUTE_SHARED) != 0; }
    // A connection to a printer that another computer shares.
    bool IsClient() const { return client; }

    // File names, without their folder.
    const OString& GetDriverFile() const { return driverFile; }
    const OString& GetConfigFile() const { return configFile; }
    const OString& GetDataFile() const { return dataFile; }
    const OString& GetHelpFile() const { return helpFile; }
    const OStringArray& GetDependentFiles() const { return dependentFiles; }
    OString GetDriverDirectory() const;

    const OString& GetMonitorName() const { return monitorName; }
    const OString& GetManufacturer() const { return manufacturer; }
    const OString& GetHardwareID() const { return hardwareId; }
    const OString& GetProvider() const { return provider; }

    // The configuration file's name without its extension. It names the family's archive and its "CONFIG_" classes.
    OString GetFamilyName() const;

    // The printer's default settings; null when it has none.
    const DEVMODEW* GetDevMode() const;
    bool SetDevMode(const DEVMODEW* devMode);

    static bool IsBidirectionalEnabled(const OString& printerName);
    // How many drivers' records the process keeps, each checked before it is used against a watch on the spooler's
    // key of its version's drivers.
    static size_t KeptDriverCount();
    // Whether the process keeps the record of that local driver, and no installation, upgrade or removal of a driver
    // of its version has been seen since it was read.
    static bool IsDriverRecordKept(const OString& driverName);
    // The generation of the record of that local driver that the process keeps now, or 0 when it keeps none that is
    // current. Each record read anew has a new one, so a reader that remembers the generation that it was made from
    // sees a change however many others have read the record again since.
    static uint64_t KeptDriverGeneration(const OString& driverName);
    // The generation of the kept record that this printer's driver was read from; 0 when it wasn't kept.
    uint64_t GetDriverRecordGeneration() const { return driverGeneration; }

private:
    PrinterInfo() = default;
    void ReadPrinter(HANDLE printer);
    void ReadDriver(HANDLE printer);

    OString serverName, printerName, shareName, portName, driverName, printProcessor, datatype;
    DWORD attributes = 0;
    bool client = false;
    OString driverFile, configFile, dataFile, helpFile;
    OStringArray dependentFiles;
    OString monitorName, manufacturer, hardwareId, provider;
    ByteVector defaultDevMode;
    uint64_t driverGeneration = 0;
};
