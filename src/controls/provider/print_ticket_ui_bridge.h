#pragma once

#include "controls/base/ticket_types.h"
#include "printticket/values/devmode_wrapper.h"
#include "printticket/xml/xml_document.h"

class prtui;

// Runs Print Schema services on a UI object that lives on between requests, without letting a query change its
// settings. Only a ticket command's changes stay. Without a UI object every result is empty.
class CONFIGBASE_API PrintTicketUiBridge {
public:
    explicit PrintTicketUiBridge(prtui* ui) : ui(ui) {}
    PrintTicketUiBridge(const PrintTicketUiBridge&) = default;
    PrintTicketUiBridge& operator=(const PrintTicketUiBridge&) = default;
    virtual ~PrintTicketUiBridge() = default;

    prtui* GetPrtUi() const { return ui; }
    void InvalidatePrtui() { ui = nullptr; }

    XmlDocument GetPrintCapabilities(XmlDocument& ticket);
    // Replaces the ticket by the validated one, and returns the Print Ticket API's result code.
    int ValidatePrintTicket(XmlDocument& ticket);
    // An empty wrapper stands for the current settings.
    XmlDocument ConvertDevmodeToPrintTicket(DevmodeWrapper& devmode);
    DevmodeWrapper ConvertPrintTicketToDevMode(XmlDocument& ticket);
    XmlDocument RunTicketCommand(XmlDocument& ticket);
    void DebugCheck();

protected:
    void SaveDriverSettings();
    void RestoreDriverSettings();
    void EnsureOnlineConfigurationLoaded();

private:
    template <typename Query>
    void RunQuery(Query query);

    prtui* ui;
};
