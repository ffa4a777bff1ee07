#pragma once

// How the user will answer what is about to pop up. Call an Expect function, then do what brings the thing up:
//
//     ExpectMessage("already exists", IDYES);
//     ExpectDialog([](DialogDriver& editor) { editor.Type(IDC_NAME, "Pallet"); editor.Ok(); });
//     page.Click(IDC_NEW);
//
// Answers of one kind are used in order, those given inside a dialog's script first. Whatever pops up without an
// answer fails the test and is cancelled, and so does an answer that is left over. The records that the functions
// return are filled in when the thing appears, and last until the test ends.

#include "core/base/ostring_array.h"
#include "core/base/win32.h"

#include <functional>
#include <optional>
#include <vector>

class DialogDriver;

struct SeenMessage {
    OString text;
    OString caption;
    UINT type = 0;
};
const SeenMessage& ExpectMessage(const OString& partOfText = {}, int answer = IDOK);
// The buttons of a message box of this type, the most harmless first.
std::vector<int> MessageBoxButtons(UINT type);

struct SeenMenu {
    struct Item {
        UINT id;
        OString text;  // without its mnemonic mark
        bool enabled;
        bool checked;
    };
    const Item* Find(UINT id) const;
    bool IsEnabled(UINT id) const { return Find(id) && Find(id)->enabled; }
    bool IsChecked(UINT id) const { return Find(id) && Find(id)->checked; }
    std::vector<UINT> Ids() const;

    // The commands of the menu and its sub-menus, in order.
    std::vector<Item> items;
    POINT at{};
};
// Chooses a command, which must be there and enabled. 0 closes the menu.
const SeenMenu& ExpectMenu(UINT command = 0);

struct SeenFileChooser {
    bool saving = false;
    bool several = false;  // the open dialog lets the user choose several files
    OString title;
    OString folder;
    OString name;
    OStringArray filters;  // description, pattern, description, ...
    DWORD filterIndex = 0;
};
// An open or save dialog. The paths lie in one folder; none cancels. A filter of 0 leaves the offered one.
const SeenFileChooser& ExpectFileChooser(const OStringArray& paths = {}, DWORD filterIndex = 0);
// An empty path cancels. Returns the folder that the chooser opened at.
const OString& ExpectFolderChooser(const OString& path = {});
// No colour cancels. Returns the colour that the chooser opened at.
const COLORREF& ExpectColorChooser(std::optional<COLORREF> color = {});

// The next program that is started or document that is opened, which then isn't. Returns the command line, or the
// document's path. Without this, programs really start.
const OString& ExpectProgram();

// A modal dialog, sheet or wizard. If the script leaves it open, it is cancelled. A dialog without a script has a few
// seconds to close by itself, as progress dialogs do; give a title to keep a script from one of those.
using DialogScript = std::function<void(DialogDriver&)>;
void ExpectDialog(DialogScript script);
void ExpectDialog(const OString& partOfTitle, DialogScript script);

// Tells the guard that a dialog without an owner is the test's own, and not waiting for a script.
void ClaimDialog(HWND dialog);

// Called around every test.
void BeginScriptedAnswers();
void EndScriptedAnswers();
