/*
 * Times the driver's property sheet, from making the sheet object to the painted window, as a
 * ratio to a plain property sheet with the same dialog templates. Both contestants are modeless,
 * so each call hands back a window that Painted can draw at once. MedianRatio runs the two
 * lambdas, and their windows collect in one list that is emptied only when the function returns.
 */
#include "bench.h"
#include "family/ui/sheet_exports.h"
#include "host/sheets/common_sheet.h"
#include "support/sample_ui.h"

#include <list>

namespace {

// The sheets stay until the measuring is over, so that closing them isn't counted.
UniqueWindow Painted(INT_PTR sheet) {
    UniqueWindow window(reinterpret_cast<HWND>(sheet));
    // RDW_UPDATENOW paints the window and its children before the call returns, so the painting
    // falls inside the measured time.
    RedrawWindow(window.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ShowWindow(window.get(), SW_HIDE);
    return window;
}

// The sheet of the driver and a bare one with the same templates, by turns.
double DriverSheetToBareSheet(const SamplePrinter& printer) {
    std::wstring name(printer.Name().View());
    DOCUMENTPROPERTYHEADER driverHeader{sizeof(driverHeader), 0, printer.Handle(), name.data(), nullptr, nullptr, 0,
                                        DM_IN_PROMPT};
    // A list keeps its elements in place as it grows. Declared before `windows`, it is destroyed
    // after it, so each sheet object outlives its window.
    std::list<CommonSheet> sheets;

    const auto ui = MakeUI(printer);
    std::vector<PROPSHEETPAGEW> pages;
    for (const char* dialog : {"*:PAGE_SETUP", "*:GRAPHICS", "CVS:QUALITY", "*:ABOUT"}) {
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof(page);
        page.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP;
        page.hInstance = GetModuleHandleW(L"Corvane_ConfigBase.dll");
        page.pResource = ui->GetLocale().GetDialog(dialog);
        page.pfnDlgProc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
        // A template that isn't found leaves no page, and nPages below counts only those that
        // were.
        if (page.pResource)
            pages.push_back(page);
    }
    PROPSHEETHEADERW bareHeader{};
    bareHeader.dwSize = sizeof(bareHeader);
    bareHeader.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
    bareHeader.pszCaption = L"Bare";
    bareHeader.nPages = static_cast<UINT>(pages.size());
    bareHeader.ppsp = pages.data();

    std::list<UniqueWindow> windows;
    return MedianRatio(
        [&] {
            windows.push_back(
                Painted(sheets.emplace_back(DrvDocumentPropertySheets, &driverHeader).Show(PSH_MODELESS)));
        },
        [&] { windows.push_back(Painted(PropertySheetW(&bareHeader))); });
}

const BenchRow kFirstPage("UI object to first page painted / bare sheet", 1.6, [] {
    const SamplePrinter printer;
    return DriverSheetToBareSheet(printer);
});

}  // namespace
