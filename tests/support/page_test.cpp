/*
 * Opens real property pages and dialogs for tests. A sheet works on the UI object and that on the
 * printer, so they are made in the order printer, UI, sheet and ended in reverse. Modal dialogs
 * run by a script that is queued beforehand.
 */
#include "support/page_test.h"

#include "core/printer/user_info.h"
#include "frame/prop_sheet.h"
#include "frame/prtpage.h"
#include "support/clean_machine.h"

namespace {

HWND ShowModeless(prtui& ui, const std::vector<PageName>& pages, DWORD sheetFlags) {
    prtPropSheet sheet(&ui, "Test Sheet");
    sheet.SetFlags(PSH_MODELESS | sheetFlags);
    for (const PageName& page : pages) {
        if (!sheet.AddPage(page.name, page.procedure))
            throw OException("No template, or no entry in the page table, for " + page.name);
    }
    sheet.Display(nullptr);
    HWND newest = nullptr;
    // Other dialogs may be open, so the search goes on until one has a tab control, which marks a
    // property sheet. Null if there is none.
    do
        newest = FindWindowExW(nullptr, newest, WC_DIALOG, nullptr);
    while (newest && !PropSheet_GetTabControl(newest));
    return newest;
}

}  // namespace

TestSheet::TestSheet(prtui& ui, const std::vector<PageName>& pages, DWORD sheetFlags)
    : DialogDriver(ShowModeless(ui, pages, sheetFlags)) {}

void TestSheet::Ok() {
    DialogDriver::Ok();
    // A modeless sheet doesn't destroy itself when it is closed; its owner must.
    if (!IsOpen())
        DestroyWindow(Window());
}

void TestSheet::Cancel() {
    DialogDriver::Cancel();
    if (!IsOpen())
        DestroyWindow(Window());
}

SamplePrinter& PageTest::UsePrinter(const OString& sample, ModelFacts facts) {
    sheet.reset();
    ui.reset();
    if (printer) {
        // The settings are wiped only when a printer was in use, and after it is gone.
        printer.reset();
        WipeStoredSettings();
    }
    return printer.emplace(sample, facts);
}

TestSheet& PageTest::OpenSheet(const std::vector<PageName>& pages, DWORD sheetFlags) {
    SampleUI& owner = UI();
    // emplace destroys the old sheet before it builds the new one, so the search in ShowModeless
    // can't find the old window.
    return sheet.emplace(owner, pages, sheetFlags);
}

int PageTest::RunDialog(const PageName& dialog, DialogScript script) {
    // Queued first, since DialogModal returns only when the dialog has ended.
    ExpectDialog(std::move(script));
    return prtpage::DialogModal(&UI(), nullptr, dialog.name, dialog.procedure);
}

DevMode PageTest::Accepted() {
    DevMode accepted(UI().GetPrtConfigDependencies());
    accepted.CreateCopy(UI().GetAcceptedDevMode());
    return accepted;
}

OString PageTest::String(int id) {
    const OString text = UI().GetString(id);
    EXPECT_FALSE(text.IsEmpty()) << "The language module has no string " << id;
    return text;
}

void PageTest::UseUnits(LengthUnits units) {
    Printer().Registry().SetInt("UserSettings:Measurement System", units);
}

void PageTest::RestrictUser() {
    Printer().SetAccessLevel(UserInfo::kGuest);
}
