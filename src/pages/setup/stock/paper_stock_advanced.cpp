/*
 * Edits a stock's id, leaving the stock untouched until the dialog is accepted and the number has
 * proved to be free and in range.
 */
#include "pages/setup/stock/paper_stock_advanced.h"

#include "pages/setup/stock/stock_ids.h"

void ppPaperStockAdvanced::Init() {
    StockDialog::Init();
    id.Bind(this, IDC_STOCK_ID);
}

void ppPaperStockAdvanced::Refresh(bool full) {
    if (!full)
        return;
    id.SetInt(stock->GetID());
    id.Enable((stock->is_user() || MayChangeStocks()) && stock->can_rename());
}

bool ppPaperStockAdvanced::VerifyOkay() {
    const long typed = id.GetInt();
    // Checked first because the stock's own id may count as one in use.
    if (typed == stock->GetID())
        return true;
    const bool inRange = typed >= Stock::kFirstId && typed <= Stock::kLastId;
    if (!inRange || ui->GetStocks().IsStockIdInUse(typed)) {
        id.SetInt(stock->GetID());
        return Refuse(IDC_STOCK_ID, inRange ? IDS_STOCK_ID_IN_USE : IDS_STOCK_ID_OUT_OF_RANGE, stock->GetName());
    }
    stock->SetID(static_cast<short>(typed));
    return true;
}
