#include "comm/policy/network_policy.h"
#include "core/base/crc32.h"
#include "core/base/data_set.h"
#include "core/base/process_utility.h"
#include "frame/cache_parameters.h"
#include "frame/common_ids.h"
#include "frame/module/module.h"
#include "frame/page_table.h"
#include "frame/print_system.h"
#include "frame/prop_sheet.h"
#include "frame/properties_hook.h"
#include "frame/prtpage.h"

namespace {

// A request from the label-design application, for the next printer-properties sheet only.
constexpr char kApplicationRequestKey[] = "DATA:QM Message";
constexpr DWORD kShowCacheOnly = 4;
constexpr char kAboutPage[] = "*:ABOUT";

bool HasAnyFonts(const PrinterModel& model) {
    return model.HasDeviceFonts() || model.CanDownloadFont() || model.HasBarCodes() || model.HasRFID() ||
           model.HasMagStripe();
}

void CopyDevMode(DEVMODEW* target, const DEVMODEW* source) {
    std::ranges::copy(DevModeBytes(source), reinterpret_cast<BYTE*>(target));
}

}  // namespace

long prtui::InitDevSheets(PROPSHEETUI_INFO* info, LPARAM, DEVICEPROPERTYHEADER*) {
    const DWORD request = GetRegistry().GetDWORD(kApplicationRequestKey);
    if (request != 0)
        GetRegistry().SetDWORD(kApplicationRequestKey, 0);
    if (request == kShowCacheOnly)
        DisableSplash();
    BuildSheet(*info, request == kShowCacheOnly ? kCachePages : kDevicePages);
    if (inShell || ProcessUtility::GetCurrentProcessName().MakeLower().Contains("rundll32.exe"))
        WatchForPrinterProperties(this);
    return 1;
}

long prtui::InitDocSheets(PROPSHEETUI_INFO* info, LPARAM, DOCUMENTPROPERTYHEADER*) {
    if (!is_default_dm())
        DisableSplash();
    BuildSheet(*info, kPageSetupPage | kGraphicsPage);
    return 1;
}

void prtui::BuildSheet(PROPSHEETUI_INFO& info, unsigned long pageBits) {
    comPropSheet = info.hComPropSheet;
    comPropSheetCallback = info.pfnComPropSheet;
    AddPages(pageBits);
    AddAboutPage();

    pageHandles.assign(std::max<LONG>(static_cast<LONG>(CallSheet(CPSFUNC_GET_PAGECOUNT, 0, 0)), 0), nullptr);
    if (!pageHandles.empty())
        CallSheet(CPSFUNC_GET_HPSUIPAGES, reinterpret_cast<LPARAM>(pageHandles.data()), pageHandles.size());
    info.UserData = reinterpret_cast<ULONG_PTR>(this);
    info.Result = CPSUI_CANCEL;
}

LONG_PTR prtui::CallSheet(UINT function, LPARAM first, LPARAM second) {
    return comPropSheetCallback ? comPropSheetCallback(comPropSheet, function, first, second) : 0;
}

long prtui::AddPages(unsigned long pageBits) {
    std::vector<const char*> names;
    if (pageBits & kPageSetupPage)
        names.push_back("*:PAGE_SETUP");
    if (pageBits & kGraphicsPage)
        names.push_back(model->IsThermalCardPrinter() ? "*:GRAPHICS_CARD" : "*:GRAPHICS");
    if ((pageBits & kDevicePages) && HasAnyFonts(*model)) {
        names.push_back("*:FONTS");
        hasFontsPage = true;
    }
    if (pageBits & kDevicePages)
        names.push_back("*:TOOLS");
    if (pageBits & kCachePages) {
        CacheParameters cache;
        GetCacheParameters(cache);
        if (!cache.cacheLocationIds.IsEmpty())
            names.insert(names.end(), {"*:CACHE/SETTINGS", "*:CACHE/CONTENTS"});
    }
    for (const char* name : names)
        AddPropertyPage(name, FindPageProcedure(name));
    return static_cast<long>(names.size());
}

bool prtui::AddPropertyPage(const OString& dialogName, DLGPROC procedure) {
    const HPROPSHEETPAGE page = CreateSheetPage(this, locale.GetDialog(dialogName), procedure);
    if (!page)
        return false;
    const INSERTPSUIPAGE_INFO insertion{sizeof(insertion),
                                        PSUIPAGEINSERT_HPROPSHEETPAGE,
                                        INSPSUIPAGE_MODE_LAST_CHILD,
                                        reinterpret_cast<ULONG_PTR>(page),
                                        0,
                                        0};
    if (CallSheet(CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&insertion)) != 0)
        return true;
    // A page that no sheet took is still ours.
    DestroyPropertySheetPage(page);
    return false;
}

