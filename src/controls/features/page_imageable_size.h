#pragma once

#include "controls/base/property_control.h"
#include "core/base/geometry.h"

#include <memory>

// PageImageableSize: where the printer can print on the page that the other controls select. It holds no setting,
// and only Print Capabilities carry it.
class CONFIGBASE_API PropertyControl_PageImageableSize : public PrintPropertyControl {
public:
    void CalculateImageableSizes();

    PropertyBag Serialize_Derived() const override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    // The model's default DEVMODE with the selected resolution, stock and orientation.
    std::unique_ptr<DevmodeWrapper> CreateDevmodeStub();

private:
    // In microns.
    OSize media;
    OPoint origin;
    OSize extent;
};
