#include "frame/prtpage.h"

#include "controls/binding/control_group.h"
#include "core/base/crc32.h"
#include "core/base/file_utility.h"
#include "core/base/process_utility.h"

namespace {

// A page saves a value by what it read of it itself, else by what its UI object read (the object's own values, the
// model's facts); a dialog that a page opens goes by what that page read before what its object read.
class PageValues {
public:
    PageValues(prtui* ui, ValueBaseline& own) {
        if (!ui)
            return;
        if (!ValueBaseline::Active())
            object.emplace(&ui->GetShownValues());
        page.emplace(&own);
    }

private:
    std::optional<ValueBaseline::Scope> object, page;
};

}  // namespace

prtpage::prtpage() : controlGroup(std::make_unique<PrintPropertyControlGroup>()) {}

prtpage::prtpage(prtui* ui, HWND owner) : prtpage() {
    this->ui = ui;
    SetDialog(owner);
}

prtpage::~prtpage() = default;

void prtpage::Create(HWND dialog, prtpage* page) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(page));
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(WinProc));
}

LRESULT CALLBACK prtpage::WinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ExceptionBoundary("prtpage::WinProc", [&]() -> LRESULT {
        auto* page = reinterpret_cast<prtpage*>(GetWindowLongPtrW(window, DWLP_USER));
        if (!page)
            return 0;
        ++page->handlersRunning;
        const LRESULT result = page->DlgProc(window, message, wParam, lParam);
        if (message == WM_DESTROY) {
            // First, because the page's controls send the dialog messages as they go.
            SetWindowLongPtrW(window, DWLP_USER, 0);
            page->windowDestroyed = true;
        }
        if (--page->handlersRunning == 0 && page->windowDestroyed)
            delete page;
        return result;
    });
}

LRESULT prtpage::DlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ExceptionBoundary("prtpage::DlgProc", [&]() -> LRESULT {
        // What the page reads and saves of the printer's values goes by what it has shown. Start opens the scopes
        // for the first message, once the page knows its UI object.
        const PageValues shown(ui, values);
        SetDialog(window);
        if (UDialog::DlgProc(window, message, wParam, lParam))
            return Dispatch(message, wParam, lParam);
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            RouteScroll(reinterpret_cast<HWND>(lParam), wParam);
        return 0;
    });
}

LRESULT prtpage::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Start(reinterpret_cast<PROPSHEETPAGEW*>(lParam));
        return 1;
    case WM_COMMAND:
        return WM_Command(LOWORD(wParam), HIWORD(wParam), static_cast<long>(lParam));
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        return WM_Notify(static_cast<WORD>(header->idFrom), header->code, header);
    }
    case WM_TIMER:
        Timer(LOWORD(wParam));
        break;
    case WM_HELP:
        Help();
        break;
    case WM_DESTROY:
        Destroy();
        if (std::exchange(counted, false)) {
            ui->ForgetValues(values);
            ui->PageClosed();
        }
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTEISCHANGING:
    case WM_PALETTECHANGED:
        PaletteChange(message, wParam, lParam);
        break;
    case PSM_QUERYSIBLINGS:
        HandleSiblingRequest(wParam, lParam);
        break;
    }
    return 0;
}

// A dialog is given a page record too, but one without a size.
void prtpage::Start(PROPSHEETPAGEW* record) {
    if (!record || !record->lParam)
        throw OException("A page needs a UI object");
    ui = reinterpret_cast<prtui*>(record->lParam);
    sheetPage = record->dwSize != 0 ? record : nullptr;
    devMode.SetPrtConfigDependencies(ui->GetPrtConfigDependencies());
    counted = true;
    ui->PageOpened();
    // What the page shows is what it reads now: its saves go by that.
    ui->WatchValues(values, [this](const OString& path) { return ValueLabel(path); });
    const PageValues shown(ui, values);
    const ValueBaseline::Rereading loading;
    {
        // A control that speaks up while it is being set up must not get a half-built page refreshed.
        const ScopedValue guard(refreshing, true);
        Init();
    }
    if (config)
        WM_Refresh(true);
    if (sheetPage)
        baselineCrc = GetCurrentCRC32();
}

// A label as it reads in a sentence: without its mnemonic mark and its colon.
OString prtpage::ValueLabel(const OString& path) const {
    const auto named =
        std::ranges::find_if(valueLabels, [&](const auto& value) { return value.first.EqualsNoCase(path); });
    if (named == valueLabels.end() || windowDestroyed)
        return {};
    std::wstring text(GetWindowTextLengthW(GetDlgItem(GetDialog(), named->second)) + 1, L'\0');
    text.resize(GetDlgItemTextW(GetDialog(), named->second, text.data(), static_cast<int>(text.size())));
    std::erase(text, L'&');
    while (!text.empty() && (text.back() == L':' || iswspace(text.back())))
        text.pop_back();
    return OString(text);
}

void prtpage::Init() {
    registry.init(GetModel()->GetPrinterName(), ui->GetRegistry());
    registry.ShareWriteGuard(ui->GetRegistry());
    devMode.SetDevMode(ui->GetWorkingDevMode());
    config = prtconfig::get_cfg(ui->GetWorkingDevMode(), GetModel());
    if (!config)
        WM_EnableAll(false);
    controlGroup->SetPrintPropertyControlFactory(ui->GetControlFactory());
    controlGroup->Initialize();
}

