// A user who clicks and types anywhere, on every page of every sheet of every sample printer, and answers whatever
// pops up at random. Nothing may crash, hang or let an exception reach an entry point.

#include "sturdy/campaign.h"
#include "sturdy/sheets.h"
#include "support/scripted_answers.h"
#include "support/window_tools.h"
#include "ui/window.h"

#include <shlobj.h>

#include <list>
#include <mutex>
#include <set>

namespace {

constexpr int kLongestNestedWalk = 8;
constexpr UINT kNestedPollMilliseconds = 50;

// Empty, negative, fractional, non-numeric, markup and non-ASCII input, and numbers too big for 32
// bits: 4294967296 is one more than an unsigned 32-bit value holds.
const wchar_t* const kTexts[] = {L"",    L"0", L"-1",   L"1",    L"99999999999",  L"2.5",       L"12,5",
                                 L"abc", L" ", L"%s%n", L"<&>'", L"\u00E9\u20AC", L"4294967296"};
const UINT kKeys[] = {VK_SPACE, VK_DELETE, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_NEXT, 'A', '7'};

template <class T, size_t size>
const T& AnyOf(const T (&choices)[size], Random& random) {
    return choices[std::uniform_int_distribution<size_t>(0, size - 1)(random)];
}

// Gives 0 to limit - 1. A limit of zero or less gives 0 without a draw, so a caller that uses the
// result as an index must rule out an empty list itself.
int Below(Random& random, int limit) {
    return limit <= 0 ? 0 : std::uniform_int_distribution<int>(0, limit - 1)(random);
}

bool OneIn(Random& random, int chances) {
    return Below(random, chances) == 0;
}

OString RandomText(Random& random) {
    if (OneIn(random, 10))
        return OString(std::wstring(300, L'9').c_str());
    return AnyOf(kTexts, random);
}

// CORVANE_WALK_TRACE=1 prints every step, for a replay.
void Trace(const DialogDriver& driver, const char* action, HWND control = nullptr) {
    // Looked up once per process; it is enough that the variable exists, whatever its value.
    static const bool tracing = std::getenv("CORVANE_WALK_TRACE") != nullptr;
    if (!tracing)
        return;
    wchar_t className[64] = {};
    if (control)
        GetClassNameW(control, className, 64);
    std::printf("%s: %s %s %d \"%s\"\n", driver.Title().ToUTF8().c_str(), action, OString(className).ToUTF8().c_str(),
                control ? GetDlgCtrlID(control) : 0, control ? WindowUtility::GetText(control).ToUTF8().c_str() : "");
    // Flushed at each step, so that the last line is out even if the step then crashes the
    // process.
    std::fflush(stdout);
}

// What a user can do to one control, by its kind.
void ActOn(DialogDriver& driver, HWND control, Random& random) {
    const int id = GetDlgCtrlID(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    Trace(driver, "act on", control);
    if (IsOfClass(control, WC_BUTTONW)) {
        // A group box has the button class too, but is only a frame, so it is not clicked.
        if ((style & BS_TYPEMASK) != BS_GROUPBOX)
            driver.Click(id);
    } else if (IsOfClass(control, WC_EDITW)) {
        if (style & ES_READONLY)
            return;
        if (OneIn(random, 3))
            driver.Enter(id, RandomText(random));
        else
            driver.Type(id, RandomText(random));
    } else if (IsOfClass(control, WC_COMBOBOXW)) {
        const int count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
        // Of the combo box styles, only CBS_DROPDOWN gets typed text here. The others, and two of
        // three turns of this one, choose an entry, which needs a list that is not empty.
        if ((style & 3) == CBS_DROPDOWN && OneIn(random, 3))
            driver.Enter(id, RandomText(random));
        else if (count > 0)
            driver.ChooseIndex(id, Below(random, count));
    } else if (IsOfClass(control, WC_LISTBOXW) || IsOfClass(control, WC_LISTVIEWW)) {
        const bool listView = IsOfClass(control, WC_LISTVIEWW);
        const int count =
            static_cast<int>(listView ? ListView_GetItemCount(control) : SendMessageW(control, LB_GETCOUNT, 0, 0));
        const int row = Below(random, count);
        // An empty list has no row to choose, so it goes straight to the key press; otherwise each
        // of the four actions is equally likely.
        switch (count > 0 ? Below(random, 4) : 3) {
        case 0:
            driver.ChooseIndex(id, row);
            break;
        case 1:
            driver.Activate(id, row);
            break;
        case 2:
            if (listView)
                driver.RightClickRow(id, row);
            else
                driver.ChooseIndex(id, row);
            break;
        default:
            driver.Press(id, AnyOf(kKeys, random));
        }
    } else if (IsOfClass(control, TRACKBAR_CLASSW)) {
        const int low = static_cast<int>(SendMessageW(control, TBM_GETRANGEMIN, 0, 0));
        const int high = static_cast<int>(SendMessageW(control, TBM_GETRANGEMAX, 0, 0));
        // The + 1 lets the slider reach its upper end: a range of 5 to 10 draws 0 to 5 and so
        // gives 5 to 10.
        driver.Slide(id, low + Below(random, high - low + 1));
    } else if (!IsOfClass(control, WC_STATICW)) {
        if (OneIn(random, 2))
            driver.Press(id, AnyOf(kKeys, random));
        else
            driver.ClickAt(id, ClientRectOf(control).CenterPoint());
    }
}

void Step(DialogDriver& driver, Random& random) {
    const OStringArray tabs = driver.Tabs();
    // With tabs, one step in six changes the page. What is left has a chance of one in 25 to
    // apply, and goes on to a control if CanApply says no.
    if (!tabs.IsEmpty() && OneIn(random, 6)) {
        Trace(driver, "select a tab");
        driver.SelectTab(tabs[Below(random, tabs.GetSize())]);
        return;
    }
    if (OneIn(random, 25) && driver.CanApply()) {
        Trace(driver, "apply");
        driver.Apply();
        return;
    }
    // Listed anew for each step, because the last one may have changed the page or shown, hidden
    // or disabled controls.
    const std::vector<HWND> controls = ControlsToUse(driver);
    if (!controls.empty())
        ActOn(driver, controls[Below(random, static_cast<int>(controls.size()))], random);
}

// Answers everything that a walk brings up, at random, and notes what reaches an entry point's exception handler.
class Improviser {
public:
    explicit Improviser(Walk& walk) : walk(walk) {
        // The redirected functions and the timer callback are plain functions without a context,
        // so they reach the object through `self`. That allows one Improviser at a time.
        self = this;
        timer = SetTimer(nullptr, 0, kNestedPollMilliseconds, Poll);
    }
    ~Improviser() {
        KillTimer(nullptr, timer);
        self = nullptr;
    }

    void Adopt(HWND sheet) { own.insert(sheet); }
    // Fails the test for every exception that was reported since.
    void CheckReports() {
        // Debug output can come from any thread, so `reports` is touched only under the lock.
        const std::lock_guard guard(lock);
        for (const std::wstring& report : reports)
            ADD_FAILURE() << "An exception reached an entry point: " << OString(report.c_str()).ToUTF8();
        reports.clear();
    }

private:
    static int AnyButton(const std::vector<int>& buttons) {
        // Needs at least one button, as Below gives 0 for an empty list too.
        return buttons[Below(self->walk.random, static_cast<int>(buttons.size()))];
    }
    static BOOL WINAPI Menu(HMENU menu, UINT flags, int, int, int, HWND owner, const RECT*) {
        std::vector<UINT> commands;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
            if (!GetSubMenu(menu, i) && !(state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)))
                commands.push_back(GetMenuItemID(menu, i));
        }
        // One more than there are commands, and the extra number stands for dismissing the menu:
        // with three commands, 0 to 2 pick one and 3 gives command 0.
        const int chosen = Below(self->walk.random, static_cast<int>(commands.size()) + 1);
        const UINT command = chosen < std::ssize(commands) ? commands[chosen] : 0;
        // Does what the real menu would: the command is returned if the caller asked for that, and
        // posted to the owner otherwise.
        if (flags & TPM_RETURNCMD)
            return command;
        if (command != 0)
            PostMessageW(owner, WM_COMMAND, command, 0);
        return TRUE;
    }
    static void WINAPI Report(const wchar_t* text) {
        // The redirects are in place before the constructor's body sets `self` and until after the
        // destructor's body clears it; text that arrives in those gaps is dropped.
        if (self && text) {
            const std::lock_guard guard(self->lock);
            self->reports.emplace_back(text);
        }
    }
    static void WINAPI ReportNarrow(const char* text) {
        if (text)
            Report(OString::FromUTF8(text).c_str());
    }

