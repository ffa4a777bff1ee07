#include "frame/prop_sheet.h"

#include "frame/module/module.h"
#include "frame/page_table.h"
#include "frame/prtui.h"
#include "ui/activation_context.h"

HPROPSHEETPAGE CreateSheetPage(prtui* ui, const void* dialogTemplate, DLGPROC procedure, const wchar_t* tabTitle) {
    if (!dialogTemplate || !procedure)
        return nullptr;
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP | (tabTitle ? PSP_USETITLE : 0);
    page.hInstance = GetModuleInstance();
    page.pResource = static_cast<const DLGTEMPLATE*>(dialogTemplate);
    page.pszTitle = tabTitle;
    page.pfnDlgProc = procedure;
    page.lParam = reinterpret_cast<LPARAM>(ui);
    return Fusion_CreatePropertySheetPageW(&page);
}

prtPropSheet::prtPropSheet(prtui* ui, const OString& title, PropertySheetOptions options) : title(title) {
    Init(ui, options);
}

// A sheet that was shown has destroyed its pages itself.
prtPropSheet::~prtPropSheet() {
    if (shown)
        return;
    for (const HPROPSHEETPAGE page : pages)
        DestroyPropertySheetPage(page);
}

void prtPropSheet::Init(prtui* owner, PropertySheetOptions options) {
    ui = owner;
    flags = PSH_HASHELP | (options & kNoContextHelp ? PSH_NOCONTEXTHELP : 0);
    startPage = 0;
}

bool prtPropSheet::AddPage(const OString& dialogName, DLGPROC procedure, const wchar_t* tabTitle) {
    return AddPageTemplate(ui->GetLocale().GetDialog(dialogName), procedure ? procedure : FindPageProcedure(dialogName),
                           tabTitle);
}

bool prtPropSheet::AddPageTemplate(const void* dialogTemplate, DLGPROC procedure, const wchar_t* tabTitle) {
    const HPROPSHEETPAGE page = CreateSheetPage(ui, dialogTemplate, procedure, tabTitle);
    if (page)
        pages.push_back(page);
    return page != nullptr;
}

int prtPropSheet::Display(HWND parent) {
    if (pages.empty() || std::exchange(shown, true))
        return IDCANCEL;
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = flags;
    // The whole window of a calling page must wait, not the page alone.
    header.hwndParent = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    header.hInstance = GetModuleInstance();
    header.pszCaption = title;
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = startPage;
    header.phpage = pages.data();
    const ActivationContextScope context;
    return PropertySheetW(&header) > 0 ? IDOK : IDCANCEL;
}
