// The private commands that a ticket can carry instead of settings.
#include "controls/base/control_factory.h"
#include "controls/features/page_media_size.h"
#include "controls/features/standard_feature.h"
#include "controls/provider/print_ticket_driver_interface.h"
#include "controls/typed/measurement_box.h"
#include "core/base/event_log.h"
#include "core/printer/printer_handle.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"
#include "printticket/values/devmode_wrapper.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_document_tools.h"
#include "printticket/xml/xml_reader.h"

using namespace Corvane::PrintTicketLib;
using Command = Types::PrintTicketCommand;
using Disposition = Types::PrintTicketCommandDisposition;

namespace {

// Passes on only the text. Whether the parameter was found at all is dropped here, which is why
// CreatePrintCapabilitiesXml asks the reader itself when it looks for a command.
XmlString UniqueParameter(const XmlReader& reader, const XmlString& name) {
    XmlString value;
    reader.GetUniqueParameterString(name, value);
    return value;
}

// Clients send these either as plain initializers or as unique parameters.
XmlString Argument(const XmlReader& reader, const XmlString& name) {
    const XmlString value = reader.GetParameterInitValueTagContent(name);
    return value.IsEmpty() ? UniqueParameter(reader, name) : value;
}

bool StoreDefaultDevmode(const OString& printerName, DEVMODEW* devMode) {
    constexpr DWORD kLevel = 2;
    PrinterHandle printer;
    // Changing a printer's settings needs administrative access to it, so for an ordinary user the
    // function usually ends here with false.
    if (!printer.Open(printerName, PRINTER_ALL_ACCESS))
        return false;
    // SetPrinterW at level 2 takes the complete record, so the current one is read first and
    // everything but the DEVMODE goes back as it was.
    ByteVector record = ReadPrinterRecord(printer, kLevel);
    if (record.empty())
        return false;
    // The record only borrows the caller's DEVMODE, which must stay alive until SetPrinterW has
    // returned. At this level it is the default for all users of the printer.
    reinterpret_cast<PRINTER_INFO_2W*>(record.data())->pDevMode = devMode;
    return SetPrinterW(printer, kLevel, record.data(), 0);
}

}  // namespace

Disposition PrintTicketDriverInterface::RunTicketCommand(XmlDocument* ticket, XmlDocument* output) {
    const Command command = PrintTicketCommandFromString(UniqueParameter(ReaderFor(ticket), kTicketCommandName));
    return RunTicketCommand(command, ticket, output);
}

Disposition PrintTicketDriverInterface::RunTicketCommand(Command command, XmlDocument* ticket, XmlDocument* output) {
    if (!IsReady())
        return Disposition::None;
    // The answer is built apart from the caller's document, which is replaced only after the
    // command has finished reading the ticket.
    XmlDocument result = XmlDocumentTools::CreateDefaultPrintCapabilitiesDocument();
    XmlReader reader = ReaderFor(ticket);
    // The lambda is called on the spot, so that each case can return its disposition and control
    // still reaches the UI object's own handler below.
    const Disposition disposition = [&] {
        switch (command) {
        case Command::ReloadStockList:
            return RunCommand_ReloadStockList();
        case Command::SetPrinterConfiguration:
            return RunCommand_SetPrinterConfiguration(ticket);
        case Command::QueryMetadata:
            return RunCommand_QueryMetadata(&reader, &result);
        case Command::SetPropertyValue:
            return RunCommand_SetPropertyValue(&reader);
        case Command::SetLocale:
            return RunCommand_SetLocale(&reader);
        default:
            return Disposition::None;
        }
    }();
    // Runs for every command, including those that the switch does not know. It can add to the
    // result, but the disposition is already settled.
    ui->RunTicketCommand_Derived(command, ticket, &result);
    if (output)
        *output = std::move(result);
    return disposition;
}

