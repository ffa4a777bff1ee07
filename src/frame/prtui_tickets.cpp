#include "controls/provider/print_ticket_driver_interface.h"
#include "frame/prtui.h"
#include "printticket/values/devmode_wrapper.h"

namespace {

PrintTicketDriverInterface ProviderOf(prtui& ui) {
    return {&ui, ui.GetControlFactory()};
}

}  // namespace

void prtui::GetPrintCapabilities(XmlDocument* ticket, XmlDocument* capabilities,
                                 Types::PrintTicketCommandDisposition& disposition) {
    if (IsPrintTicketImplemented())
        ProviderOf(*this).CreatePrintCapabilitiesXml(ticket, capabilities, disposition);
}

int prtui::ValidatePrintTicket(XmlDocument* ticket, XmlDocument* result) {
    return IsPrintTicketImplemented() ? ProviderOf(*this).ValidatePrintTicket(ticket, result) : E_FAIL;
}

void prtui::ConvertDevmodeToPrintTicket(DevmodeWrapper* devMode, XmlDocument* ticket) {
    if (!IsPrintTicketImplemented())
        return;
    if (devMode && devMode->GetSize() > 0)
        ProviderOf(*this).ConvertDevmodeToPrintTicket(devMode, ticket);
    else
        ProviderOf(*this).GetAllDefaultSettingsPrintTicket(ticket);
}

void prtui::ConvertPrintTicketToDevmode(XmlDocument* ticket, DevmodeWrapper* devMode) {
    if (IsPrintTicketImplemented())
        ProviderOf(*this).ConvertPrintTicketToDevmode(ticket, devMode);
}

void prtui::RunTicketCommand(XmlDocument* ticket, XmlDocument* result) {
    if (IsPrintTicketImplemented())
        ProviderOf(*this).RunTicketCommand(ticket, result);
}