// The OEM chooses the template; the page class is the same for all of them.
bool prtui::AddAboutPage() {
    if (model->IsPelvoConnectorDriver() && !GetRegistry().GetBool("LOCAL:Diagnostics/UI/ForceAboutPageVisible"))
        return false;
    return AddPropertyPage(model->GetOEMDataset().GetString("About.Template"), FindPageProcedure(kAboutPage));
}

bool prtui::ShowSplash() const {
    return splashEnabled && model->GetOEMDataset().GetBool("About.Default");
}

long prtui::ReasonGetInfoHeader(PROPSHEETUI_INFO*, PROPSHEETUI_INFO_HEADER* header, wchar_t* title) {
    header->Flags = PSUIHDRF_PROPTITLE;
    header->pTitle = title;
    header->hInst = GetModuleInstance();
    header->IconID = IDI_CPSUI_POSTSCRIPT;
    return 1;
}

void prtui::Apply(HWND sheet) {
    if (flags & kNoSheet)
        return;
    DecideRights(true);
    if (workingDevMode && !acceptedBytes.empty() && CRC32(workingDevMode, DevModeSize(workingDevMode)) != baselineCRC) {
        if (IsRestricted() && networkPolicy->GetShareSettingsBetweenUsers())
            RefuseChanges(sheet);
        else
            AcceptWorkingDevMode();
    }
    if (workingDevMode && !IsRestricted())
        ShareWorkingDevMode();
    SetSheetResult(CPSUI_OK);
}

void prtui::Cancel() {
    SetSheetResult(CPSUI_CANCEL);
}

void prtui::RefuseChanges(HWND sheet) {
    CopyDevMode(workingDevMode, GetAcceptedDevMode());
    PostMessageW(sheet, PSM_QUERYSIBLINGS, prtpage::kRefreshPages, TRUE);
    prtpage(this, sheet).Message(IDS_SETTINGS_RESTRICTED, IDS_ACCESS_DENIED, MB_ICONERROR);
}

void prtui::ShareWorkingDevMode() {
    if (is_default_dm()) {
        networkPolicy->SaveSharedDevMode(GetWorkingSettings());
        return;
    }
    if (!networkPolicy->GetShareSettingsBetweenDocuments())
        return;
    // This document's paper and copies must not become everybody's, so the printer's own are put back first.
    auto* name = const_cast<wchar_t*>(printerName.c_str());
    const LONG size = DocumentPropertiesW(nullptr, printerHandle, name, nullptr, nullptr, 0);
    if (size <= 0)
        return;
    ByteVector current(size);
    auto* buffer = reinterpret_cast<DEVMODEW*>(current.data());
    // Wine hands the driver the output's own dmSize as the buffer's capacity, so the buffer states its size there.
    buffer->dmSize = static_cast<WORD>(std::min<LONG>(size, USHRT_MAX));
    if (DocumentPropertiesW(nullptr, printerHandle, name, buffer, nullptr, DM_OUT_BUFFER) < 0)
        return;
    DevMode shared(GetPrtConfigDependencies());
    shared.CreateCopy(workingDevMode);
    shared.MergeDocumentSettings(AsDevMode(current), model);
    networkPolicy->SaveSharedDevMode(shared);
}

// The print system passes a result on to whoever added the named page.
void prtui::SetSheetResult(LPARAM result) {
    constexpr size_t kFromEnd = 3;
    if (pageHandles.empty())
        return;
    const HANDLE page = pageHandles[pageHandles.size() >= kFromEnd ? pageHandles.size() - kFromEnd : 0];
    CallSheet(CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(page), result);
}

long prtui::ReasonSetResult(PROPSHEETUI_INFO* info, SETRESULT_INFO* result, DOCUMENTPROPERTYHEADER* header) {
    const DWORD mode = header && header->pdmOut ? header->fMode : 0;
    if (result->Result == CPSUI_OK && (mode & (DM_OUT_DEFAULT | DM_OUT_BUFFER))) {
        if (header->pdmOut == header->pdmIn)
            DevMode::MergeDevMode(GetPrtConfigDependencies(), header->pdmOut, workingDevMode, model);
        else
            CopyDevModeWithin(header->pdmOut, header->cbOut, workingDevMode);
    } else if (result->Result == CPSUI_CANCEL && (mode & DM_OUT_BUFFER)) {
        // An application's own DEVMODE that is shorter than ours keeps its size.
        if (header->pdmOut == header->pdmIn && DevModeSize(header->pdmIn) < acceptedBytes.size())
            DevMode::MergeDevMode(GetPrtConfigDependencies(), header->pdmOut, GetAcceptedDevMode(), model);
        else
            CopyDevModeWithin(header->pdmOut, header->cbOut, GetAcceptedDevMode());
    }
    info->Result = result->Result;
    return 1;
}
