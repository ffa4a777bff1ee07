// A user who changes every control they can, on every page of every sheet of every sample printer and of every dialog
// and sheet that those open, and presses OK everywhere. Below the printer's access level, that leaves the settings that
// all users share as they were, whichever page has a check of its own; with the rights, it changes them.

#include "core/printer/user_info.h"
#include "core/registry/printer_registry.h"
#include "pages/setup/options/options_ids.h"
#include "sturdy/sheets.h"
#include "support/scripted_answers.h"
#include "support/window_tools.h"
#include "ui/window.h"

#include <shlobj.h>

#include <map>
#include <set>

namespace {

constexpr UINT kPollMilliseconds = 50;
// A number, which a length or count edit takes, and a text for every other: "<<" would do as well.
constexpr const wchar_t* kTyped = L"-2";
// A pass may enable further controls, such as the edits of a mode just chosen.
constexpr int kPasses = 3;
constexpr int kTriesToClose = 20;

// Pages that once stored for a user below the printer's level, known by a control, and a setting that each stores.
struct Watched {
    int control;
    const char* path;
};
constexpr Watched kWatched[] = {
    {IDC_PASSTHROUGH_START, "Settings:Passthrough/Starting Escape Sequence"},
    {IDC_POSITION_HORIZONTAL, "Settings:Horizontal Offset"},
};
// The watched pages that the walk has changed.
std::set<int> watchedSeen;

bool IsSheetButton(int id) {
    return id == IDOK || id == IDCANCEL || id == IDHELP || id == IDCLOSE;
}

// What a user changes on one control, by its kind; false for one that has nothing to change.
bool Change(DialogDriver& driver, HWND control) {
    const int id = GetDlgCtrlID(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (IsOfClass(control, WC_BUTTONW)) {
        if ((style & BS_TYPEMASK) == BS_GROUPBOX || IsSheetButton(id))
            return false;
        driver.Click(id);
    } else if (IsOfClass(control, WC_EDITW)) {
        if (style & ES_READONLY)
            return false;
        driver.Type(id, kTyped);
    } else if (IsOfClass(control, WC_COMBOBOXW)) {
        const int count = static_cast<int>(SendMessageW(control, CB_GETCOUNT, 0, 0));
        const int selected = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
        if (count < 2 && (style & 3) == CBS_DROPDOWNLIST)
            return false;
        if (count < 2)
            driver.Enter(id, kTyped);
        else
            driver.ChooseIndex(id, (selected + 1) % count);
    } else if (IsOfClass(control, WC_LISTBOXW) || IsOfClass(control, WC_LISTVIEWW)) {
        const int count = static_cast<int>(IsOfClass(control, WC_LISTVIEWW) ? ListView_GetItemCount(control)
                                                                            : SendMessageW(control, LB_GETCOUNT, 0, 0));
        if (count == 0)
            return false;
        driver.ChooseIndex(id, count - 1);
    } else if (IsOfClass(control, TRACKBAR_CLASSW)) {
        const int low = static_cast<int>(SendMessageW(control, TBM_GETRANGEMIN, 0, 0));
        const int high = static_cast<int>(SendMessageW(control, TBM_GETRANGEMAX, 0, 0));
        driver.Slide(id, driver.SliderPosition(id) == high ? low : high);
    } else {
        return false;
    }
    return true;
}

// Every control of the page that is showing, once, for as long as changes bring new ones.
void ChangePage(DialogDriver& driver) {
    for (const Watched& watched : kWatched) {
        if (GetDlgItem(driver.Page(), watched.control))
            watchedSeen.insert(watched.control);
    }
    std::set<HWND> changed;
    for (int pass = 0; pass < kPasses && driver.IsOpen(); ++pass) {
        bool any = false;
        for (const HWND control : ControlsToUse(driver)) {
            if (!driver.IsOpen() || changed.contains(control) || !IsWindow(control) || !IsWindowVisible(control) ||
                !IsWindowEnabled(control))
                continue;
            changed.insert(control);
            any |= Change(driver, control);
        }
        if (!any)
            break;
    }
}

void ChangeEveryPage(DialogDriver& driver) {
    const OStringArray tabs = driver.Tabs();
    if (tabs.IsEmpty()) {
        ChangePage(driver);
        return;
    }
    for (const OString& tab : tabs) {
        if (!driver.IsOpen())
            return;
        driver.SelectTab(tab);
        ChangePage(driver);
    }
}

// Walks every dialog and sheet that comes up the same way, and presses its OK; answers messages with their most
// harmless button, and cancels choosers of files, folders and colours.
class NestedWalker {
public:
    NestedWalker() {
        self = this;
        timer = SetTimer(nullptr, 0, kPollMilliseconds, Poll);
    }
    NestedWalker(const NestedWalker&) = delete;
    NestedWalker& operator=(const NestedWalker&) = delete;
    ~NestedWalker() {
        KillTimer(nullptr, timer);
        self = nullptr;
    }

private:
    static int MostHarmless(const std::vector<int>& buttons) { return buttons[0]; }
    static BOOL WINAPI NoMenuCommand(HMENU, UINT, int, int, int, HWND, const RECT*) { return FALSE; }

    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
        if (!self)
            return;
        for (const HWND dialog : DialogsBroughtUp()) {
            if (self->busy.contains(dialog))
                continue;
            ClaimDialog(dialog);
            int& tries = self->closing[dialog];
            if (tries > 0) {
                // A dialog that refuses its OK is cancelled, and in the end ended.
                if (tries++ > kTriesToClose)
                    EndDialog(dialog, IDCANCEL);
                else
                    PostMessageW(dialog, WM_COMMAND, tries > 2 ? IDCANCEL : IDOK, 0);
                continue;
            }
            self->busy.insert(dialog);
            DialogDriver driver(dialog);
            ChangeEveryPage(driver);
            self->busy.erase(dialog);
            if (!IsWindow(dialog))
                continue;
            tries = 1;
            if (driver.Tabs().IsEmpty())
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            else
                driver.Ok();
            return;
        }
    }

    static inline NestedWalker* self = nullptr;

    UINT_PTR timer;
    std::set<HWND> busy;
    std::map<HWND, int> closing;
    NothingLeavesTheTest nothingLeaves;
    MessagesAnswered messages{MostHarmless, NoMenuCommand};
};

// The values of a key and all below it, one line each, named by their path.
void ListKey(HKEY hive, const std::wstring& path, std::set<std::string>& lines) {
    UniqueKey key;
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return;
    lines.insert(OString(path).ToUTF8());
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 20);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueW(key.get(), i, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        std::string bytes;
        for (DWORD at = 0; at < size; ++at)
            bytes += "0123456789ABCDEF"[data[at] >> 4], bytes += "0123456789ABCDEF"[data[at] & 15];
        lines.insert(OString(path + L"\\" + std::wstring(name.data(), nameLength)).ToUTF8() + " = " + bytes);
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key.get(), i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        ListKey(hive, path + L"\\" + std::wstring(name.data(), nameLength), lines);
    }
}

