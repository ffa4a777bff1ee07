/*
 * Shows a tape's width and edits its length, writing to the lent stock as the user types and
 * holding the value within the model's paper lengths.
 */
#include "pages/setup/stock/cassette_tape_stock.h"

#include "pages/setup/stock/stock_ids.h"

void ppCassetteTapeStock::Init() {
    StockDialog::Init();
    width.Bind(this, IDC_TAPE_WIDTH);
    length.Bind(this, IDC_TAPE_LENGTH);

    WM_SetText(IDC_TAPE_GROUP, stock->GetName());
    width.SetMicrons(stock->GetWidth());
}

void ppCassetteTapeStock::Refresh(bool) {
    length.SetMicrons(stock->GetHeight());
    length.Enable(MayChangeStocks());
}

bool ppCassetteTapeStock::Command(WORD id, WORD code, long) {
    if (id != IDC_TAPE_LENGTH || IsRefreshing())
        return kNoRefresh;
    if (code == EN_UPDATE) {
        stock->SetHeight(MathUtility::FitRangeS(length.GetMicrons(), GetModel()->GetPaperLengthMin().Microns(),
                                                GetModel()->GetPaperLengthMax().Microns()));
    }
    // A refresh while typing would rewrite the field under the caret, so the limited length
    // appears only on leaving it.
    return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
}
