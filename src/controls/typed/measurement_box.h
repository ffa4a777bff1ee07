#pragma once

#include "controls/base/property_control.h"
#include "printticket/values/print_ticket_measurement.h"

// A parameter whose value is a length. Documents carry it as the text that a user would type, unit included.
class CONFIGBASE_API PrintPropertyControl_MeasurementBox : public PrintPropertyControl,
                                                           public Corvane::PrintTicketLib::PrintTicketMeasurement {
public:
    static constexpr Types::ControlType kControlType = Types::ControlType::MeasurementBox;

    using PrintPropertyControl::Deserialize;
    using PrintPropertyControl::Serialize;

    PrintPropertyControl_MeasurementBox();

    XmlString GetReport() override;
    XmlString GetCustomControlParameters() const override;
    void Initialize_Control() override;
    PropertyBag Serialize_Control() const override;
    void Deserialize_Control(const PropertyBag& state) override;
    void ValidateSettings_Control() override;
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    // Shows the length in the unit that goes with a locale's unit system.
    void SetDefaultMeasurementType(int units);
};
