#pragma once

#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/edit.h"

// Copies, line substitution, and which paper sizes the driver offers.
class ppAdvancedDriver : public prtpage {
public:
    DECLARE_PAGE(ppAdvancedDriver)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Advanced_DriverOptions.html"; }

    void LimitCopies();
    void EnablePaperSizeOptions();
    bool HasOnlyUserStocks(StockList::typeStock type);
    long LineLength() const { return std::max(lineLength.GetMicrons(), 0L); }

    UCheckBox lineSubstitution;
    UEdit_Measurement lineLength;
    UCheckBox noCopiesLimit;
    UEdit copies;
    UCheckBox noUserSize;
    UCheckBox noSharedSizes;
};
