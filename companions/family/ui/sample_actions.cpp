// The family's own printer actions. A model lists them in its [Actions] section, each as its number and either the
// name of a dialog or the commands to send.

#include "family/ui/sample_ui.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"

namespace {

OStringArray ActionOf(const PrinterModel* model, printer_action action) {
    return model ? model->List(OString("Actions.") << static_cast<int>(action)) : OStringArray();
}

bool IsDialog(const OStringArray& action) {
    return action[0].StartsWith("*:");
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
        prtpage::DialogModal(this, page ? page->GetDialog() : nullptr, own[0]);
    else
        SendJob(PrinterActionName(action), [&](prtstream& job) { job << own.Join("\r\n") << endl; });
}
