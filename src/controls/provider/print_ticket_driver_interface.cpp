/*
 * Turns tickets into control values and control values into tickets, capabilities or DEVMODE
 * contents. Each service first matches the ticket's top-level elements to controls, lets those
 * controls import them, and then exports from the controls, which thus hold the state between the
 * steps. The two DEVMODE conversions also point the controls at the caller's private block for the
 * length of the call. Order matters throughout: delayed controls and common values depend on what
 * was imported before them.
 */
#include "controls/provider/print_ticket_driver_interface.h"

#include "controls/base/control_factory.h"
#include "controls/features/common_value_definitions.h"
#include "core/base/handles.h"
#include "core/printer/prtconfig.h"
#include "frame/prtui.h"
#include "printticket/values/devmode_wrapper.h"
#include "printticket/values/driver_tools.h"
#include "printticket/values/property_xml_writer.h"
#include "printticket/values/xml_element.h"
#include "printticket/xml/xml_document_tools.h"
#include "printticket/xml/xml_reader.h"

#include <algorithm>
#include <functional>

using namespace Corvane::PrintTicketLib;
using Types::ValidationStatus;

namespace {

// Points controls at the private block of a caller's DEVMODE, which they must not remember past the call.
class ConfigLoan {
public:
    // Without a wrapper the block is null, and the controls are then lent a null configuration.
    ConfigLoan(DevmodeWrapper* devmode, const PrinterModel* model)
        : block(devmode ? prtconfig::get_cfg(devmode->GetDevmode(), model) : nullptr) {}
    ConfigLoan(const ConfigLoan&) = delete;
    ConfigLoan& operator=(const ConfigLoan&) = delete;

    ~ConfigLoan() {
        // Newest first, because a control can be lent to twice, once for its own element and once
        // as the receiver of a common value. The second loan has recorded the block as the earlier
        // state, so undoing it restores the block, and undoing the first then restores the
        // original pointers.
        for (auto loan = loans.rbegin(); loan != loans.rend(); ++loan)
            Point(*loan->control, loan->config, loan->extConfig);
    }

    // The extended configuration is for the control to find.
    void LendTo(PrintPropertyControl& control) { Lend(control, control.GetExtConfig()); }
    // Passes the block's address in both roles, as configuration and as extended configuration,
    // whereas LendTo leaves the control's present extended pointer in place.
    void LendAsExtendedTo(PrintPropertyControl& control) { Lend(control, reinterpret_cast<extconfig*>(block)); }

private:
    struct Loan {
        PrintPropertyControl* control;
        prtconfig* config;
        extconfig* extConfig;
    };

    void Lend(PrintPropertyControl& control, extconfig* extended) {
        // The present pointers must be noted before Point overwrites them, or the destructor could
        // not return them.
        loans.push_back({&control, control.GetConfig(), control.GetExtConfig()});
        Point(control, block, extended);
    }

    static void Point(PrintPropertyControl& control, prtconfig* config, extconfig* extended) {
        control.SetConfig(config);
        control.SetExtConfig(extended);
        // Comes after both setters, so that the control's own set-up works from the new pointers,
        // on the way back as well.
        control.SetupControlExt();
    }

