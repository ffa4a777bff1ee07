#pragma once

#include "frame/prtpage.h"
#include "ui/combo_box.h"

// The driver's language and units of length.
class ppRegional : public prtpage {
public:
    DECLARE_PAGE(ppRegional)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/RegionalSettings.html"; }

    void FillLanguages();

    UComboBox_Data<unsigned long> languageList;
    UComboBox_Data<int> unitList;
    unsigned long language = 0;
    int units = kUnitsSystem;
};
