#pragma once

#include "controls/typed/drop_list.h"

// PageResolution. An option's value has the horizontal dots per inch in its low word and the vertical in its high word.
class CONFIGBASE_API PropertyControl_PageResolution : public PrintPropertyControl_DropList {
public:
    // Both 0 without a valid selection.
    void GetSelectedResolution(int& x, int& y);

    void ConvertToDevmode_Derived(DevmodeWrapper* wrapper) override;
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;

private:
    void AddResolution(int x, int y, bool isDefault);
    // Adds the selected stock's resolution as the only one; false when that does not override the model's.
    bool AddStockResolution();
};
