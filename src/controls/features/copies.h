#pragma once

#include "controls/typed/range.h"

// JobCopiesAllDocuments: from 1 to the model's maximum.
class CONFIGBASE_API PropertyControl_CopiesAllDocuments : public PrintPropertyControl_Range {
public:
    void ConvertToDevmode_Derived(DevmodeWrapper* wrapper) override;
    // Clamps without reporting a conflict.
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
    PropertyBag Serialize_Derived() const override;
    void Deserialize_Derived(const PropertyBag& state) override;
    void ValidateSettings_Derived() override;
};
