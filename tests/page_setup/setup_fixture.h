/*
 * Gives the page setup tests their common steps: opening the page, finding a stock, adding a
 * preset, and running the stock editor from its buttons. The helpers that open an editor queue its
 * script before they click.
 */
#pragma once

#include "core/base/exception.h"
#include "core/media/preset.h"
#include "pages/setup/page_setup_ids.h"
#include "pages/setup/stock/stock_ids.h"
#include "support/page_test.h"

class PageSetup : public PageTest {
protected:
    TestSheet& Open() { return OpenPage("*:PAGE_SETUP"); }
    Stock& StockNamed(const OString& name) {
        Stock* stock = UI().GetStocks().Find(name);
        // Throwing ends the test with the missing name, where a null pointer would crash it.
        return stock ? *stock : throw OException("No stock " + name);
    }
    // The presets of these tests differ in their copies.
    void AddPreset(const OString& name, int copies) {
        // Starting from the printer's defaults leaves the copies as the one difference.
        DevMode settings = Printer().DefaultDevMode();
        settings.SetCopies(copies);
        auto* preset = new Preset(UI().GetPrtConfigDependencies());
        preset->SetName(name);
        preset->SetDevMode(settings);
        UI().GetPresets().AddTail(preset);
    }
    static void AddBox(DialogDriver& page) {
        ExpectDialog("New Stock", [](DialogDriver& editor) {
            editor.Type(IDC_STOCK_NAME, "Box");
            editor.Type(IDC_STOCK_WIDTH, "50 mm");
            editor.Type(IDC_STOCK_HEIGHT, "30 mm");
            editor.Ok();
        });
        page.Click(IDC_SETUP_NEW_STOCK);
    }
    static void Edit(DialogDriver& page, DialogScript script) {
        ExpectDialog(std::move(script));
        page.Click(IDC_SETUP_EDIT_STOCK);
    }
};
