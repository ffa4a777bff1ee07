#pragma once

#include "controls/base/option_list.h"
#include "controls/base/property_control.h"

#include <functional>

// What the drop list and the radio group share: a feature whose value is one option of a list.
class CONFIGBASE_API PrintPropertyControl_PickOne : public PrintPropertyOptionList, public PrintPropertyControl {
public:
    // The value of the selected option, not its index.
    int GetSelectedOption() const { return selectedOption; }
    PtxListItem& GetSelectedItem() { return GetItem(selectedOption); }
    bool HasValidSelection() const { return HasOption(selectedOption); }

    // Empties the list; the selection stays.
    void Clear() override;
    XmlString GetReport() override;
    void ImportXml_Derived(XmlReader& reader) override;

protected:
    PrintPropertyControl_PickOne(Types::ControlType type, Types::ControlDisplayHint hint, int initialSelection);

    PropertyBag Serialize_Control() const override;
    void Deserialize_Control(const PropertyBag& state) override;
    void ValidateSettings_Control() override;

    // Print Capabilities list every option, a Print Ticket only the selected one.
    bool IsExported(const PtxListItem& item, bool capabilities) const {
        return capabilities || item.value == selectedOption;
    }
    // Writes a feature that has a public Print Schema name; `exportOption` is called for each option to be listed.
    void ExportKeywordFeature(XmlWriter& writer, bool capabilities,
                              const std::function<void(const PtxListItem&)>& exportOption);
    static XmlString NumericOptionName(int value);

    int selectedOption;
};
