#include "core/base/ofile.h"
#include "core/printer/kds.h"
#include "core/printer/printer_handle.h"
#include "core/proxy/driver_dll_proxy.h"
#include "frame/settings_file.h"
#include "host/commands.h"

namespace {

// The access layer reports nothing and imports whatever it finds, so the file is checked here.
bool IsSettingsFile(OFile& file) {
    const SettingsFileKind kind = IdentifySettingsFile(file);
    if (kind == SettingsFileKind::Unreadable)
        return false;
    if (kind != SettingsFileKind::Sections)
        return true;
    const OStringArray lines = KDS_ReadLines(file);
    return !lines.IsEmpty() && lines[0].StartsWith("<driver ");
}

uint64_t OpenPrinterContext(DriverDLLProxy& proxy, const Invocation& invocation) {
    const std::wstring name = UsePrinter(invocation);
    PrinterHandle printer;
    const uint64_t context = printer.Open(name) ? proxy.DAL_Printer_Open(printer) : 0;
    if (!context)
        throw CommandError{L"can't open the printer " + name};
    return context;
}

}  // namespace

void ExportSettings(const Invocation& invocation) {
    const std::wstring& path = invocation.arguments[0];
    DriverDLLProxy proxy;
    const uint64_t context = OpenPrinterContext(proxy, invocation);

    // Written beside the target and then moved, so that a failure leaves an earlier file alone.
    const OString draft = OString(path) + ".part";
    proxy.DAL_Settings_Export(context, draft, kSettingsAll);
    if (!MoveFileExW(draft, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        OFile::Delete(draft);
        throw CommandError{L"can't write " + path};
    }
}

void ImportSettings(const Invocation& invocation) {
    const std::wstring& path = invocation.arguments[0];
    if (OFile file; !file.Open(path, OFile::kRead))
        throw CommandError{L"can't read " + path};
    else if (!IsSettingsFile(file))
        throw CommandError{path + L" is no settings file"};

    DriverDLLProxy proxy;
    const uint64_t context = OpenPrinterContext(proxy, invocation);
    SetLastError(ERROR_SUCCESS);
    proxy.DAL_Settings_Import(context, path, kSettingsAll);
    if (GetLastError() == ERROR_ACCESS_DENIED)
        throw CommandError{L"only a user with the rights may change the settings of " + invocation.printer};
    proxy.DAL_Settings_Save(context);
}
