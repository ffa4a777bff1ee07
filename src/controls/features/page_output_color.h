#pragma once

#include "controls/typed/drop_list.h"

// PageOutputColor. The option values are those of dmColor.
class CONFIGBASE_API PropertyControl_PageOutputColor : public PrintPropertyControl_DropList {
public:
    int GetDeviceBitsPerPixel() const;

    void ConvertToDevmode_Derived(DevmodeWrapper* wrapper) override;
    // Goes by the option's DeviceBitsPerPixel, not by its name.
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void GetControlConfiguration(PrintPropertyControlConfig& configuration) override;
    void Initialize_Derived() override;
    void ValidateSettings_Derived() override;

private:
    bool SupportsColor() const;
    void AddMode(int value, int labelId, int bitsPerPixel, const wchar_t* keyword);
};
