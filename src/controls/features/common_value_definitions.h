#pragma once

#include "controls/features/carrier_feature.h"

#include <vector>

// Carries settings between drivers whose options differ. A ticket gets the normalized value of every control that
// has a common name ("150 mms"), and the reading driver's control of that name picks its own nearest setting.
class CONFIGBASE_API PropertyControl_CommonValueDefinitions : public CarrierFeature {
public:
    void ImportXml_Derived(XmlReader& reader) override;
    // The controls for which this feature's element of a ticket carries a value.
    std::vector<PrintPropertyControl*> FindReceivers(const XmlNode& element) const;

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void ExportCargo(XmlWriter& writer, bool capabilities) override;
};
