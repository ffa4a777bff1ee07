#pragma once

#include "pages/setup/stock/stock_dialog.h"
#include "ui/edit.h"

// The length of a label on cassette tape. The cassette decides the width.
class ppCassetteTapeStock : public StockDialog {
public:
    DECLARE_PAGE(ppCassetteTapeStock)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    const char* HelpTopic() override { return "/base/PageSetup_EditCassetteTape.html"; }

    UEdit_Measurement width;
    UEdit_Measurement length;
};
