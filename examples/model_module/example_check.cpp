// Succeeds when the library has taken up the module's control and finds its page. Given the name of a printer that
// the host installed for the module, it also opens that printer's Printing Preferences, as the print system does,
// and looks for the page among the sheet's tabs; that needs a display. It runs from the folder of the installed
// library, where the module and its archive are installed beside it.

#include "core/printer/printer_model.h"
#include "example_ui.h"
#include "frame/print_system.h"
#include "frame/prtlocale.h"
#include "printticket/xml/xml_document.h"
#include "printticket/xml/xml_document_tools.h"

#include <cstdio>
#include <string>
#include <vector>

extern "C" LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* sheet, LPARAM parameter);

using namespace Corvane::PrintTicketLib;

namespace {

constexpr const wchar_t* kPageTitle = L"Peeler";

// The part of the print system's common property sheet that collects the module's pages.
LONG_PTR CALLBACK CollectPages(HANDLE self, UINT function, LPARAM first, LPARAM second) {
    auto& pages = *static_cast<std::vector<HPROPSHEETPAGE>*>(self);
    switch (function) {
    case CPSFUNC_INSERT_PSUIPAGEW: {
        const auto& insertion = *reinterpret_cast<const INSERTPSUIPAGE_INFO*>(second);
        if (insertion.Type != PSUIPAGEINSERT_HPROPSHEETPAGE || !insertion.dwData1)
            return 0;
        pages.push_back(reinterpret_cast<HPROPSHEETPAGE>(insertion.dwData1));
        return static_cast<LONG_PTR>(insertion.dwData1);
    }
    case CPSFUNC_GET_PAGECOUNT:
        return static_cast<LONG_PTR>(pages.size());
    case CPSFUNC_GET_HPSUIPAGES: {
        const size_t count = std::min(pages.size(), static_cast<size_t>(second));
        std::copy_n(pages.begin(), count, reinterpret_cast<HANDLE*>(first));
        return static_cast<LONG_PTR>(count);
    }
    default:
        return 0;
    }
}

struct Sheet {
    bool printerFound = false;
    size_t pages = 0;
    // Windows need a display, which a test machine or a remote shell may lack.
    bool opened = false;
    std::vector<std::wstring> tabs;
};

// The titles of the tabs of the printer's Printing Preferences.
Sheet OpenSheet(std::wstring printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName.data(), &printer, nullptr))
        return {};
    Sheet sheet;
    sheet.printerFound = true;
    DOCUMENTPROPERTYHEADER header{sizeof(header), 0, printer, printerName.data(), nullptr, nullptr, 0, 0};
    std::vector<BYTE> settings(
        std::max<LONG>(DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header)), 0));
    header.pdmOut = reinterpret_cast<DEVMODEW*>(settings.data());
    header.cbOut = static_cast<DWORD>(settings.size());
    header.fMode = DM_OUT_BUFFER;

    std::vector<HPROPSHEETPAGE> pages;
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof(info);
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.Flags = PSUIINFO_UNICODE;
    info.hComPropSheet = &pages;
    info.pfnComPropSheet = CollectPages;
    info.lParamInit = reinterpret_cast<LPARAM>(&header);
    info.Reason = PROPSHEETUI_REASON_INIT;
    if (DrvDocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)) > 0 && !pages.empty()) {
        sheet.pages = pages.size();
        PROPSHEETHEADERW sheetHeader{};
        sheetHeader.dwSize = sizeof(sheetHeader);
        sheetHeader.dwFlags = PSH_MODELESS | PSH_NOCONTEXTHELP;
        sheetHeader.nPages = static_cast<UINT>(pages.size());
        sheetHeader.phpage = pages.data();
        const HWND window = reinterpret_cast<HWND>(PropertySheetW(&sheetHeader));
        sheet.opened = window != nullptr && window != reinterpret_cast<HWND>(-1);
        const HWND tabControl = sheet.opened ? PropSheet_GetTabControl(window) : nullptr;
        for (int i = 0; tabControl && i < TabCtrl_GetItemCount(tabControl); ++i) {
            wchar_t title[128] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = title;
            item.cchTextMax = std::size(title);
            TabCtrl_GetItem(tabControl, i, &item);
            sheet.tabs.emplace_back(title);
        }
        if (sheet.opened)
            DestroyWindow(window);
    }
    info.Reason = PROPSHEETUI_REASON_DESTROY;
    DrvDocumentPropertySheets(&info, 0);
    ClosePrinter(printer);
    return sheet;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::unique_ptr<PrinterModel> model(PrinterModel::Create(L"Example", L"", L"Peeler"));
    ExampleUI ui;
    ui.PrinterlessInit(model.get());
    if (!ui.GetModel()) {
        std::puts("Example.ddz is not beside the library.");
        return 1;
    }

    XmlDocument ticket = XmlDocumentTools::CreateDefaultPrintTicketDocument();
    XmlDocument capabilities = XmlDocumentTools::CreateDefaultPrintCapabilitiesDocument();
    Types::PrintTicketCommandDisposition disposition{};
    ui.GetPrintCapabilities(&ticket, &capabilities, disposition);
    const bool hasControl = capabilities.ExportToString().Find(L"Peel labels") != XmlString::kNotFound;
    const bool hasPage = ui.GetLocale().GetDialog(ExampleUI::kPeelerPage) != nullptr;
    std::printf("control: %s, page: %s\n", hasControl ? "found" : "missing", hasPage ? "found" : "missing");
    if (argc < 2)
        return hasControl && hasPage ? 0 : 1;

    const Sheet sheet = OpenSheet(argv[1]);
    if (!sheet.printerFound) {
        std::printf("There is no printer %ls: the host's add-printer installs one.\n", argv[1]);
        return 1;
    }
    if (sheet.pages == 0) {
        std::printf("The library gave the Printing Preferences of %ls no pages.\n", argv[1]);
        return 1;
    }
    if (!sheet.opened) {
        std::printf("The Printing Preferences of %ls could not open: windows need a display, and there is none.\n",
                    argv[1]);
        return 1;
    }
    const bool inSheet = std::ranges::find(sheet.tabs, kPageTitle) != sheet.tabs.end();
    std::printf("tabs of the sheet: %zu, the page among them: %s\n", sheet.tabs.size(), inSheet ? "yes" : "no");
    return hasControl && hasPage && inSheet ? 0 : 1;
}
