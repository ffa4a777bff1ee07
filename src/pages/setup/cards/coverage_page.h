#pragma once

#include "core/media/card_coverage.h"
#include "frame/prtpage.h"
#include "pages/setup/cards/card_ids.h"
#include "ui/button.h"
#include "ui/combo_box.h"

// Where the inhibitor or overlay panel goes on one side of the card: the front on a sheet's first tab, else the back.
class ppCardCoverageSetup : public prtpage {
public:
    DECLARE_PAGE(ppCardCoverageSetup)

private:
    // One of the custom region's four lengths.
    struct Length {
        int editId;
        int labelId;
        int value = 0;
        UEdit_Measurement edit = {};
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override {
        return inhibitorModel ? "/base/InhibitorSetup.html" : "/base/OverlaySetup.html";
    }

    std::array<Length*, 4> Lengths() { return {&left, &top, &width, &height}; }
    void FillAreas();
    void ShowRegion();
    ORect CustomRegionIn(const ORect& picture) const;

    UComboBox_Data<int> areaList;
    UCheckBox invertedBox;
    Length left{IDC_COVERAGE_LEFT, IDC_COVERAGE_LEFT_LABEL};
    Length top{IDC_COVERAGE_TOP, IDC_COVERAGE_TOP_LABEL};
    Length width{IDC_COVERAGE_WIDTH, IDC_COVERAGE_WIDTH_LABEL};
    Length height{IDC_COVERAGE_HEIGHT, IDC_COVERAGE_HEIGHT_LABEL};
    int area = CardCoverageSettings::kNowhere;
    bool inverted = false;

    CardCoverageSettings* settings = nullptr;
    OSize cardSize;
    bool inhibitorModel = false;
};
