#pragma once

#include "support/dialog_driver.h"
#include "support/sample_ui.h"

#include <gmock/gmock.h>

#include <optional>

// A dialog's name, and its procedure when the page table lacks it.
struct PageName {
    PageName(const char* name, DLGPROC procedure = nullptr) : name(name), procedure(procedure) {}

    OString name;
    DLGPROC procedure;
};

// Real pages on a real sheet, which is modeless so that a test can go straight on.
class TestSheet : public DialogDriver {
public:
    TestSheet(prtui& ui, const std::vector<PageName>& pages, DWORD sheetFlags = 0);
    TestSheet(const TestSheet&) = delete;
    TestSheet& operator=(const TestSheet&) = delete;
    ~TestSheet() { DestroyWindow(Window()); }

    // Unless a page refuses, these destroy the sheet and its pages.
    void Ok();
    void Cancel();
};

// Opens any page or dialog for any sample printer:
//
//     UsePrinter("Card", {{"SupportsInhibitorPanel", "true"}});    // optional: "Label" otherwise
//     TestSheet& page = OpenPage("*:GRAPHICS_CARD");
//     page.Check(IDC_MIRROR);
//     page.Ok();
//     EXPECT_TRUE(Accepted().GetMirror());
class PageTest : public testing::Test {
protected:
    // Starts afresh with another printer, without settings. Change it before the UI object is first used.
    SamplePrinter& UsePrinter(const OString& sample, ModelFacts facts = {});
    SamplePrinter& Printer() { return printer ? *printer : UsePrinter("Label"); }

    SampleUI& UI() { return ui ? *ui : NextUI(); }
    // Closes the sheet and ends the UI object, so that the next one shows what was stored.
    template <class UIClass = SampleUI>
    UIClass& NextUI(unsigned long flags = prtui::kDefaultDevMode) {
        sheet.reset();
        ui.reset();
        ui = MakeUI<UIClass>(Printer(), flags);
        return static_cast<UIClass&>(*ui);
    }

    // Each closes the sheet that was open before.
    TestSheet& OpenPage(const char* name, DLGPROC procedure = nullptr) { return OpenSheet({{name, procedure}}); }
    TestSheet& OpenSheet(const std::vector<PageName>& pages, DWORD sheetFlags = 0);
    // Runs a modal dialog with the script, and returns its end code. Lend it what it needs with a UserDataLoan.
    int RunDialog(const PageName& dialog, DialogScript script);

    // A view of the DEVMODE that pages edit, and a copy of the one that was last applied.
    DevMode Working() { return UI().GetWorkingSettings(); }
    DevMode Accepted();
    // A text of the language module, which must exist.
    OString String(int id);
    // Call these before the UI object is first used. Lengths are in inches otherwise.
    void UseUnits(LengthUnits units);
    void RestrictUser();

private:
    std::optional<SamplePrinter> printer;
    std::unique_ptr<SampleUI> ui;
    std::optional<TestSheet> sheet;
};