    // Part of the caller's DEVMODE and not owned, so a loan must end before that DEVMODE does.
    prtconfig* block;
    std::vector<Loan> loans;
};

// Common values land in other controls, whose own elements the ticket need not hold.
std::vector<PrintPropertyControl*> ControlsSetByCommonValues(const std::vector<PropertyElementPair>& pairs) {
    std::vector<PrintPropertyControl*> controls;
    for (const auto& [control, element] : pairs) {
        if (const auto* carrier = dynamic_cast<const PropertyControl_CommonValueDefinitions*>(control))
            std::ranges::copy(carrier->FindReceivers(*element), std::back_inserter(controls));
    }
    return controls;
}

bool CarriesCommonValues(const PropertyElementPair& pair) {
    return dynamic_cast<const PropertyControl_CommonValueDefinitions*>(pair.control) != nullptr;
}

// Commits are enabled for just this one call, and unusable controls are passed over.
void CommitIfUsable(PrintPropertyControl& control) {
    if (!control.GetIsUsable())
        return;
    control.EnableCommits();
    control.Commit();
    control.DisableCommits();
}

// Expects the control to be on loan already, so that the commit reaches the caller's private
// block. The conversion after it fills the DEVMODE itself. Unlike CommitIfUsable, this does not
// ask whether the control is usable.
void WriteToDevmode(PrintPropertyControl& control, DevmodeWrapper& devmode) {
    control.EnableCommits();
    control.Commit(PrintPropertyControl::CommitType::TicketToDevmode);
    control.ConvertToDevmode_Derived(&devmode);
    control.DisableCommits();
}

std::vector<XmlString> ReadNameList(const XmlReader& reader, const XmlString& parameter) {
    XmlString names;
    reader.GetUniqueParameterString(parameter, names);
    return names.Explode(L",");
}

bool Lists(const std::vector<XmlString>& names, const XmlString& name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

XmlReader PrintTicketDriverInterface::ReaderFor(const XmlDocument* ticket) {
    return XmlReader(ticket ? ticket->GetRootNode() : nullptr);
}

// The pairs follow the ticket's order and can name one control more than once; elements that no
// control answers to are left out. They hold plain pointers into the ticket, which must outlive
// them.
std::vector<PropertyElementPair> PrintTicketDriverInterface::MatchElements(const XmlDocument* ticket) const {
    std::vector<PropertyElementPair> pairs;
    for (XmlNode* element : ReaderFor(ticket).GetTopLevelElements()) {
        const XmlString name = element->GetAttributeValue(kNameAttribute);
        XmlString prefix = element->GetAttributeValueNamespace(kNameAttribute);
        if (prefix == kCommonValuePrefix && name == XmlElement::kCommonValuesName)
            prefix.Clear();  // what a client writes that knows no driver's prefixes
        if (PrintPropertyControl* control =
                factory->GetProperty(name, prefix, PrintPropertyControlFactory::kControlName))
            pairs.push_back({control, element});
    }
    return pairs;
}

ValidationStatus PrintTicketDriverInterface::ApplySettingsFromPrintTicket(XmlDocument* ticket,
                                                                          std::vector<PropertyElementPair>& applied,
                                                                          bool mergeStatus, bool commit) {
    ValidationStatus total = ValidationStatus::None;
    if (!IsReady())
        return total;
    const std::vector<PropertyElementPair> pairs = MatchElements(ticket);
    const auto apply = [&](const PropertyElementPair& pair) {
        ImportProperty(pair, total, mergeStatus, commit);
        applied.push_back(pair);
    };

    // Walking the controls outside and the pairs inside makes the factory's order decide, not the
    // ticket's. Several elements for one control are still imported in the order in which the
    // ticket has them.
    for (const PrintPropertyControl* control : factory->GetPropertyList()) {
        for (const PropertyElementPair& pair : pairs) {
            if (pair.control == control && control->GetDelayLoadIndex() == kNotDelayLoaded)
                apply(pair);
        }
    }
    for (int index = -1; GetNextDelayedPropertyIndex(index, pairs);)
        apply(pairs[index]);
    if (commit) {
        // A receiver may have no element of its own, in which case no import has committed it. One
        // that does have an element is committed again, now that all imports are done.
        for (PrintPropertyControl* control : ControlsSetByCommonValues(pairs))
            CommitIfUsable(*control);
    }
    return total;
}

ValidationStatus PrintTicketDriverInterface::ApplySettingsFromPrintTicket(XmlDocument* ticket, bool mergeStatus,
                                                                          bool commit) {
    std::vector<PropertyElementPair> applied;
    return ApplySettingsFromPrintTicket(ticket, applied, mergeStatus, commit);
}

bool PrintTicketDriverInterface::GetNextDelayedPropertyIndex(int& index,
                                                             const std::vector<PropertyElementPair>& pairs) {
    const int done = index < 0 ? kNotDelayLoaded : pairs[index].control->GetDelayLoadIndex();
    int lowest = INT_MAX;
    index = -1;
    for (int position = 0; const PropertyElementPair& pair : pairs) {
        // Takes the lowest index above the one just done. For pairs with the indexes 5, 2, 5 the
        // calls give position 1, then position 0, then false: the strict comparison with lowest
        // passes over the second 5, and so does the next round, where 5 is no longer above the
        // index done.
        if (const int delay = pair.control->GetDelayLoadIndex(); delay > done && delay < lowest) {
            lowest = delay;
            index = position;
        }
        ++position;
    }
    return index >= 0;
}

void PrintTicketDriverInterface::ImportProperty(const PropertyElementPair& pair, ValidationStatus& total,
                                                bool mergeStatus, bool commit) {
    const ValidationStatus status = ImportPropertyFromXml(pair.control, pair.element);
    // Without mergeStatus the total stays as the caller set it, whatever the import found.
    if (mergeStatus)
        MergeImportErrorResult(total, status);
    if (commit)
        CommitIfUsable(*pair.control);
}

ValidationStatus PrintTicketDriverInterface::ImportPropertyFromXml(PrintPropertyControl* control, XmlNode* element) {
    // Cleared first, so that the status returned belongs to this element and not to an earlier
    // import. UpdateControl runs before the status is read, so its findings count too.
    control->ClearConfigurationError();
    control->ImportXml(element);
    control->UpdateControl();
    return control->GetConfigurationError();
}

void PrintTicketDriverInterface::MergeImportErrorResult(ValidationStatus& total, ValidationStatus status) {
    // Relies on ValidationStatus being declared from mildest to worst; a new value has to be
    // placed by its severity.
    total = std::max(total, status);
}

long PrintTicketDriverInterface::CreateValidationComResult(ValidationStatus status) {
    switch (status) {
    case ValidationStatus::None:
    case ValidationStatus::NoConflict:
        return kTicketNoConflict;
    case ValidationStatus::ConflictResolved:
        return kTicketConflictResolved;
    // Covers every status without a case of its own, so a value added to the enumeration is
    // reported as a failure until it gets one.
    default:
        return E_FAIL;
    }
}

PrintTicketDriverInterface::ControlList PrintTicketDriverInterface::PrunePropertyList(
    const ControlList& controls, const std::vector<XmlString>& suppressFields,
    const std::vector<XmlString>& suppressGroups, const std::vector<XmlString>& allowableFields) {
    const bool suppresses = !suppressFields.empty() || !suppressGroups.empty();
    ControlList kept = controls;
    // Works on a copy, so the factory's list keeps all its controls. True means removal: if one
    // field is suppressed and another is allowable, a third control stays, because the allowable
    // list is not consulted. With all three lists empty, everything stays.
    std::erase_if(kept, [&](const PrintPropertyControl* control) {
        if (suppresses)
            return Lists(suppressGroups, control->GetDisplayGroup()) || Lists(suppressFields, control->GetName());
        return !allowableFields.empty() && !Lists(allowableFields, control->GetName());
    });
    return kept;
}

void PrintTicketDriverInterface::ExportPropertiesToXml(const ControlList& controls, XmlDocument* document) {
    for (PrintPropertyControl* control : controls) {
        if (control->GetIsUsable()) {
            // Back to the root for each control, so that no element ends up inside the one written
            // before it.
            document->SetWorkingNode(document->GetRootNode());
            PropertyXmlWriter(document).ExportProperty(control);
        }
    }
    // Done once, when the elements of all the controls are in place.
    DriverTools::ConstructCorvaneNamespaceList(document);
}

void PrintTicketDriverInterface::ExportTicket(XmlDocument* ticket) const {
    if (!IsReady() || !ticket)
        return;
    *ticket = XmlDocumentTools::CreateDefaultPrintTicketDocument();
    ExportPropertiesToXml(factory->GetPropertyList(), ticket);
}

void PrintTicketDriverInterface::CreatePrintCapabilitiesXml(XmlDocument* ticket, XmlDocument* capabilities,
                                                            Disposition& disposition) {
    // Set before the checks, so that the caller gets a defined value on every way out.
    disposition = Disposition::None;
    if (!IsReady() || !capabilities)
        return;
    const XmlReader reader = ReaderFor(ticket);
    if (XmlString command; reader.GetUniqueParameterString(kTicketCommandName, command)) {
        disposition = RunTicketCommand(PrintTicketCommandFromString(command), ticket, capabilities);
        return;
    }

    // The controls take on the ticket's values so that the capabilities describe that state.
    // Nothing is committed and no status is kept.
    ApplySettingsFromPrintTicket(ticket, false, false);
    const ControlList wanted =
        PrunePropertyList(factory->GetPropertyList(), ReadNameList(reader, kSuppressFieldsName),
                          ReadNameList(reader, kSuppressGroupsName), ReadNameList(reader, kAllowableFieldsName));
    *capabilities = XmlDocumentTools::CreateDefaultPrintCapabilitiesDocument();
    ExportPropertiesToXml(wanted, capabilities);
}

long PrintTicketDriverInterface::ValidatePrintTicket(XmlDocument* ticket, XmlDocument* validated) {
    if (!IsReady())
        return E_FAIL;
    std::vector<PropertyElementPair> applied;
    const ValidationStatus total = ApplySettingsFromPrintTicket(ticket, applied, true, false);
    // Exports what the controls hold after the import, so corrected values appear in the result,
    // and controls that the ticket did not mention add their current ones. A null result document
    // is skipped, and the status is still returned.
    ExportTicket(validated);
    return CreateValidationComResult(total);
}

void PrintTicketDriverInterface::GetAllDefaultSettingsPrintTicket(XmlDocument* ticket) {
    ExportTicket(ticket);
}

void PrintTicketDriverInterface::ConvertDevmodeToPrintTicket(DevmodeWrapper* devmode, XmlDocument* ticket) {
    if (!IsReady() || !ticket)
        return;
    // The standard features read the public fields from the UI object's working DEVMODE.
    DEVMODEW* const given = devmode ? devmode->GetDevmode() : nullptr;
    // If the wrapper holds no DEVMODE, the UI object's own is exchanged for itself and nothing
    // changes.
    DEVMODEW* const own = ui->ExchangeWorkingDevMode(given ? given : ui->GetWorkingDevMode());
    const ScopeExit putBack([&] { ui->ExchangeWorkingDevMode(own); });

    // Declared after putBack and therefore destroyed before it: the controls get their own
    // configuration back first, then the UI object its DEVMODE.
    ConfigLoan loan(devmode, ui->GetModel());
    for (PrintPropertyControl* control : factory->GetPropertyList()) {
        loan.LendTo(*control);
        // Reads the values anew from the block just lent, so the loan has to come first. The
        // values stay in the controls after the loan has ended.
        control->Initialize();
        // A DEVMODE of another driver, or of another model of ours, may select what this printer lacks, and a
        // ticket must not carry a feature without an option.
        control->ValidateSettings();
    }
    // Must happen before a later call gives the controls other values, since the ticket is written
    // from them and not from the DEVMODE.
    ExportTicket(ticket);
}

void PrintTicketDriverInterface::ConvertPrintTicketToDevmode(XmlDocument* ticket, DevmodeWrapper* devmode) {
    if (!IsReady() || !devmode || !devmode->GetDevmode())
        return;
    // The pairs below point into this copy, so it has to live until the last import.
    const XmlDocument copy(ticket);
    ConfigLoan loan(devmode, ui->GetModel());
    const auto write = [&](PrintPropertyControl* control) {
        loan.LendAsExtendedTo(*control);
        WriteToDevmode(*control, *devmode);
    };
    // Common values go last, as when a ticket is validated, so that the same ticket gives the same settings.
    std::vector<PropertyElementPair> pairs = MatchElements(&copy);
    // Stable, so the other elements keep the ticket's order: common values, size, colour becomes
    // size, colour, common values.
    std::ranges::stable_partition(pairs, std::not_fn(CarriesCommonValues));
    for (const auto& [control, element] : pairs) {
        control->ImportXml(element);
        write(control);
    }
    // Receivers are written after every import. One that had its own element is written a second
    // time, and the common value replaces what went into the DEVMODE before.
    std::ranges::for_each(ControlsSetByCommonValues(pairs), write);
    // Checks the finished DEVMODE, so it has to follow the last write.
    ui->VerifyDevmode(devmode->GetDevmode());
}
