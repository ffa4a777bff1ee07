#include "bench.h"
#include "family/ui/sheet_exports.h"
#include "host/sheets/common_sheet.h"
#include "support/sample_ui.h"

#include <list>

namespace {

// The sheets stay until the measuring is over, so that closing them isn't counted.
UniqueWindow Painted(INT_PTR sheet) {
    UniqueWindow window(reinterpret_cast<HWND>(sheet));
    RedrawWindow(window.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ShowWindow(window.get(), SW_HIDE);
    return window;
}

double DriverSheetSeconds(const SamplePrinter& printer) {
    std::wstring name(printer.Name().View());
    DOCUMENTPROPERTYHEADER header{sizeof(header), 0, printer.Handle(), name.data(), nullptr, nullptr, 0, DM_IN_PROMPT};
    std::list<CommonSheet> sheets;
    std::list<UniqueWindow> windows;
    return MedianSeconds([&] {
        windows.push_back(Painted(sheets.emplace_back(DrvDocumentPropertySheets, &header).Show(PSH_MODELESS)));
    });
}

double BareSheetSeconds(const SamplePrinter& printer) {
    const auto ui = MakeUI(printer);
    std::vector<PROPSHEETPAGEW> pages;
    for (const char* name : {"*:PAGE_SETUP", "*:GRAPHICS", "CVS:QUALITY", "*:ABOUT"}) {
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof(page);
        page.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP;
        page.hInstance = GetModuleHandleW(L"Corvane_ConfigBase.dll");
        page.pResource = ui->GetLocale().GetDialog(name);
        page.pfnDlgProc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
        if (page.pResource)
            pages.push_back(page);
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    header.pszCaption = L"Bare";
    header.nPages = static_cast<UINT>(pages.size());
    header.ppsp = pages.data();
    std::list<UniqueWindow> windows;
    return MedianSeconds([&] { windows.push_back(Painted(PropertySheetW(&header))); });
}

const BenchRow kFirstPage("UI object to first page painted / bare sheet", 1.6, [] {
    const SamplePrinter printer;
    return DriverSheetSeconds(printer) / BareSheetSeconds(printer);
});

}  // namespace
