#pragma once

#include "core/media/stock.h"
#include "frame/prtpage.h"

// A dialog that edits, in place, the stock that its caller has lent.
class StockDialog : public prtpage {
public:
    static constexpr const char* kStockData = "Stock";
    // A bool.
    static constexpr const char* kIsNewData = "StockTitle";

protected:
    void Init() override {
        prtpage::Init();
        stock = UserData<Stock>(kStockData);
    }
    // The stocks of the list are everybody's.
    bool MayChangeStocks() const { return is_default_dm() && !IsRestricted(); }

    Stock* stock = nullptr;
};
