#include "frame/common_ids.h"
#include "pages/setup/page_setup.h"
#include "pages/setup/page_setup_ids.h"
#include "pages/setup/stock/stock_dialog.h"

Stock& ppPageSetup::CurrentStock() const {
    const StockList& stocks = ui->GetStocks();
    Stock* stock = stocks.Find(stockId);
    return *(stock ? stock : stocks.Find(Stock::kUserDefinedId));
}

OString ppPageSetup::GetStockDisplayName(const Stock& stock) const {
    return stock.GetName() + " (" + microns_to_string(stock.GetWidth()) + " x " + microns_to_string(stock.GetHeight()) +
           ")";
}

void ppPageSetup::FillStocks() {
    ui->SetActiveStockList(GetModel()->SharesPageSizes() ? StockList::kShared : StockList::kPrinterSpecific);
    listsShown.insert(ui->GetActiveStockList());
    StockList& stocks = ui->GetStocks();
    const Stock* current = stocks.FindAndCalculate(devMode.GetDevMode());
    stockId = current ? current->GetID() : Stock::kUserDefinedId;
    if (!current)
        devMode.SetStock(CurrentStock());

    OTypedArray<Stock*> valid;
    stocks.GetValidStocks(valid);
    stockList.ResetContent();
    for (const Stock* stock : valid)
        stockList.AddString(GetStockDisplayName(*stock), stock->GetID());
    stockList.SetCurSelData(stockId);
}

void ppPageSetup::EnableStockButtons() {
    const PrinterModel& model = *GetModel();
    const Stock& stock = CurrentStock();
    const bool fixedMedia =
        model.IsCardPrinter() || model.IsCassetteTapeMedia() || model.IsCartridgeRollMedia() || model.IsLineMedia();
    const bool mayChangeList = is_default_dm() && !IsRestricted() && !fixedMedia;
    WM_Enable(IDC_SETUP_NEW_STOCK, mayChangeList);
    WM_Enable(IDC_SETUP_DELETE_STOCK, mayChangeList && stock.can_delete() && stockList.GetCount() > 1);
    WM_Enable(IDC_SETUP_EDIT_STOCK, !model.IsCardPrinter() || stock.is_user());
    if (IsRestricted())
        WM_SetText(IDC_SETUP_EDIT_STOCK, GetString(stock.is_user() ? IDS_EDIT_BUTTON : IDS_VIEW_BUTTON));
}

// Returns whether the stock brought a preset with it. A link to a preset that has gone counts as none.
bool ppPageSetup::UseStock(const Stock& stock) {
    stockId = stock.GetID();
    const Preset* preset = stock.has_preset() ? ui->GetPresets().FindName(stock.GetPresetName()) : nullptr;
    if (preset) {
        devMode = preset->GetDevMode();
        devMode.SetPresetName(preset->GetName());
    }
    devMode.SetStock(stock);
    if (preset)
        RefreshPages();
    return preset != nullptr;
}

void ppPageSetup::ChooseStock() {
    stockId = stockList.GetCurSelData();
    const Stock& stock = CurrentStock();
    if (!UseStock(stock) && GetModel()->GetStockDefinesResolution()) {
        devMode.SetResolution(stock.GetXResolution(), stock.GetYResolution());
        RefreshPages();
    }
    ui->OnStockSelectionChanged();
}

bool ppPageSetup::RunStockEditor(Stock& stock, bool isNew) {
    const UserDataLoan stockLoan(*ui, StockDialog::kStockData, &stock);
    const UserDataLoan titleLoan(*ui, StockDialog::kIsNewData, &isNew);
    if (!isNew && GetModel()->IsCassetteTapeMedia())
        return DialogModal("*:PAGE_SETUP/^EDIT_CASSETTE_TAPE") == IDOK;
    if (DialogModal("*:PAGE_SETUP/^EDIT_LABEL") != IDOK)
        return false;
    const long liner = stock.isSheetType() ? 0 : stock.GetLeftMargin() + stock.GetRightMargin();
    stock.SetWidth(MathUtility::FitRangeS(stock.GetWidth(), 0, GetModel()->GetPaperWidthMax().Microns() - liner));
    return true;
}

void ppPageSetup::NewStock() {
    auto stock = std::make_unique<Stock>(CurrentStock());
    stock->SetName(GetString(IDS_NEW_STOCK));
    stock->SetID(ui->GetStocks().GetNextAvailableStockID());
    stock->set_global(true);
    stock->set_fixed(false);
    stock->SetType(stock->isSheetType() ? Stock::kSheetType : Stock::kRollType);
    if (RunStockEditor(*stock, true) && ui->GetStocks().AddStock(stock.get()))
        UseStock(*stock.release());
    stockList.InvalidateContent();
}

void ppPageSetup::EditStock() {
    Stock edited = CurrentStock();
    if (RunStockEditor(edited, false))
        ApplyStock(edited);
}

// The original leaves the list first, so that the edited stock may keep its name and id. The edited stock then takes
// the original's place, so that an edit which changes nothing leaves the list as it was.
void ppPageSetup::ApplyStock(const Stock& edited) {
    StockList& stocks = ui->GetStocks();
    std::unique_ptr<Stock> original(&CurrentStock());
    Stock* const next = stocks.GetNext(original.get());
    original->Remove();
    auto replacement = std::make_unique<Stock>(edited);
    const bool accepted = stocks.AddStock(replacement.get());
    Stock* const kept = accepted ? replacement.release() : original.release();
    stocks.InsertBefore(next, kept);
    if (accepted)
        UseStock(*kept);
    stockList.InvalidateContent();
}

void ppPageSetup::DeleteStock() {
    if (Message(IDS_SETUP_CONFIRM_DELETE, GetStockDisplayName(CurrentStock()), MB_YESNO) != IDYES)
        return;
    const int index = stockList.GetCurSel();
    delete &CurrentStock();
    stockList.DeleteString(index);
    stockList.SetCurSel(std::min(index, stockList.GetCount() - 1));
    stockId = stockList.GetCurSelData();
    devMode.SetStock(CurrentStock());
}
