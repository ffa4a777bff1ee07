/*
 * Shows a printer's real sheet for a test and drives it from inside, with helpers that list what
 * can be worked on it and that redirect system calls which would wait for a person or start
 * something outside. ShowSheet leaves the title and script in `pending`, starts a thread timer and
 * makes a call that blocks; on a tick RunScript finds the sheet, takes the script and runs it.
 * `pending` and `answering` are shared by the whole file, so there can be one waiting sheet and
 * one MessagesAnswered at a time.
 */
#include "sturdy/sheets.h"

#include "family/setup/sample_printers.h"
#include "host/sheets/common_sheet.h"
#include "support/scripted_answers.h"
#include "support/window_tools.h"
#include "ui/window.h"

#include <gtest/gtest.h>

std::string SheetOfSample::Name() const {
    return sample.ToUTF8() + (kind == SheetKind::Preferences ? " preferences" : " properties");
}

std::vector<SheetOfSample> EverySheet() {
    std::vector<SheetOfSample> sheets;
    for (const SamplePrinters::Sample& sample : SamplePrinters::All()) {
        for (const SheetKind kind : {SheetKind::Preferences, SheetKind::Properties})
            sheets.push_back({sample.name, kind});
    }
    return sheets;
}

namespace {

constexpr UINT kPollMilliseconds = 20;

// The control that the driver finds for an id, as DialogDriver looks it up.
HWND Resolved(const DialogDriver& driver, int id) {
    // GetDlgItem sees direct children only, so the dialogs nested in the page need a search of
    // their own. The first hit wins: page, nested dialogs, then the window itself.
    if (const HWND own = GetDlgItem(driver.Page(), id))
        return own;
    for (const HWND child : VisibleChildrenOf(driver.Page())) {
        if (const HWND nested = IsDialog(child) ? GetDlgItem(child, id) : nullptr)
            return nested;
    }
    return GetDlgItem(driver.Window(), id);
}

void CollectControls(HWND parent, const DialogDriver& driver, std::vector<HWND>& controls) {
    for (const HWND child : VisibleChildrenOf(parent)) {
        if (IsDialog(child)) {
            CollectControls(child, driver, controls);
            continue;
        }
        const int id = GetDlgCtrlID(child);
        const bool inert = IsOfClass(child, WC_STATICW) && !(GetWindowLongW(child, GWL_STYLE) & SS_NOTIFY);
        // An id can occur twice. With 100 on the page and again in a nested dialog, the lookup
        // yields the page's control and the nested one is left out; listed, it would make the
        // driver work the wrong control. Ids of -1 and 0xFFFF fail the range.
        if (!inert && IsWindowEnabled(child) && id > 0 && id < 0xFFFF && Resolved(driver, id) == child)
            controls.push_back(child);
    }
}

struct PendingSheet {
    OString title;
    DialogScript script;
};
std::optional<PendingSheet> pending;

BOOL CALLBACK FindSheet(HWND window, LPARAM found) {
    if (IsDialog(window) && IsWindowVisible(window) && IsWindowEnabled(window) && !GetWindow(window, GW_OWNER) &&
        WindowUtility::GetText(window).Contains(pending->title)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs the script inside the sheet's own loop, as the scripted answers would.
void CALLBACK RunScript(HWND, UINT, UINT_PTR, DWORD) {
    HWND sheet = nullptr;
    // `pending` is tested first because FindSheet reads it unchecked. The comma yields `!sheet`,
    // so a tick that comes before the window is up returns and a later one tries again.
    if (!pending || (EnumThreadWindows(GetCurrentThreadId(), FindSheet, reinterpret_cast<LPARAM>(&sheet)), !sheet))
        return;
    ClaimDialog(sheet);
    // Emptied before the script runs: the timer goes on ticking while messages are pumped, and a
    // nested tick must find nothing to do instead of running the script a second time.
    const DialogScript script = std::exchange(pending, std::nullopt)->script;
    try {
        DialogDriver driver(sheet);
        script(driver);
        if (driver.IsOpen())
            driver.Cancel();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "The sheet's script threw: " << error.what();
    }
}

}  // namespace

// The scripted answers keep every script until the test ends, which a count of the heap would see; so the sheet is
// found by a timer of this thread instead.
void ShowSheet(const SamplePrinter& printer, SheetKind kind, DialogScript script) {
    pending = PendingSheet{printer.Name(), std::move(script)};
    // Without a window, the callback is run by whichever loop of this thread dispatches the tick,
    // which is how it gets inside the sheet's loop while the call below blocks.
    const UINT_PTR timer = SetTimer(nullptr, 0, kPollMilliseconds, RunScript);
    if (kind == SheetKind::Preferences)
        ShowPrintingPreferences(printer.Name());
    else
        ShowPrinterProperties(printer.Name());
    KillTimer(nullptr, timer);
    // RunScript empties `pending` when it takes the script, so a value left here means that no
    // tick found the sheet. The reset keeps that script from running on a later sheet.
    EXPECT_FALSE(pending) << "The sheet of " << printer.Name().ToUTF8() << " never came up";
    pending.reset();
}

void VisitEveryPage(DialogDriver& sheet) {
    for (const OString& tab : sheet.Tabs())
        sheet.SelectTab(tab);
}

std::vector<HWND> ControlsToUse(const DialogDriver& driver) {
    std::vector<HWND> controls;
    CollectControls(driver.Page(), driver, controls);
    return controls;
}

std::vector<HWND> DialogsBroughtUp() {
    std::vector<HWND> dialogs;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            if (IsDialog(window) && IsWindowVisible(window) && IsWindowEnabled(window) && GetWindow(window, GW_OWNER))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

namespace {

MessagesAnswered::Answer answering = nullptr;

int WINAPI AnswerMessage(HWND, const wchar_t*, const wchar_t*, UINT type) {
    return answering(MessageBoxButtons(type));
}

int WINAPI AnswerIndirectMessage(const MSGBOXPARAMSW* box) {
    return AnswerMessage(nullptr, nullptr, nullptr, box->dwStyle);
}

}  // namespace

MessagesAnswered::MessagesAnswered(Answer answer, Menu menu) {
    // Set before the first redirect, since AnswerMessage calls it without a null check. The
    // destructor goes the other way round for the same reason.
    answering = answer;
    redirects.emplace_back(L"user32.dll", "MessageBoxW", AnswerMessage);
    redirects.emplace_back(L"user32.dll", "MessageBoxIndirectW", AnswerIndirectMessage);
    redirects.emplace_back(L"user32.dll", "TrackPopupMenu", menu);
}

MessagesAnswered::~MessagesAnswered() {
    redirects.clear();
    answering = nullptr;
}

namespace {

// The five common dialogs redirected to this take one pointer and return a BOOL, where FALSE reads
// as cancelled.
BOOL WINAPI Refuse(void*) {
    return FALSE;
}

void* WINAPI NoFolder(void*) {
    return nullptr;
}

// Both handles are events created signalled, so a caller that waits for the process goes on at
// once and can close them like real ones.
BOOL WINAPI NoProcess(const wchar_t*, wchar_t*, void*, void*, BOOL, DWORD, void*, const wchar_t*, void*,
                      PROCESS_INFORMATION* process) {
    *process = {CreateEventW(nullptr, TRUE, TRUE, nullptr), CreateEventW(nullptr, TRUE, TRUE, nullptr), 0, 0};
    return TRUE;
}

INT_PTR WINAPI NoDocument(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int) {
    // ShellExecuteW reports success by a value above 32.
    return 33;
}

}  // namespace

NothingLeavesTheTest::NothingLeavesTheTest() {
    redirects.emplace_back(L"comdlg32.dll", "GetOpenFileNameW", Refuse);
    redirects.emplace_back(L"comdlg32.dll", "GetSaveFileNameW", Refuse);
    redirects.emplace_back(L"comdlg32.dll", "ChooseColorW", Refuse);
    redirects.emplace_back(L"comdlg32.dll", "ChooseFontW", Refuse);
    redirects.emplace_back(L"comdlg32.dll", "PrintDlgW", Refuse);
    redirects.emplace_back(L"shell32.dll", "SHBrowseForFolderW", NoFolder);
    redirects.emplace_back(L"kernelbase.dll", "CreateProcessW", NoProcess);
    redirects.emplace_back(L"shell32.dll", "ShellExecuteW", NoDocument);
}
