#include "pages/setup/printer/heat_rate.h"

#include "core/printer/setting_values.h"
#include "pages/setup/printer/printer_setup_ids.h"

#include <cmath>

namespace {

// The four corrections share one range.
const int kLimit = static_cast<int>(SettingValueOf("Settings:", "", "Heat Rate Adjustment:DT High").maximum);
constexpr int kTenths = 10;

int ParseRate(const OString& text) {
    const double tenths = text.ToDouble() * kTenths;
    return std::isnan(tenths) ? 0 : static_cast<int>(std::clamp<double>(tenths, -kLimit, kLimit));
}

}  // namespace

void ppHeatRateAdjustment::Init() {
    prtpage::Init();
    const bool directOnly = ui->HeatRate_isDirectThermalOnly();
    for (int rate = 0; rate < HeatRateData::kRateCount; ++rate) {
        data.edits[rate].Bind(this, IDC_HEAT_DIRECT_HIGH + rate);
        if (!directOnly || rate < HeatRateData::kTransferHigh)
            data.initialValues[rate] = registry.GetInt(data.SettingPath(rate));
        data.values[rate] = std::clamp(data.initialValues[rate], -kLimit, kLimit);
        Show(rate);
    }
    if (directOnly)
        HideThermalTransfer();
}

void ppHeatRateAdjustment::HideThermalTransfer() {
    constexpr int kGroupMargin = 6;
    const auto controls = {IDC_HEAT_TRANSFER_HIGH_LABEL, IDC_HEAT_TRANSFER_HIGH, IDC_HEAT_TRANSFER_LOW_LABEL,
                           IDC_HEAT_TRANSFER_LOW,        IDC_HEAT_TRANSFER_RULE, IDC_HEAT_TRANSFER_HEADING};
    WM_Enable(controls, false);
    WM_Show(controls, false);
    ORect group = WM_GetBounds(IDC_HEAT_GROUP);
    const int freed = group.bottom - (WM_GetBounds(IDC_HEAT_DIRECT_LOW).bottom + kGroupMargin);
    group.bottom -= freed;
    WM_SetBounds(IDC_HEAT_GROUP, group);
    // A dialog of its own gives the room back; a sheet keeps the size of its other pages.
    if (IsSheetPage())
        return;
    for (const int button : {IDOK, IDCANCEL, IDHELP})
        WindowUtility::MoveWindowRelative(GetItem(button), 0, -freed, 0, 0);
    WindowUtility::MoveWindowRelative(GetDialog(), 0, 0, 0, -freed);
}

void ppHeatRateAdjustment::Show(int rate) {
    const int size = std::abs(data.values[rate]);
    data.edits[rate].SetText(OString(data.values[rate] < 0 ? "-" : "") << size / kTenths << "." << size % kTenths);
}

bool ppHeatRateAdjustment::Command(WORD id, WORD code, long) {
    const int rate = id - IDC_HEAT_DIRECT_HIGH;
    if (rate < 0 || rate >= HeatRateData::kRateCount)
        return kNoRefresh;
    if (code == EN_UPDATE)
        data.values[rate] = ParseRate(data.edits[rate].GetText());
    else if (code == EN_KILLFOCUS)
        Show(rate);
    return kNoRefresh;
}

void ppHeatRateAdjustment::Apply() {
    if (data.values != data.initialValues && !IsRestricted()) {
        ui->HeatRate_SendData(data);
        data.initialValues = data.values;
    }
    prtpage::Apply();
}
