#pragma once

#include "frame/prtpage.h"
#include "ui/edit.h"

#include <array>

// Four corrections of the printhead's heat, in tenths from -10 to 10. The UI module stores and sends them.
struct HeatRateData {
    enum Rate { kDirectHigh, kDirectLow, kTransferHigh, kTransferLow, kRateCount };

    OString SettingPath(int rate) const {
        constexpr const char* kNames[] = {"DT High", "DT Low", "TT High", "TT Low"};
        return "Settings:" + keyPrefix + kNames[rate];
    }

    std::array<UEdit, kRateCount> edits;
    std::array<int, kRateCount> values{};
    // As stored, or as last applied.
    std::array<int, kRateCount> initialValues{};
    OString keyPrefix = "Heat Rate Adjustment:";
};

// A page for a driver's UI module, which supplies the template.
class CONFIGBASE_API ppHeatRateAdjustment : public prtpage {
public:
    DECLARE_PAGE(ppHeatRateAdjustment)

private:
    void Init() override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/HeatRateAdjustment.html"; }

    void HideThermalTransfer();
    void Show(int rate);

    HeatRateData data;
};
