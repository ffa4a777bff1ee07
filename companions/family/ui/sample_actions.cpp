// The family's own printer actions. A model lists them in its [Actions] section, each as its number and the name of a
// dialog, the names of the pages of a sheet, or the commands to send.

#include "family/ui/sample_ui.h"
#include "family/ui/sample_ids.h"
#include "frame/printer_action.h"
#include "frame/prop_sheet.h"
#include "frame/prtpage.h"
#include "pages/encoding/cards/contact_smart_card.h"
#include "pages/encoding/cards/mag_stripe_setup.h"
#include "pages/encoding/cards/smart_card_encoders.h"
#include "pages/encoding/rfid/epc_gen2.h"
#include "pages/encoding/rfid/felica.h"
#include "pages/encoding/rfid/iso14443.h"
#include "pages/encoding/rfid/iso15693.h"
#include "pages/encoding/rfid/mifare.h"
#include "pages/encoding/rfid/pjm.h"
#include "pages/setup/color_samples/spot_color_samples.h"
#include "pages/setup/printer/cutter.h"
#include "pages/setup/printer/heat_rate.h"
#include "pages/setup/printer/sensor_adjustment.h"

#include <algorithm>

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

// The library exports these pages, and leaves it to the family to put them on sheets. Null for any other name.
DLGPROC EncoderPageOf(const OString& name) {
    static const std::map<OString, DLGPROC> pages = {{"*:RFID_OPTIONS/EPC_GEN2", ppEPCGen2::WinProc},
                                                     {"*:RFID_OPTIONS/ISO15693", ppISO15693::WinProc},
                                                     {"*:RFID_OPTIONS/ISO14443", ppISO14443::WinProc},
                                                     {"*:RFID_OPTIONS/MIFARE", ppMifareSecurity::WinProc},
                                                     {"*:RFID_OPTIONS/FELICA", ppFeliCa::WinProc},
                                                     {"*:RFID_OPTIONS/PJM", ppRFID_PJM::WinProc},
                                                     {"*:SMART_CARD/ENCODERS", ppSmartCardEncoderSetup::WinProc},
                                                     {"*:SMART_CARD/CONTACT", ppContactSmartCard::WinProc},
                                                     {"*:MAGNETIC_STRIPE", ppStandardMagStripeSetup::WinProc}};
    return pages.contains(name) ? pages.at(name) : nullptr;
}

void ShowEncoderSheet(prtui* ui, HWND owner, const OString& title, const OStringArray& pageNames) {
    prtPropSheet sheet(ui, title);
    for (const OString& name : pageNames)
        sheet.AddPage(name, EncoderPageOf(name));
    sheet.Display(owner);
}

bool OpensWindow(const OStringArray& action) {
    return action[0].StartsWith("*:") || OwnDialog(action[0]);
}

// The family's printers that print in colour print sample pages of the colours around a target colour.
bool PrintsInColor(const PrinterModel* model) {
    return model && model->Number("ColorSupport") != 0;
}

// The family's own actions by what they do.
enum class OwnAction { kSpotColorSamples, kWindow, kCommands };

struct Offer {
    OwnAction kind;
    unsigned long flags;
    ActionNeeds needs;
};

unsigned long FlagsOf(OwnAction kind) {
    // What the action does, how it is offered, who may run it.
    static constexpr Offer offers[] = {
        {OwnAction::kSpotColorSamples, kActionAvailable | kActionOpensWindow, ActionNeeds::kAnyone},
        {OwnAction::kWindow, kActionAvailable | kActionOpensWindow, ActionNeeds::kSharedRight},
        {OwnAction::kCommands, kActionAvailable, ActionNeeds::kAnyone},
    };
    const Offer& offer = *std::ranges::find(offers, kind, &Offer::kind);
    return ActionFlags(offer.flags, offer.needs);
}

void PrintSpotColorSamples(SampleUI& ui, prtpage& page) {
    const OString title = ui.PrinterActionName(kActionPrintSpotColorSamples);
    OString command = "hsl";
    if (!page.DoStringRequest(title, IDS_SAMPLE_SPOT_COLOR_PROMPT, command))
        return;
    try {
        const int pages = SpotColorSamples::EstimatePages(ui.GetPrinterName(), command, ui.GetWorkingDevMode());
        const OString question = pages == 1
                                     ? page.GetString(IDS_SAMPLE_SPOT_COLOR_ONE_PAGE)
                                     : page.FormatString(IDS_SAMPLE_SPOT_COLOR_PAGES, {OString::FromNumber(pages)});
        if (page.Message(question, title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            SpotColorSamples::Print(ui.GetPrinterName(), command, ui.GetWorkingDevMode());
    } catch (const std::exception& failure) {
        page.Message(page.FormatString(IDS_SAMPLE_SPOT_COLOR_FAILED, {OString(failure.what())}), title, MB_ICONERROR);
    }
}

}  // namespace

unsigned long SampleUI::PrinterActionSupported(prtpage* page, printer_action action) {
    if (action == kActionPrintSpotColorSamples)
        return PrintsInColor(GetModel()) ? FlagsOf(OwnAction::kSpotColorSamples) : 0;
    const OStringArray own = ActionOf(GetModel(), action);
    if (own.IsEmpty())
        return prtui::PrinterActionSupported(page, action);
    return FlagsOf(OpensWindow(own) ? OwnAction::kWindow : OwnAction::kCommands);
}

void SampleUI::PrinterAction(prtpage* page, printer_action action) {
    const OStringArray own = ActionOf(GetModel(), action);
    const HWND owner = page ? page->GetDialog() : nullptr;
    if (action == kActionPrintSpotColorSamples && PrintsInColor(GetModel())) {
        prtpage standIn(this, owner);
        PrintSpotColorSamples(*this, page ? *page : standIn);
    } else if (own.IsEmpty())
        prtui::PrinterAction(page, action);
    else if (EncoderPageOf(own[0]))
        ShowEncoderSheet(this, owner, PrinterActionName(action), own);
    else if (OpensWindow(own))
        prtpage::DialogModal(this, owner, own[0], OwnDialog(own[0]));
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
