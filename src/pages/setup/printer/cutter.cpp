#include "pages/setup/printer/cutter.h"

#include "pages/setup/printer/printer_setup_ids.h"

namespace {

constexpr char kCutterTypeKey[] = "Settings:Cutter Type";

}  // namespace

void ppSetCutterType::Init() {
    prtpage::Init();
    cutter.Bind(this, {{IDC_CUTTER_SECOND, 0}, {IDC_CUTTER_FIRST, 1}});
    cutter.SetCurSelData(registry.GetByte(kCutterTypeKey));
}

void ppSetCutterType::Apply() {
    if (!IsRestricted()) {
        registry.SetInt(kCutterTypeKey, cutter.GetCurSelData());
        ui->SetCutterType(cutter.GetCurSelData());
    }
    prtpage::Apply();
}

void ppCutterSetup_Orvex::Init() {
    prtpage::Init();
    cutter.Bind(this, {{IDC_CUTTER_FIRST, 0}, {IDC_CUTTER_SECOND, 1}});
    type = GetModel()->OrvexGetSelectedCutterType();
    cutter.SetCurSelData(type);
}

bool ppCutterSetup_Orvex::Command(WORD id, WORD code, long) {
    if (code != BN_CLICKED || (id != IDC_CUTTER_FIRST && id != IDC_CUTTER_SECOND))
        return kNoRefresh;
    type = cutter.GetCurSelData();
    return kRefresh;
}

void ppCutterSetup_Orvex::Apply() {
    if (!IsRestricted()) {
        registry.SetInt(kCutterTypeKey, type);
        GetModel()->FlushDataCache();
    }
    prtpage::Apply();
}
