/*
 * Opens printers of the spooler and reads its records, whose size isn't known beforehand. Both
 * ReadPrinterRecord and LocalPrinterNames leave the sizing of the buffer to ReadSpoolerRecord.
 */
#include "core/printer/printer_handle.h"

#include <utility>

bool PrinterHandle::Open(const OString& printerName, long access) {
    // kBestAccess is no access mask, so it is turned into two ordinary attempts here and never
    // reaches the spooler.
    if (access == kBestAccess)
        return Open(printerName, PRINTER_ALL_ACCESS) || Open(printerName, PRINTER_ACCESS_USE);

    Close();
    // An empty name would open the print server.
    std::wstring name(printerName.View());
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, static_cast<ACCESS_MASK>(access)};
    HANDLE opened = nullptr;
    if (name.empty() || !OpenPrinterW(name.data(), &opened, &defaults))
        return false;
    handle = opened;
    return true;
}

void PrinterHandle::Close() {
    // The handle is cleared as it is closed, so a second Close or the destructor does nothing.
    if (handle)
        ClosePrinter(std::exchange(handle, nullptr));
}

ByteVector ReadPrinterRecord(HANDLE printer, DWORD level) {
    return ReadSpoolerRecord(
        [&](BYTE* buffer, DWORD size, DWORD* needed) { return GetPrinterW(printer, level, buffer, size, needed); });
}

// Most records fit the first buffer, which spares the spooler a second call: each reads the printer's settings anew.
ByteVector ReadSpoolerRecord(const std::function<BOOL(BYTE*, DWORD, DWORD*)>& read) {
    constexpr size_t kUsualSize = 4096;
    ByteVector record(kUsualSize);
    DWORD needed = 0;
    while (!read(record.data(), record.size(), &needed)) {
        // A failure that asks for no more room is a real error, and trying again would loop
        // forever. If 6000 bytes are needed, the buffer grows from 4096 to 6000 and the call is
        // repeated.
        if (needed <= record.size())
            return {};
        record.resize(needed);
    }
    // The buffer isn't trimmed, so its size doesn't tell how many records it holds.
    return record;
}

OStringArray LocalPrinterNames() {
    DWORD count = 0;
    const ByteVector records = ReadSpoolerRecord([&](BYTE* buffer, DWORD size, DWORD* needed) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer, size, needed, &count);
    });
    OStringArray names;
    for (const PRINTER_INFO_4W& printer : RecordsIn<PRINTER_INFO_4W>(records, count)) {
        if (printer.pPrinterName)
            names.Add(printer.pPrinterName);
    }
    return names;
}
