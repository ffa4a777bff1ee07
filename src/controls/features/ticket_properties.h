#pragma once

#include "controls/features/carrier_feature.h"

#include <utility>

// Stamps every document with the driver, model and format versions that wrote it, and reads a ticket's stamps back.
class CONFIGBASE_API PropertyControl_TicketProperties : public CarrierFeature {
public:
    using Version = std::pair<int, int>;

    // What the tickets imported so far said about their writer.
    Version GetTicketSharedLibraryVersion() const { return ticketSharedLibraryVersion; }
    Version GetTicketDriverLibraryVersion() const { return ticketDriverLibraryVersion; }
    Version GetTicketPrinterDriverVersion() const { return ticketPrinterDriverVersion; }
    XmlString GetTicketDriverPrefix() const { return ticketDriverPrefix; }
    XmlString GetTicketModelName() const { return ticketModelName; }

    void ImportXml_Derived(XmlReader& reader) override;

protected:
    static XmlString GetGenerationTimestamp();
    static XmlString GetPtxSharedLibraryVersion();
    static XmlString GetPtxDriverLibraryVersion();
    XmlString GetPrinterDriverVersion() const { return printerDriverVersion; }

    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
    void ExportCargo(XmlWriter& writer, bool capabilities) override;

private:
    XmlString printerDriverVersion;
    XmlString driverPrefix;
    XmlString modelName;
    Version ticketSharedLibraryVersion;
    Version ticketDriverLibraryVersion;
    Version ticketPrinterDriverVersion;
    XmlString ticketDriverPrefix;
    XmlString ticketModelName;
};
