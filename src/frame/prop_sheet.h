#pragma once

#include "configbase_api.h"
#include "core/base/ostring.h"
#include "core/base/win32.h"

#include <vector>

class prtui;

// A page for any sheet of the UI object; null without a template or a procedure.
HPROPSHEETPAGE CreateSheetPage(prtui* ui, const void* dialogTemplate, DLGPROC procedure,
                               const wchar_t* tabTitle = nullptr);

// A property sheet or wizard of the library's own, outside the print system's sheet. It is shown once.
class CONFIGBASE_API prtPropSheet {
public:
    enum PropertySheetOptions : int { kDefaultOptions = 0, kNoContextHelp = 0x01 };

    prtPropSheet() = default;
    // As Init and SetTitle.
    prtPropSheet(prtui* ui, const OString& title, PropertySheetOptions options = kDefaultOptions);
    prtPropSheet(const prtPropSheet&) = delete;
    prtPropSheet& operator=(const prtPropSheet&) = delete;
    virtual ~prtPropSheet();

    void Init(prtui* owner, PropertySheetOptions options = kDefaultOptions);
    void SetTitle(const OString& text) { title = text; }
    void SetStartPage(int index) { startPage = index; }
    // PSH_ flags.
    void SetFlags(DWORD added) { flags |= added; }
    void ClearFlags(DWORD removed) { flags &= ~removed; }

    // Without a procedure, that of the page table is used. A page without a template or a procedure is not added.
    bool AddPage(const OString& dialogName, DLGPROC procedure = nullptr, const wchar_t* tabTitle = nullptr);
    bool AddPageTemplate(const void* dialogTemplate, DLGPROC procedure, const wchar_t* tabTitle = nullptr);
    int GetPageCount() const { return static_cast<int>(pages.size()); }

    // IDOK when the user saved changes, else IDCANCEL; never 0.
    int Display(HWND parent);

private:
    prtui* ui = nullptr;
    OString title;
    DWORD flags = 0;
    int startPage = 0;
    std::vector<HPROPSHEETPAGE> pages;
    bool shown = false;
};
