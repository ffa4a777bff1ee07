#pragma once

#include "core/base/ostring.h"
#include "frame/print_system.h"

#include <functional>
#include <vector>

// The print system's side of a driver's property sheet: it collects the module's pages, shows them, and passes their
// results back. It answers the four callbacks that the library uses.
class CommonSheet {
public:
    using Module = LONG(WINAPI*)(PROPSHEETUI_INFO*, LPARAM);

    // Has the module add its pages. The header must outlive the sheet. A module that asks for the property title
    // gets its name followed by `titleSuffix`, as Windows titles the sheet: " Printing Preferences" for a document's.
    CommonSheet(Module module, void* header, const wchar_t* titleSuffix = L" Properties");
    CommonSheet(const CommonSheet&) = delete;
    CommonSheet& operator=(const CommonSheet&) = delete;
    ~CommonSheet();

    // What PropertySheetW returns; -1 as well when the module refused, or no page came up. Call it once.
    INT_PTR Show(DWORD flags = 0);
    // CPSUI_OK or CPSUI_CANCEL, as the pages last reported.
    ULONG_PTR Result() const { return info.Result; }

    // Runs whenever a page reports that its changes were applied.
    std::function<void()> onApplied;

private:
    static LONG_PTR CALLBACK Callback(HANDLE self, UINT function, LPARAM first, LPARAM second);
    LONG Ask(WORD reason, void* parameter);
    LONG_PTR InsertPage(const INSERTPSUIPAGE_INFO& insertion);
    LONG_PTR SetResult(HANDLE page, LRESULT result);

    Module module;
    const wchar_t* titleSuffix;
    PROPSHEETUI_INFO info{};
    std::vector<HPROPSHEETPAGE> pages;
    bool accepted = false;
    bool shown = false;
    bool reported = false;
};

// Each shows a sheet of an installed printer from the printer's own module, and keeps what is applied. They throw
// OException when it can't be shown.
void ShowPrintingPreferences(const OString& printerName);
void ShowPrinterProperties(const OString& printerName);
