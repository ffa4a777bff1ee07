// Every page test leans on the guard and the layout check, so they must be seen to fail.

#include "support/layout_check.h"
#include "ui/controls_fixture.h"

#include <gtest/gtest-spi.h>

using testing::ElementsAre;

TEST(Guard, AStrayMessageBoxFailsTheTestWithItsTextAndIsDismissed) {
    int answer = 0;
    // The guard answers the unexpected box itself, and for a yes-or-no question that answer is
    // IDNO.
    EXPECT_NONFATAL_FAILURE(answer = MessageBoxW(nullptr, L"Out of labels", L"Printer", MB_YESNO), "Out of labels");
    EXPECT_EQ(answer, IDNO);

    ExpectMessage("never shown");
    EXPECT_NONFATAL_FAILURE(EndScriptedAnswers(), "never came");
    // The script was ended early so that its complaint could be caught here, and a new one is
    // opened for the rest of the run.
    BeginScriptedAnswers();
}

TEST_F(Controls, NestedModalDialogsRunTheirOwnScripts) {
    const auto run = [this](HWND owner) {
        const DLGPROC endOnButton = [](HWND window, UINT message, WPARAM id, LPARAM) -> INT_PTR {
            return message == WM_COMMAND && (id == IDOK || id == IDCANCEL) && EndDialog(window, id);
        };
        return DialogBoxIndirectParamW(nullptr, dialog.locale.GetDialog("*:CONTROLS"), owner, endOnButton, 0);
    };
    // The inner script is queued while the outer one runs, just before the dialog that uses it.
    // The outer dialog is closed only after the inner one has returned.
    ExpectDialog([&](DialogDriver& outer) {
        ExpectDialog([](DialogDriver& inner) { inner.Ok(); });
        EXPECT_EQ(run(outer.Window()), IDOK);
        outer.Ok();
    });
    // This script never closes its dialog, so the dialog is cancelled and the last run gives
    // IDCANCEL.
    ExpectDialog([](DialogDriver&) {});
    EXPECT_EQ(run(user.Window()), IDOK);
    EXPECT_EQ(run(nullptr), IDCANCEL);
}

TEST(LayoutCheck, FindsEachKindOfFault) {
    const TestDialog dialog("*:BADLY_LAID_OUT");
    // Faults come in a fixed order. 65535 is an identifier of -1 seen as 16 bits.
    OStringArray faults = FindLayoutFaults(dialog.GetDialog());
    EXPECT_THAT(
        faults,
        ElementsAre("control 1 \"Far too long for its place\" is clipped", "control 65535 \"\" is an empty label",
                    "control 4 \"Tw&o\" has the mnemonic of control 3 \"&One\"",
                    "control 4 \"Tw&o\" overlaps control 3 \"&One\"", "control 5 \"Out\" is outside the dialog",
                    "control 6 \"Snug fit\" leaves no room for its focus rectangle or a wider font"));
}
