// Succeeds when the library has taken up the module's control and finds its page. Given the name of a printer that
// the host installed for the module, it also opens that printer's Printing Preferences, as the print system does,
// and looks for the page among the sheet's tabs.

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

// The titles of the tabs of the printer's Printing Preferences.
std::vector<std::wstring> SheetTabs(std::wstring printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName.data(), &printer, nullptr))
        return {};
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
    std::vector<std::wstring> tabs;
    if (DrvDocumentPropertySheets(&info, reinterpret_cast<LPARAM>(&header)) > 0 && !pages.empty()) {
        PROPSHEETHEADERW sheet{};
        sheet.dwSize = sizeof(sheet);
        sheet.dwFlags = PSH_MODELESS | PSH_NOCONTEXTHELP;
        sheet.nPages = static_cast<UINT>(pages.size());
        sheet.phpage = pages.data();
        const HWND window = reinterpret_cast<HWND>(PropertySheetW(&sheet));
        const HWND tabControl = window ? PropSheet_GetTabControl(window) : nullptr;
        for (int i = 0; tabControl && i < TabCtrl_GetItemCount(tabControl); ++i) {
            wchar_t title[128] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = title;
            item.cchTextMax = std::size(title);
            TabCtrl_GetItem(tabControl, i, &item);
            tabs.emplace_back(title);
        }
        if (window)
            DestroyWindow(window);
    }
    info.Reason = PROPSHEETUI_REASON_DESTROY;
    DrvDocumentPropertySheets(&info, 0);
    ClosePrinter(printer);
    return tabs;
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

    const std::vector<std::wstring> tabs = SheetTabs(argv[1]);
    const bool inSheet = std::ranges::find(tabs, kPageTitle) != tabs.end();
    std::printf("tabs of the sheet: %zu, the page among them: %s\n", tabs.size(), inSheet ? "yes" : "no");
    return hasControl && hasPage && inSheet ? 0 : 1;
}
