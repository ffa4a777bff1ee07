#pragma once

#include "controls/base/property_control.h"

// An on/off feature, published as the two options OptYes and OptNo.
class CONFIGBASE_API PrintPropertyControl_CheckBox : public PrintPropertyControl {
public:
    static constexpr Types::ControlType kControlType = Types::ControlType::CheckBox;

    // The labels of the two options.
    enum DisplayStyle : int { kYesNo = 0, kOnOff = 1, kFlag = 2 };

    PrintPropertyControl_CheckBox();

    void SetIsChecked(bool value) { checked = value; }
    bool GetIsChecked() const { return checked; }
    void SetIsCheckedFromInt(int value) { checked = value != 0; }
    int GetIsCheckedAsInt() const { return checked ? 1 : 0; }
    // The state taken from a ticket that names neither option.
    void SetDefaultValue(bool value) { defaultValue = value; }
    void SetDisplayStyle(int value) { displayStyle = value; }

    XmlString GetReport() override;
    void ImportXml_Derived(XmlReader& reader) override;
    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    int GetDisplayStyle() const { return displayStyle; }

    void Initialize_Control() override;
    PropertyBag Serialize_Control() const override;
    void Deserialize_Control(const PropertyBag& state) override;

private:
    XmlString GetOptionLabel(bool on) const;

    bool checked = false;
    bool defaultValue = false;
    int displayStyle = kYesNo;
};
