/*
 * Answers modal dialogs from inside their own message loops. A CBT hook notes each likely modal
 * dialog as it is created and starts a timer; Poll, dispatched by the running loop, hands every
 * visible and enabled one to Attend. That takes a script whose title part fits, runs it, and
 * cancels the dialog if it is still open at a later poll. A dialog that no script fits fails the
 * test after the grace period and is cancelled too.
 */
#include "support/modal_watch.h"

#include "core/base/handles.h"
#include "support/answer_queue.h"
#include "support/dialog_driver.h"
#include "ui/window.h"

#include <map>

namespace {

constexpr UINT kPollMilliseconds = 10;
constexpr ULONGLONG kGraceMilliseconds = 8000;

struct DialogAnswer {
    OString partOfTitle;
    DialogScript script;
};

struct Watched {
    enum class Stage { Waiting, Scripted, LeftOpen, Cancelled };

    Stage stage = Stage::Waiting;
    ULONGLONG since = GetTickCount64();
};

AnswerQueue<DialogAnswer> scripts("dialog");
std::map<HWND, Watched> watched;
HHOOK hook = nullptr;
UINT_PTR timer = 0;

// The Scripted stage keeps polls that come while the script runs, such as from a further dialog it
// opens, from attending to this one again.
void RunScript(HWND dialog, const DialogScript& script) {
    watched[dialog].stage = Watched::Stage::Scripted;
    const ScopedValue deeper(scriptDepth, scriptDepth + 1);
    try {
        DialogDriver driver(dialog);
        script(driver);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "A dialog's script threw: " << error.what();
    }
    // Set even if the script closed the dialog: Poll drops entries whose window is gone.
    watched[dialog] = {Watched::Stage::LeftOpen};
}

// The new entry restarts `since`, so the dialog has another 8 seconds to close before Attend ends
// it by force. The command is posted, so that the dialog's loop handles it after Poll has
// returned.
void Cancel(HWND dialog) {
    watched[dialog] = {Watched::Stage::Cancelled};
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

// True when a script ran, after which the dialog's own loop must get its turn.
bool Attend(HWND dialog, Watched state) {
    const OString title = WindowUtility::GetText(dialog);
    const bool overdue = GetTickCount64() - state.since > kGraceMilliseconds;
    const auto fits = [&](const DialogAnswer& answer) { return title.Contains(answer.partOfTitle); };
    if (state.stage == Watched::Stage::Waiting) {
        if (const DialogAnswer* answer = scripts.TakeIf(fits)) {
            RunScript(dialog, answer->script);
            return true;
        }
        if (overdue) {
            ADD_FAILURE() << "Unexpected dialog: " << title.ToUTF8();
            Cancel(dialog);
        }
    } else if (state.stage == Watched::Stage::LeftOpen) {
        Cancel(dialog);
    } else if (state.stage == Watched::Stage::Cancelled && overdue) {
        ADD_FAILURE() << "The dialog refuses to be cancelled: " << title.ToUTF8();
        EndDialog(dialog, IDCANCEL);
    }
    return false;
}

// A timer's message is dispatched by whichever modal loop is running, once that has nothing else to do.
void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
    std::erase_if(watched, [](const auto& entry) { return !IsWindow(entry.first); });
    // The exchange leaves 0 in `timer`, so the next dialog's SetTimer makes a new one; while it
    // runs, SetTimer with its id only restarts it.
    if (watched.empty())
        KillTimer(nullptr, std::exchange(timer, 0));
    // Goes through a copy, because a script can pump messages and so change `watched` through the
    // hook or a nested Poll. After a script the copied states are stale, hence the return.
    for (const auto& [dialog, state] : std::map(watched)) {
        if (IsWindowVisible(dialog) && IsWindowEnabled(dialog) && Attend(dialog, state))
            return;
    }
}

// The owner of a modal dialog is disabled before the dialog is made.
bool LooksModal(HWND window, const CREATESTRUCTW& creation) {
    // WC_DIALOG is the dialog class's atom in the form of a pointer, so it is compared as a
    // number.
    if ((creation.style & WS_CHILD) || GetClassWord(window, GCW_ATOM) != reinterpret_cast<ULONG_PTR>(WC_DIALOG))
        return false;
    const HWND owner = creation.hwndParent;
    return !owner || owner == GetDesktopWindow() || !IsWindowEnabled(owner) ||
           !IsWindowEnabled(GetAncestor(owner, GA_ROOT));
}

LRESULT CALLBACK OnWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && LooksModal(window, *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs)) {
        watched[window] = {};
        timer = SetTimer(nullptr, timer, kPollMilliseconds, Poll);
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void ExpectDialog(DialogScript script) {
    ExpectDialog({}, std::move(script));
}

void ExpectDialog(const OString& partOfTitle, DialogScript script) {
    scripts.Add({partOfTitle, std::move(script)});
}

void ClaimDialog(HWND dialog) {
    // Only a dialog that still waits is let go; one whose script has begun stays watched.
    if (const auto found = watched.find(dialog);
        found != watched.end() && found->second.stage == Watched::Stage::Waiting)
        watched.erase(found);
}

void BeginModalWatch() {
    hook = SetWindowsHookExW(WH_CBT, OnWindowEvent, nullptr, GetCurrentThreadId());
}

void EndModalWatch() {
    UnhookWindowsHookEx(hook);
    // A timer still running is ended by the next Poll, which finds nothing to watch.
    watched.clear();
    scripts.Finish();
}
