#pragma once

#include "frame/prtpage.h"
#include "ui/combo_box.h"

// The pattern, sequence or filter of the current dithering method.
class ppDitherSetup : public prtpage {
public:
    DECLARE_PAGE(ppDitherSetup)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    const char* HelpTopic() override { return "/base/Graphics_DitheringSetup.html"; }

    // Returns the setting that the items are values of; null for a method without one.
    std::uint16_t* FillPatterns(DitherSettings& dither);
    void AddCells(std::initializer_list<std::pair<int, short>> sidesAndValues);
    void AddSequences();
    void AddFilters();

    UComboBox_Data<short> patternList;
    std::uint16_t* setting = nullptr;
};