// The printer's shared settings, security settings among them, and the user's copy of a server's.
std::set<std::string> SharedSettings(const OString& printerName) {
    const std::wstring printer = L"SOFTWARE\\Corvanix\\Drivers\\Printers\\" + std::wstring(printerName.View());
    std::set<std::string> lines;
    ListKey(HKEY_LOCAL_MACHINE, printer + L"\\Data", lines);
    ListKey(HKEY_CURRENT_USER, printer + L"\\Shadow", lines);
    return lines;
}

std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after) {
    std::string text;
    for (const std::string& line : before) {
        if (!after.contains(line))
            text += "  was " + line + "\n";
    }
    for (const std::string& line : after) {
        if (!before.contains(line))
            text += "  now " + line + "\n";
    }
    return text;
}

struct Walk {
    SheetOfSample sheet;
    bool withRights;

    std::string Name() const {
        std::string name = sheet.Name() + (withRights ? " with rights" : " restricted");
        std::ranges::replace(name, ' ', '_');
        return name;
    }
};

std::vector<Walk> EveryWalk() {
    std::vector<Walk> walks;
    for (const SheetOfSample& sheet : EverySheet()) {
        for (const bool withRights : {false, true})
            walks.push_back({sheet, withRights});
    }
    return walks;
}

class RightsWalk : public testing::TestWithParam<Walk> {
protected:
    void TearDown() override { UserInfo::LimitAccessLevel(std::nullopt); }
};

}  // namespace

TEST_P(RightsWalk, OnlyAUserWithTheRightsChangesTheSharedSettings) {
    const Walk& walk = GetParam();
    SamplePrinter printer(walk.sheet.sample);
    if (!walk.withRights)
        printer.SetAccessLevel(UserInfo::kGuest);
    // What the first showing stores by itself is no change of the user's.
    ShowSheet(printer, walk.sheet.kind, [](DialogDriver& shown) { shown.Cancel(); });
    const std::set<std::string> before = SharedSettings(printer.Name());
    const PrinterRegistry registry(printer.Name());
    const auto watchedValues = [&] {
        OStringArray values;
        for (const Watched& watched : kWatched)
            values.Add(registry.GetString(watched.path, OString::FromNumber(registry.GetLong(watched.path, -1))));
        return values;
    };
    const OStringArray watchedBefore = watchedValues();
    watchedSeen.clear();
    {
        const NestedWalker nested;
        ShowSheet(printer, walk.sheet.kind, [](DialogDriver& shown) {
            ChangeEveryPage(shown);
            if (shown.IsOpen())
                shown.Ok();
        });
    }
    const std::set<std::string> after = SharedSettings(printer.Name());
    const OStringArray watchedAfter = watchedValues();
    // Page Setup, on every printer's preferences, opens both.
    if (walk.sheet.kind == SheetKind::Preferences) {
        EXPECT_EQ(watchedSeen.size(), std::size(kWatched)) << "The walk missed a watched page";
    }
    for (int i = 0; i < std::ssize(kWatched); ++i) {
        if (walk.withRights && watchedSeen.contains(kWatched[i].control)) {
            EXPECT_NE(watchedAfter[i], watchedBefore[i]) << kWatched[i].path;
        }
    }
    if (walk.withRights)
        EXPECT_TRUE(before != after) << "Nothing that users share was changed";
    else
        EXPECT_TRUE(before == after) << "A restricted user changed what users share:\n" << Difference(before, after);
}

INSTANTIATE_TEST_SUITE_P(Every, RightsWalk, testing::ValuesIn(EveryWalk()),
                         [](const testing::TestParamInfo<Walk>& info) { return info.param.Name(); });
