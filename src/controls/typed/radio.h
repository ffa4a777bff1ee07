#pragma once

#include "controls/typed/pick_one.h"

// A few numbered choices, shown as a group of radio buttons.
class CONFIGBASE_API PrintPropertyControl_Radio : public PrintPropertyControl_PickOne {
public:
    static constexpr Types::ControlType kControlType = Types::ControlType::Radio;

    PrintPropertyControl_Radio();

    // Not checked against the list.
    void SetSelectedOption(int value) { selectedOption = value; }

    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void Initialize_Control() override;
};
