#include "controls/provider/print_ticket_ui_bridge.h"

#include "frame/prtui.h"

using Disposition = Types::PrintTicketCommandDisposition;

// Runs a query between a snapshot of the controls and its restoration, unless the query asks to keep its changes.
template <typename Query>
void PrintTicketUiBridge::RunQuery(Query query) {
    if (!ui)
        return;
    EnsureOnlineConfigurationLoaded();
    SaveDriverSettings();
    Disposition disposition = Disposition::None;
    try {
        query(disposition);
    } catch (...) {
        RestoreDriverSettings();
        throw;
    }
    if (disposition == Disposition::SettingsChanged)
        ui->DiscardDriverPrintTicketControlSettings();
    else
        RestoreDriverSettings();
}

XmlDocument PrintTicketUiBridge::GetPrintCapabilities(XmlDocument& ticket) {
    XmlDocument capabilities;
    RunQuery([&](Disposition& disposition) { ui->GetPrintCapabilities(&ticket, &capabilities, disposition); });
    return capabilities;
}

int PrintTicketUiBridge::ValidatePrintTicket(XmlDocument& ticket) {
    int resultCode = E_FAIL;
    RunQuery([&](Disposition&) {
        XmlDocument validated;
        resultCode = ui->ValidatePrintTicket(&ticket, &validated);
        ticket = std::move(validated);
    });
    return resultCode;
}

XmlDocument PrintTicketUiBridge::ConvertDevmodeToPrintTicket(DevmodeWrapper& devmode) {
    XmlDocument ticket;
    RunQuery([&](Disposition&) { ui->ConvertDevmodeToPrintTicket(&devmode, &ticket); });
    return ticket;
}

DevmodeWrapper PrintTicketUiBridge::ConvertPrintTicketToDevMode(XmlDocument& ticket) {
    DevmodeWrapper devmode;
    RunQuery([&](Disposition&) {
        devmode.SetDevmode(ui->GetAcceptedDevMode());
        ui->ConvertPrintTicketToDevmode(&ticket, &devmode);
    });
    return devmode;
}

XmlDocument PrintTicketUiBridge::RunTicketCommand(XmlDocument& ticket) {
    XmlDocument output;
    if (ui)
        ui->RunTicketCommand(&ticket, &output);
    return output;
}

void PrintTicketUiBridge::DebugCheck() {
    if (ui)
        ui->PrintTicketDebugCheck();
}

void PrintTicketUiBridge::SaveDriverSettings() {
    ui->SaveDriverPrintTicketControlSettings();
}

void PrintTicketUiBridge::RestoreDriverSettings() {
    ui->RestoreDriverPrintTicketControlSettings();
}

void PrintTicketUiBridge::EnsureOnlineConfigurationLoaded() {
    if (ui->HasOnlinePrintTicketConfig() && !ui->HasLoadedOnlinePrintTicketConfig())
        ui->LoadOnlineConfiguration(nullptr, prtui::kOnline);
}
