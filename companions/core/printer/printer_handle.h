#pragma once

#include "core/base/byte_reader.h"
#include "core/base/ostring.h"
#include "core/base/ostring_array.h"
#include "core/base/win32.h"
#include "core/core_api.h"

#include <functional>

// Owns a spooler handle.
class CORE_API PrinterHandle {
public:
    // The best access that the user is granted: all of it, or else enough to print.
    static constexpr long kBestAccess = -1;

    PrinterHandle() = default;
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    ~PrinterHandle() { Close(); }

    bool Open(const OString& printerName, long access = kBestAccess);
    void Close();

    HANDLE Get() const { return handle; }
    operator HANDLE() const { return handle; }

private:
    HANDLE handle = nullptr;
};

// The lock of the administrators' (LockScope::kAdministrators) under which printers are installed and removed in turn,
// in every session.
inline constexpr const wchar_t* kInstallationLockName = L"Corvane Printer Installation";

// Calls a spooler function with a buffer, its size and the size needed, until the buffer is big enough. Empty on
// failure.
CORE_API ByteVector ReadSpoolerRecord(const std::function<BOOL(BYTE*, DWORD, DWORD*)>& read);
// The PRINTER_INFO record of a level with the data it points at; empty when the spooler doesn't give it.
CORE_API ByteVector ReadPrinterRecord(HANDLE printer, DWORD level);

// The records at the start of what an Enum function of the spooler gave.
template <class Record>
std::span<const Record> RecordsIn(const ByteVector& bytes, size_t count) {
    return {reinterpret_cast<const Record*>(bytes.data()), std::min(count, bytes.size() / sizeof(Record))};
}

// The printers of this computer's spooler, by name.
CORE_API OStringArray LocalPrinterNames();
