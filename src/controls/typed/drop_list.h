#pragma once

#include "controls/typed/pick_one.h"

// One option out of a list. A list of speeds can also give and take its selection in units that other drivers know.
class CONFIGBASE_API PrintPropertyControl_DropList : public PrintPropertyControl_PickOne {
public:
    static constexpr Types::ControlType kControlType = Types::ControlType::DropList;

    // Keys in an option's properties, by which a selection travels between drivers.
    static constexpr const wchar_t* kMicronsPerSecondKey = L"MicronsBase";  // int; the option's value when absent
    static constexpr const wchar_t* kMillimetresPerSecondKey = L"MmPerSec";
    static constexpr const wchar_t* kPercentOfFastestKey = L"PctOfMax";
    static constexpr const wchar_t* kNativeValueKey = L"NativeVal";  // wide text

    PrintPropertyControl_DropList();

    // Not checked against the list.
    void SetSelectedOption(long value);
    // Leaves the previous selection alone; does nothing for an index outside the list.
    void SetSelectedOptionByIndex(int index);
    bool HasSelectionChanged() const { return previousOption != selectedOption; }

    void ExportXml_Derived(XmlWriter& writer, XmlDocument* document, bool capabilities) override;

protected:
    void Initialize_Control() override;
    bool SetNormalizedValue_Control(const XmlString& text, Types::CommonValueType unit) override;
    bool GetNormalizedValue_Control(XmlString& text, Types::CommonValueType unit) override;

    // Gives every option its normalized values. Call it once, when a list of speeds is complete.
    void ConfigureValueTranslationProperties();
    static bool GetNormalizedValueEntry(const PtxListItem& item, XmlString& text, Types::CommonValueType unit);
    static int GetNormalizedEntryStandardSpeed(const PtxListItem& item);
    // The index of the nearest option, the first of equally near ones; -1 when the unit is no number.
    int GetClosestMatchingValue(int value, Types::CommonValueType unit) const;

private:
    void ExportOption(XmlWriter& writer, const PtxListItem& item, bool capabilities) const;

    int previousOption = 0;
};
