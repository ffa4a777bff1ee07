#pragma once

#include "core/media/card_ribbon.h"
#include "pages/setup/graphics/dithering_page.h"

// The Graphics tab of a thermal card printer.
class ppGraphics_Card : public DitheringPage {
public:
    DECLARE_PAGE(ppGraphics_Card)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/Graphics_Card.html"; }
    void EnableDitheringButtons() override;

    void FillRibbonList();
    void ShowRibbonOptions();
    // The inhibitor panel on a model that has one, else the overlay.
    bool HasCoveragePanel(CardSide side) const;
    void EditCoverage();

    UComboBox_Data<int> ribbonList;
    UCheckBox blackPanel;
    CardRibbonHelper supportedRibbons;
    RibbonSettings* ribbon = nullptr;
    bool inhibitorModel = false;
};