    // Walks a few steps on each modal dialog that came up, and closes it.
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        if (!self)
            return;
        for (const HWND dialog : DialogsBroughtUp()) {
            // A step may open another dialog or pump messages, and the timer then calls Poll again
            // inside this one. `busy` keeps the inner call off a dialog that an outer one is still
            // walking.
            if (self->own.contains(dialog) || self->busy.contains(dialog))
                continue;
            ClaimDialog(dialog);
            // Stays valid while nested calls add dialogs of their own, since inserting into a
            // std::map moves no entry. Zero means that the dialog has not been walked yet.
            int& tries = self->closing[dialog];
            if (tries > 0) {
                // It stayed open: the harmless way, and in the end by force.
                if (tries++ > 20)
                    EndDialog(dialog, IDCANCEL);
                else
                    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                continue;
            }
            self->busy.insert(dialog);
            DialogDriver driver(dialog);
            Trace(driver, "walk a dialog");
            const int steps = Below(self->walk.random, kLongestNestedWalk + 1);
            // A step can close the dialog or leave it disabled behind another one; both end the
            // walk early.
            for (int i = 0; i < steps && IsWindow(dialog) && IsWindowEnabled(dialog); ++i)
                Step(driver, self->walk.random);
            self->busy.erase(dialog);
            if (!IsWindow(dialog))
                continue;
            tries = 1;
            const HWND ok = GetDlgItem(dialog, IDOK);
            const bool tryOk = OneIn(self->walk.random, 2) && ok && IsWindowVisible(ok) && IsWindowEnabled(ok);
            // Posted, not sent, so that the dialog closes in its own loop after this callback has
            // returned. The next poll starts from a fresh list of dialogs.
            PostMessageW(dialog, WM_COMMAND, tryOk ? IDOK : IDCANCEL, 0);
            return;
        }
    }

    static inline Improviser* self = nullptr;

    Walk& walk;
    UINT_PTR timer;
    // `own` holds the sheets that the test's script walks itself; `busy` holds the dialogs that a
    // running Poll is on.
    std::set<HWND> own, busy;
    std::map<HWND, int> closing;
    std::mutex lock;
    std::vector<std::wstring> reports;
    NothingLeavesTheTest nothingLeaves;
    MessagesAnswered messages{AnyButton, Menu};
    // Declared after `lock` and `reports` and therefore destroyed before them, so that Report is
    // unhooked while both still exist.
    std::list<ApiRedirect> redirects = [] {
        std::list<ApiRedirect> list;
        list.emplace_back(L"kernelbase.dll", "OutputDebugStringW", Report);
        list.emplace_back(L"kernelbase.dll", "OutputDebugStringA", ReportNarrow);
        return list;
    }();
};

