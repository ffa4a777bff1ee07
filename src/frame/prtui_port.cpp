// Whether the printer's answers can be read back through its port.

#include "core/printer/printer_model.h"
#include "frame/printer_action.h"
#include "frame/prtui.h"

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

}  // namespace

bool prtui::IsPortReadable() const {
    networkPolicy.InvalidateNetworkState();
    const DWORD problem = FindPortProblem(networkPolicy, model);
    SetLastError(problem);
    return problem == ERROR_SUCCESS;
}
