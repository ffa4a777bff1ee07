#pragma once

#include "configbase_api.h"
#include "controls/base/ticket_types.h"

#include <vector>

class PrintPropertyControl;
class PrintPropertyControlFactory;
class prtui;

// A top-level element of a ticket, and the control that it names.
struct PropertyElementPair {
    PrintPropertyControl* control;
    XmlNode* element;
};

// Answers the Print Schema services of one UI object from its property controls. What a call does to the controls
// stays done; PrintTicketUiBridge is the one that undoes it.
class CONFIGBASE_API PrintTicketDriverInterface {
public:
    using Disposition = Types::PrintTicketCommandDisposition;
    using ControlList = std::vector<PrintPropertyControl*>;

    PrintTicketDriverInterface(prtui* ui, PrintPropertyControlFactory* factory) : ui(ui), factory(factory) {}
    PrintTicketDriverInterface(const PrintTicketDriverInterface&) = default;
    PrintTicketDriverInterface& operator=(const PrintTicketDriverInterface&) = default;
    virtual ~PrintTicketDriverInterface() = default;

    // Imports in the factory's order, then the delayed controls by their index. With mergeStatus, the result is the
    // worst finding of any import.
    virtual Types::ValidationStatus ApplySettingsFromPrintTicket(XmlDocument* ticket,
                                                                 std::vector<PropertyElementPair>& applied,
                                                                 bool mergeStatus, bool commit);
    virtual Types::ValidationStatus ApplySettingsFromPrintTicket(XmlDocument* ticket, bool mergeStatus, bool commit);
    // A ticket that carries a command gets the command's output instead.
    virtual void CreatePrintCapabilitiesXml(XmlDocument* ticket, XmlDocument* capabilities, Disposition& disposition);
    virtual long ValidatePrintTicket(XmlDocument* ticket, XmlDocument* validated);
    virtual void ConvertDevmodeToPrintTicket(DevmodeWrapper* devmode, XmlDocument* ticket);
    virtual void ConvertPrintTicketToDevmode(XmlDocument* ticket, DevmodeWrapper* devmode);
    virtual Disposition RunTicketCommand(Types::PrintTicketCommand command, XmlDocument* ticket, XmlDocument* output);
    // The values that the controls hold now.
    virtual void GetAllDefaultSettingsPrintTicket(XmlDocument* ticket);

    Disposition RunTicketCommand(XmlDocument* ticket, XmlDocument* output);

protected:
    // Either suppress list voids the list of allowable fields.
    static ControlList PrunePropertyList(const ControlList& controls, const std::vector<XmlString>& suppressFields,
                                         const std::vector<XmlString>& suppressGroups,
                                         const std::vector<XmlString>& allowableFields);
    static void ImportProperty(const PropertyElementPair& pair, Types::ValidationStatus& total, bool mergeStatus,
                               bool commit);
    // Steps from one position in the pairs (-1 at first) to the next. Of pairs with one index, only the first is met.
    static bool GetNextDelayedPropertyIndex(int& index, const std::vector<PropertyElementPair>& pairs);
    static Types::ValidationStatus ImportPropertyFromXml(PrintPropertyControl* control, XmlNode* element);
    static void ExportPropertiesToXml(const ControlList& controls, XmlDocument* document);
    static void MergeImportErrorResult(Types::ValidationStatus& total, Types::ValidationStatus status);
    static long CreateValidationComResult(Types::ValidationStatus status);

    Disposition RunCommand_ReloadStockList();
    Disposition RunCommand_SetPrinterConfiguration(XmlDocument* ticket);
    Disposition RunCommand_QueryMetadata(XmlReader* reader, XmlDocument* output);
    Disposition RunCommand_SetPropertyValue(XmlReader* reader);
    Disposition RunCommand_SetLocale(XmlReader* reader);
    void SetDevmodeAsDefaultSettings(DevmodeWrapper& devmode);

private:
    bool IsReady() const { return ui && factory; }
    // Starts at the root, wherever the ticket's own cursor is.
    static XmlReader ReaderFor(const XmlDocument* ticket);
    std::vector<PropertyElementPair> MatchElements(const XmlDocument* ticket) const;
    void ExportTicket(XmlDocument* ticket) const;

    prtui* ui;
    PrintPropertyControlFactory* factory;
};