Disposition PrintTicketDriverInterface::RunCommand_ReloadStockList() {
    if (!ui->Permits(UserRight::kSharedSettings))
        return Disposition::None;
    ui->Settings_LoadDefaults();
    // The cast gives null when the factory has no control of that name or one of another class.
    // Then only the defaults are reloaded.
    if (auto* mediaSize =
            dynamic_cast<PropertyControl_PageMediaSize*>(factory->GetProperty(standard_feature::kMediaSize))) {
        mediaSize->SetStockList(ui->GetStocks());
        mediaSize->SetCurrentlySelectedStock(ui->GetStocks());
    }
    return Disposition::None;
}

Disposition PrintTicketDriverInterface::RunCommand_SetPrinterConfiguration(XmlDocument* ticket) {
    if (!ui->Permits(UserRight::kSharedSettings))
        return Disposition::None;
    // Commits as it imports, so that the configuration holds the ticket's values before the next
    // call commits the printer configuration. No status is collected.
    ApplySettingsFromPrintTicket(ticket, false, true);
    ui->CommitPrintTicketPrinterConfiguration(nullptr);
    DevmodeWrapper devmode(ui->GetWorkingDevMode());
    // Every control writes its part of the working DEVMODE, not only those that the ticket names,
    // so the stored defaults are a full set. This has to be complete before the DEVMODE is handed
    // to the printer.
    for (PrintPropertyControl* control : factory->GetPropertyList())
        control->ConvertToDevmode_Derived(&devmode);
    SetDevmodeAsDefaultSettings(devmode);
    return Disposition::SettingsChanged;
}

void PrintTicketDriverInterface::SetDevmodeAsDefaultSettings(DevmodeWrapper& devmode) {
    // A model context has no printer, not even when one happens to bear the model's name.
    if (!devmode.GetDevmode() || ui->GetModel()->IsPrinterlessMode())
        return;
    // The command's answer has no place for a failure.
    if (!StoreDefaultDevmode(ui->GetPrinterName(), devmode.GetDevmode()))
        ui->GetPrtUILog()->LogErrorEvent(
            "SetDevmodeAsDefaultSettings: the printer's default settings were not changed");
}

Disposition PrintTicketDriverInterface::RunCommand_QueryMetadata(XmlReader* reader, XmlDocument* output) {
    if (reader)
        ui->RunPrintTicketMetadataQuery(reader, UniqueParameter(*reader, L"Query"), output);
    // A query changes no settings; its answer travels in the output document.
    return Disposition::None;
}

Disposition PrintTicketDriverInterface::RunCommand_SetPropertyValue(XmlReader* reader) {
    // Finds the control by name alone, without the prefix that MatchElements takes from an
    // element. An unknown name sets nothing.
    if (PrintPropertyControl* control = reader ? factory->GetProperty(Argument(*reader, L"PropertyName")) : nullptr) {
        control->SetNormalizedValue(Argument(*reader, L"PropertyValue"),
                                    CommonValueTypeFromString(Argument(*reader, L"ValueType")));
    }
    return Disposition::SettingsChanged;
}

Disposition PrintTicketDriverInterface::RunCommand_SetLocale(XmlReader* reader) {
    const XmlString units = reader ? UniqueParameter(*reader, L"MeasurementUnits") : XmlString();
    const bool isMetric = units == L"mm";
    // Only the exact texts "mm" and "in" select units. Anything else, a missing parameter
    // included, leaves the locale and the controls alone.
    if (!isMetric && units != L"in")
        return Disposition::SettingsChanged;

    // The locale changes before the loop, so a control that consults it while it reinitialises
    // finds the new units.
    factory->GetLocale()->SelectUnits(isMetric ? kUnitsMillimetres : kUnitsInches);
    for (PrintPropertyControl* control : factory->GetPropertyList()) {
        auto* const box = dynamic_cast<PrintPropertyControl_MeasurementBox*>(control);
        // A box that overrides the locale's units keeps its own, but is reinitialised below like
        // every other control.
        if (box && !box->GetOverrideLocaleUnits())
            box->SetDisplayMeasurementType(isMetric ? Types::MeasurementType::Millimeters
                                                    : Types::MeasurementType::Inches);
        control->ReInitialize();
    }
    return Disposition::SettingsChanged;
}
