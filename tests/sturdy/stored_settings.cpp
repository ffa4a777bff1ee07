/*
 * Turns what is stored for a printer into one string that tests can compare. StoredSettings dumps
 * a registry tree from each hive through DumpKey and then, if the printer opens, appends the two
 * DEVMODEs that DevModeOf reads.
 */
#include "sturdy/stored_settings.h"

#include "core/base/byte_reader.h"
#include "core/base/handles.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"

#include <vector>

namespace {

// Names and values in a stable order: the order of the registry's own listing.
void DumpKey(HKEY parent, const std::wstring& path, std::string& out) {
    UniqueKey key;
    // A key that does not open adds nothing, while an empty one adds its path, so creating a key
    // changes the snapshot.
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return;
    out += OString(path).ToUTF8() + "\n";
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 20);
    for (DWORD i = 0;; ++i) {
        // The call overwrites both lengths with what it found, so each turn sets them back to the
        // full buffers.
        DWORD nameLength = name.size(), size = data.size(), type = 0;
        if (RegEnumValueW(key.get(), i, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        out += OString(std::wstring_view(name.data(), nameLength)).ToUTF8() + "=" + std::to_string(type) + ":" +
               std::string(reinterpret_cast<const char*>(data.data()), size) + "\n";
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = name.size();
        if (RegEnumKeyExW(key.get(), i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        DumpKey(parent, path + L"\\" + std::wstring(name.data(), nameLength), out);
    }
}

std::string DevModeOf(HANDLE printer, DWORD level) {
    const ByteVector record = ReadPrinterRecord(printer, level);
    const DEVMODEW* devMode = nullptr;
    if (level == 2 && record.size() >= sizeof(PRINTER_INFO_2W))
        devMode = reinterpret_cast<const PRINTER_INFO_2W*>(record.data())->pDevMode;
    if (level == 9 && record.size() >= sizeof(PRINTER_INFO_9W))
        devMode = reinterpret_cast<const PRINTER_INFO_9W*>(record.data())->pDevMode;
    if (!devMode)
        return "none\n";
    // The pointer leads into `record`, so the bytes are copied before that goes. The driver's
    // private part follows the public one and counts too: 220 + 80 gives 300 bytes.
    return std::string(reinterpret_cast<const char*>(devMode), devMode->dmSize + devMode->dmDriverExtra) + "\n";
}

}  // namespace

std::string StoredSettings(const OString& printerName) {
    std::string out;
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        DumpKey(hive, L"SOFTWARE\\Corvanix", out);
    PrinterHandle printer;
    if (printer.Open(printerName)) {
        out += DevModeOf(printer, 2);
        out += DevModeOf(printer, 9);
    }
    return out;
}