bool prtpage::WM_Command(WORD id, WORD code, long control) {
    const WORD button = code == BN_CLICKED ? id : 0;
    if (button == IDOK) {
        if (VerifyOkay()) {
            ApplyNow();
            EndDialog(GetDialog(), IDOK);
        }
    } else if (button == IDCANCEL) {
        if (VerifyCancel())
            CloseDialog(IDCANCEL);
    } else if (button == IDHELP) {
        Help();
    } else if (Command(id, code, control) == kNoRefresh) {
        return true;
    }
    RefreshAndCheck();
    return false;
}

bool prtpage::WM_Notify(WORD id, UINT code, NMHDR* header) {
    if (!HandleSheetNotification(code, header) && Notify(id, code, header) == kNoRefresh)
        return false;
    // The answer must outlast the messages that the refresh sends to this dialog.
    const LONG_PTR answer = GetWindowLongPtrW(GetDialog(), DWLP_MSGRESULT);
    RefreshAndCheck();
    SetWindowLongPtrW(GetDialog(), DWLP_MSGRESULT, answer);
    return true;
}

bool prtpage::HandleSheetNotification(UINT code, const NMHDR* header) {
    LONG_PTR answer = 0;
    switch (code) {
    case PSN_SETACTIVE:
        sheetWindow = header->hwndFrom;
        SetActive();
        break;
    case PSN_KILLACTIVE:
        answer = !(VerifyOkay() && KillActive());
        break;
    case PSN_APPLY:
    case PSN_WIZFINISH:
        if (config)
            ApplyNow();
        break;
    case PSN_RESET:
        if (config) {
            // A page that reads afresh on Cancel shows what is stored now, and its later saves go by that.
            const ValueBaseline::Rereading afresh;
            Cancel();
        }
        break;
    case PSN_HELP:
        Help();
        break;
    default:
        return false;
    }
    SetWindowLongPtrW(GetDialog(), DWLP_MSGRESULT, answer);
    return true;
}

void prtpage::HandleSiblingRequest(WPARAM request, LPARAM value) {
    if (request == kUpdatePages) {
        const ValueBaseline::Rereading afresh;
        OnUpdatePage(value);
    } else if (request == kRefreshPages || request == kRefreshPagesFully)
        WM_Refresh(request == kRefreshPagesFully || value != 0);
}

void prtpage::RefreshAndCheck() {
    WM_Refresh(false);
    if (sheetWindow && !windowDestroyed)
        WM_SetChanged(CheckChanged());
}

void prtpage::WM_Refresh(bool full) {
    if (refreshing || windowDestroyed)
        return;
    const ScopedValue guard(refreshing, true);
    Refresh(full);
    UDialog::Refresh();
}

void prtpage::WM_SetChanged(bool changed) {
    if (sheetWindow)
        SendMessageW(sheetWindow, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(GetDialog()), 0);
}

bool prtpage::WM_QuerySiblings(WPARAM request, LPARAM value) {
    SendMessageW(sheetPage ? GetParent(GetDialog()) : GetDialog(), PSM_QUERYSIBLINGS, request, value);
    return true;
}

void prtpage::ApplyNow() {
    if (!ui) {
        Apply();
        return;
    }
    ui->DecideRightsNow();
    Apply();
    SettleSaveConflicts();
}

void prtpage::Apply() {
    if (!sheetPage)
        return;
    ui->Apply(GetParent(GetDialog()));
    baselineCrc = GetCurrentCRC32();
}

void prtpage::Cancel() {
    if (ui)
        ui->Cancel();
}

bool prtpage::CheckChanged() {
    return sheetPage && GetCurrentCRC32() != baselineCrc;
}

unsigned long prtpage::GetCurrentCRC32() const {
    return sheetPage ? CRC32(ui->GetWorkingDevMode(), DevModeSize(ui->GetWorkingDevMode())) : 0;
}

int prtpage::GetSelectedTabIndex() const {
    const HWND tabs = sheetPage ? PropSheet_GetTabControl(GetParent(GetDialog())) : nullptr;
    return tabs ? TabCtrl_GetCurSel(tabs) : -1;
}

void prtpage::Help() {
    if (const char* topic = HelpTopic())
        ShowHelp(topic);
}

void prtpage::ShowHelp(const OString& topic) {
    const OString viewer = FileUtility::JoinPath(FileUtility::WindowsDirectory(), "hh.exe");
    const OString& file = GetLocale()->GetHelpFile();
    ProcessUtility::RunCommandLine(
        ProcessUtility::BuildCommandLine({viewer, topic.IsEmpty() ? file : file + "::" + topic}));
}

void prtpage::ShowTextFile(const OString& path) {
    const HINSTANCE outcome = ShellExecuteW(GetDesktopWindow(), L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(outcome) != SE_ERR_NOASSOC)
        return;
    const OString notepad = FileUtility::JoinPath(FileUtility::SystemDirectory(), "notepad.exe");
    ProcessUtility::RunCommandLine(ProcessUtility::BuildCommandLine({notepad, path}));
}
