#pragma once

#include "support/api_redirect.h"
#include "support/dialog_driver.h"
#include "support/sample_printer.h"

#include <list>
#include <vector>

// The two sheets that the print system shows for a printer.
enum class SheetKind { Preferences, Properties };

struct SheetOfSample {
    OString sample;
    SheetKind kind;

    std::string Name() const;
};

// Both sheets of every sample printer.
std::vector<SheetOfSample> EverySheet();

// Shows the sheet as the print system does, and runs the script on it.
void ShowSheet(const SamplePrinter& printer, SheetKind kind, DialogScript script);

// Shows every page of a sheet once, so that each is made.
void VisitEveryPage(DialogDriver& sheet);

// The controls of the page that is showing, and of the dialogs inside it, that a user can work: visible, enabled,
// not an inert text, and found by the driver under their id.
std::vector<HWND> ControlsToUse(const DialogDriver& driver);

// The dialogs and sheets of this thread that something brought up: visible, enabled and owned. The sheet that the
// print system shows has no owner.
std::vector<HWND> DialogsBroughtUp();

// While it lives, every message box, direct or indirect, is closed with the button that `answer` picks among those
// that its style shows, and every shortcut menu is left to `menu`.
class MessagesAnswered {
public:
    using Answer = int (*)(const std::vector<int>& buttons);
    using Menu = BOOL(WINAPI*)(HMENU, UINT, int, int, int, HWND, const RECT*);
    MessagesAnswered(Answer answer, Menu menu);
    MessagesAnswered(const MessagesAnswered&) = delete;
    MessagesAnswered& operator=(const MessagesAnswered&) = delete;
    ~MessagesAnswered();

private:
    std::list<ApiRedirect> redirects;
};

// While it lives, every chooser of files, folders, colours, fonts and printers is cancelled, no program starts and no
// document opens.
class NothingLeavesTheTest {
public:
    NothingLeavesTheTest();

private:
    std::list<ApiRedirect> redirects;
};
