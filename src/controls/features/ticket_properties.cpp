/*
 * Writes a set of identifying stamps into exported documents and picks them out of imported
 * tickets. Initialize_Derived collects the values that stay fixed for the printer, and ExportCargo
 * adds the library versions and the creation time when it runs. What an import finds goes into
 * separate ticket fields, so reading a foreign ticket never alters the stamps that this driver
 * writes.
 */
#include "controls/features/ticket_properties.h"

#include "controls/base/schema_output.h"
#include "controls/features/standard_feature.h"
#include "core/printer/printer_model.h"
#include "frame/prtui.h"
#include "printticket/values/driver_tools.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_reader.h"

using namespace standard_feature;

namespace {

constexpr wchar_t kStampPrefix[] = L"corvane";
constexpr wchar_t kDriverVersion[] = L"DrvVersion";
constexpr wchar_t kSharedLibraryVersion[] = L"PtxLibVersion";
constexpr wchar_t kDriverLibraryVersion[] = L"PtxDrvVersion";
constexpr wchar_t kFamily[] = L"DrvFamily";
constexpr wchar_t kModel[] = L"DrvModel";

// Anything but "major.minor" leaves the version as it was.
void ReadVersion(XmlReader& reader, const wchar_t* stamp, PropertyControl_TicketProperties::Version& version) {
    // "1.1" becomes {1, 1}. A version that no ticket has supplied yet is {0, 0}, the pair's
    // default.
    const auto parts = reader.GetScoredPropertyValueTagContent(stamp).Explode(L".", true);
    if (parts.size() == 2)
        version = {parts[0].GetAsInt(), parts[1].GetAsInt()};
}

}  // namespace

void PropertyControl_TicketProperties::GetControlConfiguration(PrintPropertyControlConfig& configuration) {
    Describe(configuration,
             {"TicketProperties", kBaseQualifier, IDS_PROPERTY_TICKET_PROPERTIES, IDS_PROPERTY_GROUP_PAGE_SETUP});
}

XmlString PropertyControl_TicketProperties::GetGenerationTimestamp() {
    return Corvane::PrintTicketLib::FormatCreationTime();
}

XmlString PropertyControl_TicketProperties::GetPtxSharedLibraryVersion() {
    return Corvane::PrintTicketLib::GetPtxLibVersion();
}

XmlString PropertyControl_TicketProperties::GetPtxDriverLibraryVersion() {
    // Keep this to two numbers with one dot, or ReadVersion will ignore the stamp when the ticket
    // comes back.
    return L"1.1";
}

void PropertyControl_TicketProperties::Initialize_Derived() {
    CarrierFeature::Initialize_Derived();
    // Without a UI object the driver version stays empty, but its stamp is still written.
    if (GetPrtUi())
        printerDriverVersion = DriverTools::OStringToXmlString(GetPrtUi()->GetDriverVersion());
    driverPrefix = GetModel()->GetPrefix();
    modelName = Corvane::PrintTicketLib::FilterNameCharacters(
        DriverTools::OStringToXmlString(GetModel()->GetModelName()), true);
}

void PropertyControl_TicketProperties::ExportCargo(XmlWriter& writer, bool) {
    // The capabilities flag is ignored, so both kinds of document get the same stamps. The
    // creation time is the one stamp that the import does not read back.
    const std::pair<const wchar_t*, XmlString> stamps[] = {
        {kDriverVersion, printerDriverVersion},
        {kSharedLibraryVersion, GetPtxSharedLibraryVersion()},
        {kDriverLibraryVersion, GetPtxDriverLibraryVersion()},
        {kFamily, driverPrefix},
        {kModel, modelName},
        {L"CreationTime", GetGenerationTimestamp()},
    };
    for (const auto& [name, value] : stamps)
        schema::WriteScoredProperty(writer, name, value, kStampPrefix);
}

void PropertyControl_TicketProperties::ImportXml_Derived(XmlReader& reader) {
    ReadVersion(reader, kDriverVersion, ticketPrinterDriverVersion);
    ReadVersion(reader, kSharedLibraryVersion, ticketSharedLibraryVersion);
    ReadVersion(reader, kDriverLibraryVersion, ticketDriverLibraryVersion);
    ticketDriverPrefix = reader.GetScoredPropertyValueTagContent(kFamily);
    ticketModelName = reader.GetScoredPropertyValueTagContent(kModel);
}
