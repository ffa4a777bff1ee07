#include "host/sheets/common_sheet.h"

#include "core/base/driver_utility.h"
#include "core/base/exception.h"
#include "core/base/handles.h"
#include "core/printer/devmode.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_info.h"
#include "family/ui/sheet_exports.h"
#include "frame/prtui.h"

namespace {

void Open(PrinterHandle& printer, const OString& name) {
    if (!printer.Open(name))
        throw OException::FromLastError("cannot open the printer " + name);
}

// The sheet function of the printer's configuration module, which stays loaded.
CommonSheet::Module SheetsOf(const OString& printerName, const char* function) {
    const OString path = DriverUtility::GetDriverFile(PrinterInfo(printerName).GetFamilyName() + ".dll");
    const HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const auto sheets = GetProcedure<CommonSheet::Module>(module, function);
    if (!sheets)
        throw OException("the printer's module " + path + " has no " + function);
    return sheets;
}

void ShowOrThrow(CommonSheet& sheet) {
    if (sheet.Show() < 0)
        throw OException("cannot show the sheet; is there a display?");
}

}  // namespace

CommonSheet::CommonSheet(Module module, void* header, const wchar_t* titleSuffix)
    : module(module), titleSuffix(titleSuffix) {
    info.cbSize = sizeof(info);
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Flags = PSUIINFO_UNICODE;
    info.hComPropSheet = this;
    info.pfnComPropSheet = Callback;
    info.lParamInit = reinterpret_cast<LPARAM>(header);
    accepted = Ask(PROPSHEETUI_REASON_INIT, header) > 0;
}

CommonSheet::~CommonSheet() {
    for (size_t i = 0; !shown && i < pages.size(); ++i)
        DestroyPropertySheetPage(pages[i]);
    Ask(PROPSHEETUI_REASON_DESTROY, nullptr);
}

LONG CommonSheet::Ask(WORD reason, void* parameter) {
    info.Reason = reason;
    return module(&info, reinterpret_cast<LPARAM>(parameter));
}

INT_PTR CommonSheet::Show(DWORD flags) {
    PROPSHEETUI_INFO_HEADER wishes{};
    wishes.cbSize = sizeof(wishes);
    if (!accepted || pages.empty() || Ask(PROPSHEETUI_REASON_GET_INFO_HEADER, &wishes) <= 0)
        return -1;
    const OString title = OString(wishes.pTitle) + (wishes.Flags & PSUIHDRF_PROPTITLE ? titleSuffix : L"");
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_NOCONTEXTHELP | flags;
    header.hInstance = wishes.hInst;
    header.pszCaption = title;
    header.nPages = static_cast<UINT>(pages.size());
    header.phpage = pages.data();
    shown = true;
    const INT_PTR outcome = PropertySheetW(&header);
    // Without a display Wine answers 0, as if the user had cancelled. But then a page would have said so.
    return outcome == 0 && !reported ? -1 : outcome;
}

LONG_PTR CALLBACK CommonSheet::Callback(HANDLE self, UINT function, LPARAM first, LPARAM second) {
    CommonSheet& sheet = *static_cast<CommonSheet*>(self);
    switch (function) {
    case CPSFUNC_GET_PAGECOUNT:
        return std::ssize(sheet.pages);
    case CPSFUNC_GET_HPSUIPAGES: {
        const LPARAM count = std::min<LPARAM>(second, std::ssize(sheet.pages));
        std::copy_n(sheet.pages.begin(), count, reinterpret_cast<HANDLE*>(first));
        return count;
    }
    case CPSFUNC_INSERT_PSUIPAGEW:
        return sheet.InsertPage(*reinterpret_cast<const INSERTPSUIPAGE_INFO*>(second));
    case CPSFUNC_SET_RESULT:
        return sheet.SetResult(reinterpret_cast<HANDLE>(first), second);
    default:
        return 0;
    }
}

LONG_PTR CommonSheet::InsertPage(const INSERTPSUIPAGE_INFO& insertion) {
    if (insertion.Type != PSUIPAGEINSERT_HPROPSHEETPAGE || insertion.Mode != INSPSUIPAGE_MODE_LAST_CHILD ||
        !insertion.dwData1)
        return 0;
    pages.push_back(reinterpret_cast<HPROPSHEETPAGE>(insertion.dwData1));
    return static_cast<LONG_PTR>(insertion.dwData1);
}

LONG_PTR CommonSheet::SetResult(HANDLE page, LRESULT result) {
    if (std::ranges::count(pages, page) == 0)
        return 0;
    reported = true;
    SETRESULT_INFO report{sizeof(report), 0, page, result};
    Ask(PROPSHEETUI_REASON_SET_RESULT, &report);
    if (result == CPSUI_OK && onApplied)
        onApplied();
    return 1;
}

void ShowPrintingPreferences(const OString& printerName) {
    PrinterHandle printer;
    Open(printer, printerName);
    std::wstring name(printerName.View());
    DOCUMENTPROPERTYHEADER header{sizeof(header), 0, printer, name.data(), nullptr, nullptr, 0, 0};
    const CommonSheet::Module module = SheetsOf(printerName, "DrvDocumentPropertySheets");
    ByteVector settings(std::max<LONG>(module(nullptr, reinterpret_cast<LPARAM>(&header)), 0));
    header.pdmOut = reinterpret_cast<DEVMODEW*>(settings.data());
    header.cbOut = static_cast<DWORD>(settings.size());
    header.fMode = DM_IN_PROMPT | DM_OUT_BUFFER | prtui::kDefaultDevMode;

    bool kept = true;
    CommonSheet sheet(module, &header, L" Printing Preferences");
    sheet.onApplied = [&] { kept = PrinterInfo(printerName).SetDevMode(AsDevMode(settings)); };
    ShowOrThrow(sheet);
    if (!kept)
        throw OException("the spooler did not take the new settings");
}

void ShowPrinterProperties(const OString& printerName) {
    PrinterHandle printer;
    Open(printer, printerName);
    std::wstring name(printerName.View());
    DEVICEPROPERTYHEADER header{sizeof(header), 0, printer, name.data()};
    CommonSheet sheet(SheetsOf(printerName, "DrvDevicePropertySheets"), &header);
    ShowOrThrow(sheet);
}