class SheetWalk : public testing::TestWithParam<SheetOfSample> {};

}  // namespace

// Shows the same sheet again and again until the walk has used up its steps. `improviser` refers
// to `walk` and so is declared after it, which also makes it go first.
TEST_P(SheetWalk, NothingACareLessUserDoesBreaksIt) {
    const SheetOfSample& sheet = GetParam();
    const std::string name = sheet.Name();
    const SamplePrinter printer(sheet.sample);
    Walk walk(name.c_str(), Rounds(40));
    Improviser improviser(walk);
    // A step that closes the sheet, as Enter or a button may, leaves the rest of the walk to the next showing.
    while (!walk.Done()) {
        ShowSheet(printer, sheet.kind, [&](DialogDriver& shown) {
            improviser.Adopt(shown.Window());
            // IsOpen comes first, so that a sheet which has closed does not use up a step of the
            // walk.
            while (shown.IsOpen() && walk.Next()) {
                Step(shown, walk.random);
                // Checked after each step, so that a failure is reported next to the step that
                // caused it. The check after ShowSheet catches what closing the sheet brought.
                improviser.CheckReports();
            }
            if (shown.IsOpen())
                OneIn(walk.random, 2) ? shown.Ok() : shown.Cancel();
        });
        improviser.CheckReports();
    }
}

INSTANTIATE_TEST_SUITE_P(Every, SheetWalk, testing::ValuesIn(EverySheet()),
                         [](const testing::TestParamInfo<SheetOfSample>& info) {
                             // Test names may not contain spaces, and Name() puts one before the
                             // kind: "Sample properties" becomes "Sample_properties".
                             std::string name = info.param.Name();
                             std::ranges::replace(name, ' ', '_');
                             return name;
                         });
