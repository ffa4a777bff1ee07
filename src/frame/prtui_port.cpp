// Whether the printer's answers can be read back through its port.

#include "comm/policy/network_policy.h"
#include "core/printer/printer_info.h"
#include "core/printer/printer_model.h"
#include "frame/action_ids.h"
#include "frame/printer_action.h"
#include "frame/prtpage.h"

namespace {

DWORD FindPortProblem(const NetworkPolicy& policy, const PrinterModel* model) {
    if (policy.IsLanguageMonitorDisabled())
        return kPortBidirectionalOff;
    if (policy.IsPortDisconnected())
        return kPortDisconnected;
    const OString port = policy.GetPortType();
    if (!model || (port == "LPT" && !model->IsBidiParallel()) || (port == "USB" && !model->IsBidiUSB()))
        return kPortNotReadable;
    if (policy.IsPortBidirectional())
        return ERROR_SUCCESS;
    return OStringArray{"COM", "LPT", "USB", "TCP/IP"}.Contains(port) ? kPortNotBidirectional : kPortNotReadable;
}

struct Complaint {
    OString text;
    bool retryCanHelp = false;
};

Complaint Explain(const prtui& ui, DWORD problem, const OString& port) {
    const auto aboutPort = [&](int id) {
        OString text = ui.GetString(id);
        text.Replace("%s", port);
        return text;
    };
    switch (problem) {
    case kPortDisconnected:
        return {aboutPort(IDS_PORT_DISCONNECTED), true};
    case kPortNotReadable:
        return {aboutPort(IDS_PORT_NOT_READABLE), false};
    case kPortBidirectionalOff:
        if (ui.GetModel() && ui.GetRegistry().IsClient())
            return {ui.GetString(IDS_PORT_BIDIRECTIONAL_OFF_ON_SERVER), true};
        return {ui.GetString(IDS_PORT_BIDIRECTIONAL_OFF), false};
    case kPortNotBidirectional:
        if (ui.GetNetworkPolicy().GetPortType() == "LPT")
            return {aboutPort(IDS_PORT_NOT_BIDIRECTIONAL) + "  " + ui.GetString(IDS_PORT_PARALLEL_ADVICE), true};
        return {aboutPort(IDS_PORT_NOT_BIDIRECTIONAL), true};
    default:
        return {};
    }
}

}  // namespace

bool prtui::IsPortReadable() const {
    networkPolicy->InvalidateNetworkState();
    const DWORD problem = FindPortProblem(*networkPolicy, model);
    SetLastError(problem);
    return problem == ERROR_SUCCESS;
}

bool prtui::ValidatePortReadable(prtpage* page, const OString& extraText) {
    const OString port = PrinterInfo(printerName).GetPortName();
    while (!IsPortReadable()) {
        Complaint complaint = Explain(*this, GetLastError(), port);
        if (!extraText.IsEmpty())
            complaint.text << "\r\n\r\n" << extraText;
        const UINT style = (complaint.retryCanHelp ? MB_RETRYCANCEL : MB_OK) | MB_ICONEXCLAMATION;
        if (MessageBoxW(page ? page->GetDialog() : nullptr, complaint.text, printerName, style) != IDRETRY)
            return false;
    }
    return true;
}
