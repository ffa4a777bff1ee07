#pragma once

#include "pages/fonts/tab/fonts_tab_ids.h"
#include "support/page_test.h"

class FontsTabTest : public PageTest {
protected:
    TestSheet& Tab() { return *(tab ? tab : tab = &OpenPage("*:FONTS")); }

    // Accepts the sheet, and opens it again with what was stored.
    TestSheet& Reopen() {
        Tab().Ok();
        tab = nullptr;
        NextUI();
        return Tab();
    }

    void New(UINT command, DialogScript script) {
        Tab();
        ExpectDialog(std::move(script));
        Tab().ChooseFromMenu(IDC_FONTS_NEW, command);
    }

    void Edit(int row, DialogScript script) {
        Tab();
        ExpectDialog(std::move(script));
        Tab().Activate(IDC_FONTS_LIST, row);
    }

    OStringArray Names() { return Tab().Items(IDC_FONTS_LIST); }
    std::string Description() { return Tab().Text(IDC_FONTS_DESCRIPTION).Narrow(); }

    // The middle of a cell of a character grid, which has 16 columns from position 32, and headers.
    static POINT Cell(const DialogDriver& dialog, int grid, int position) {
        RECT area{};
        GetClientRect(dialog.Item(grid), &area);
        return {area.right * (2 * (position % 16) + 3) / 34, area.bottom * (2 * (position / 16) - 1) / 30};
    }

private:
    TestSheet* tab = nullptr;
};

inline void Accept(DialogDriver& dialog) {
    dialog.Ok();
}
