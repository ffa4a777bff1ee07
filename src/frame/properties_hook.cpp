#include "frame/properties_hook.h"

#include "core/base/exception.h"
#include "frame/module/module.h"
#include "frame/prtui.h"
#include "ui/window.h"

namespace {

// Items of the system's dialogs.
constexpr int kPrinterNameItem = 3001;
constexpr int kTestPageButton = 3007;
constexpr int kFirstWatchEndingItem = 3227;
constexpr int kSecondWatchEndingItem = 3228;

LRESULT CALLBACK GeneralPageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR owner) {
    if (message == WM_COMMAND && wParam == MAKEWPARAM(kTestPageButton, BN_CLICKED)) {
        ExceptionBoundary("prtui::PrintStandardTestLabel",
                          [owner] { reinterpret_cast<prtui*>(owner)->PrintStandardTestLabel(nullptr); });
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, GeneralPageProcedure, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

void TakeOver(HWND page) {
    prtui* owner = PrinterPropertiesHookState::Get().TakeOwner();
    if (!owner)
        return;
    SetWindowSubclass(page, GeneralPageProcedure, 0, reinterpret_cast<DWORD_PTR>(owner));
    const HWND sheet = GetParent(page);
    WindowUtility::SetSharedWindow(owner->GetPrinterName() + ":Properties", sheet);
    if (const HWND tabs = owner->ShowSplash() ? PropSheet_GetTabControl(sheet) : nullptr)
        PostMessageW(sheet, PSM_SETCURSEL, TabCtrl_GetItemCount(tabs) - 1, 0);
}

void Inspect(const CWPSTRUCT& call) {
    if (call.message != WM_SETTEXT && call.message != BM_SETCHECK)
        return;
    const HWND dialog = GetParent(call.hwnd);
    if (call.message == WM_SETTEXT) {
        if (call.hwnd == GetDlgItem(dialog, kPrinterNameItem) && GetDlgItem(dialog, kTestPageButton))
            TakeOver(dialog);
        return;
    }
    const HWND first = GetDlgItem(dialog, kFirstWatchEndingItem);
    const HWND second = GetDlgItem(dialog, kSecondWatchEndingItem);
    if (first && second && (call.hwnd == first || call.hwnd == second))
        PrinterPropertiesHookState::Get().TakeOwner();
}

LRESULT CALLBACK HookProcedure(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = PrinterPropertiesHookState::Get().GetHook();
    if (code >= 0)
        ExceptionBoundary("PrinterPropertiesHook", [lParam] { Inspect(*reinterpret_cast<const CWPSTRUCT*>(lParam)); });
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void WatchForPrinterProperties(prtui* owner) {
    PrinterPropertiesHookState::Get().Install(owner, HookProcedure);
}
