#pragma once

#include "pages/setup/stock/stock_dialog.h"
#include "ui/edit.h"

// The id by which applications and documents know a stock.
class ppPaperStockAdvanced : public StockDialog {
public:
    DECLARE_PAGE(ppPaperStockAdvanced)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool VerifyOkay() override;
    const char* HelpTopic() override { return "/base/PageSetup_EditStockAdvanced.html"; }

    UEdit id;
};
