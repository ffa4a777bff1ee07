#pragma once

#include "controls/typed/drop_list.h"

// PageOrientation. A DEVMODE keeps it in two places: dmOrientation, and a private flag for the half turn.
class CONFIGBASE_API PropertyControl_PageOrientation : public PrintPropertyControl_DropList {
public:
    // A Types::Orientation.
    int GetCurrentlySelectedRotationId() const { return selectedOption; }

    void ConvertToDevmode_Derived(DevmodeWrapper* wrapper) override;
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    // -1 for a value that is no orientation.
    static int OrientationToDevmodeOrient(Types::Orientation orientation);

    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
    void ValidateSettings_Derived() override;
};
