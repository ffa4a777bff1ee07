// The family's own printer actions. A model lists them in its [Actions] section, each as its number and either the
// name of a dialog or the commands to send.

#include "family/ui/sample_ui.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"
#include "pages/setup/printer/cutter.h"
#include "pages/setup/printer/heat_rate.h"
#include "pages/setup/printer/sensor_adjustment.h"

namespace {

OStringArray ActionOf(const PrinterModel* model, printer_action action) {
    return model ? model->List(OString("Actions.") << static_cast<int>(action)) : OStringArray();
}

// The library's pages for which the family has templates of its own. Null for any other name.
DLGPROC OwnDialog(const OString& name) {
    static const std::map<OString, DLGPROC> dialogs = {{"CVS:CUTTER_SETUP", ppCutterSetup_Orvex::WinProc},
                                                       {"CVS:CUTTER_TYPE", ppSetCutterType::WinProc},
                                                       {"CVS:HEAT_RATE", ppHeatRateAdjustment::WinProc},
                                                       {"CVS:MEDIA_SENSOR", ppSensorAdjustment::WinProc}};
    return dialogs.contains(name) ? dialogs.at(name) : nullptr;
}

bool IsDialog(const OStringArray& action) {
    return action[0].StartsWith("*:") || OwnDialog(action[0]);
}

}  // namespace

unsigned long SampleUI::PrinterActionSupported(prtpage* page, printer_action action) {
    const OStringArray own = ActionOf(GetModel(), action);
    if (own.IsEmpty())
        return prtui::PrinterActionSupported(page, action);
    return IsDialog(own) ? kActionAdminWindow : kActionAvailable;
}

void SampleUI::PrinterAction(prtpage* page, printer_action action) {
    const OStringArray own = ActionOf(GetModel(), action);
    if (own.IsEmpty())
        prtui::PrinterAction(page, action);
    else if (IsDialog(own))
        prtpage::DialogModal(this, page ? page->GetDialog() : nullptr, own[0], OwnDialog(own[0]));
    else
        SendJob(PrinterActionName(action), [&](prtstream& job) { job << own.Join("\r\n") << endl; });
}

void SampleUI::HeatRate_SendData(const HeatRateData& rates) {
    SendJob(PrinterActionName(kActionAdjustHeatRate), [&](prtstream& job) {
        job << "^HEAT";
        for (int rate = 0; rate < HeatRateData::kRateCount; ++rate) {
            GetRegistry().SetInt(rates.SettingPath(rate), rates.values[rate]);
            job << ' ' << rates.values[rate];
        }
        job << endl;
    });
}
