#include "controls/typed/drop_list.h"

#include "controls/base/schema_output.h"
#include "core/base/measurement.h"
#include "printticket/values/driver_tools.h"
#include "printticket/xml/keywords.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

using Types::CommonValueType;

namespace {

// The key of an option's number in that unit; null for a unit that is no number.
const wchar_t* NumericKey(CommonValueType unit) {
    switch (unit) {
    case CommonValueType::MmPerSec:
        return PrintPropertyControl_DropList::kMillimetresPerSecondKey;
    case CommonValueType::Percent:
        return PrintPropertyControl_DropList::kPercentOfFastestKey;
    default:
        return nullptr;
    }
}

}  // namespace

PrintPropertyControl_DropList::PrintPropertyControl_DropList()
    : PrintPropertyControl_PickOne(kControlType, Types::ControlDisplayHint::DropList, 0) {}

void PrintPropertyControl_DropList::Initialize_Control() {
    selectedOption = previousOption = 0;
    PrintPropertyOptionList::Clear();
}

void PrintPropertyControl_DropList::SetSelectedOption(long value) {
    previousOption = std::exchange(selectedOption, value);
}

void PrintPropertyControl_DropList::SetSelectedOptionByIndex(int index) {
    if (index >= 0 && index < GetListSize())
        selectedOption = items[index].value;
}

void PrintPropertyControl_DropList::ExportXml_Derived(XmlWriter& writer, XmlDocument*, bool capabilities) {
    if (capabilities ? items.empty() : !HasValidSelection())
        return;
    OpenFeature(writer);
    if (capabilities) {
        ExportXml_StandardProperties(writer);
        writer.AddSelectionTypeProperty();
    }
    for (const PtxListItem& item : items) {
        if (IsExported(item, capabilities))
            ExportOption(writer, item, capabilities);
    }
    writer.CloseFeature();
}

void PrintPropertyControl_DropList::ExportOption(XmlWriter& writer, const PtxListItem& item, bool capabilities) const {
    const XmlString name = item.IsStringValue() ? XmlString(L"str") + item.stringValue : NumericOptionName(item.value);
    schema::OpenOption(writer, name, GetNamespace(),
                       capabilities ? Types::ConstraintType::None : Types::ConstraintType::Unspecified);
    if (capabilities) {
        const XmlString label =
            Corvane::PrintTicketLib::FilterNameCharacters(DriverTools::OStringToXmlString(item.label), true);
        if (item.IsStringValue())
            schema::DescribeOption(writer, label, item.stringValue, GetNamespace());
        else
            schema::DescribeOption(writer, label, item.value, GetNamespace());
    }
    writer.CloseOption();
}

int PrintPropertyControl_DropList::GetNormalizedEntryStandardSpeed(const PtxListItem& item) {
    return item.properties.GetInt(kMicronsPerSecondKey, item.value);
}

void PrintPropertyControl_DropList::ConfigureValueTranslationProperties() {
    int fastest = 0;
    for (const PtxListItem& item : items)
        fastest = std::max(fastest, GetNormalizedEntryStandardSpeed(item));

    for (PtxListItem& item : items) {
        const int speed = GetNormalizedEntryStandardSpeed(item);
        const long long percent = fastest > 0 ? speed * 100LL / fastest : 0;
        item.properties.Set(kMillimetresPerSecondKey, static_cast<int>(Measurement(speed).MM()));
        item.properties.Set(kPercentOfFastestKey, static_cast<int>(std::max<long long>(percent, INT_MIN)));
        if (!item.properties.HasProperty(kNativeValueKey))
            item.properties.Set(kNativeValueKey, XmlString(item.value));
    }
}

bool PrintPropertyControl_DropList::GetNormalizedValueEntry(const PtxListItem& item, XmlString& text,
                                                            CommonValueType unit) {
    if (const wchar_t* key = NumericKey(unit))
        text = XmlString(item.properties.GetInt(key));
    else if (unit == CommonValueType::Native)
        text = item.properties.GetString(kNativeValueKey);
    else
        return false;
    return true;
}

int PrintPropertyControl_DropList::GetClosestMatchingValue(int value, CommonValueType unit) const {
    const wchar_t* key = NumericKey(unit);
    if (!key || items.empty())
        return -1;
    const auto distance = [&](const PtxListItem& item) {
        return std::llabs(static_cast<long long>(value) - item.properties.GetInt(key));
    };
    return static_cast<int>(std::ranges::min_element(items, {}, distance) - items.begin());
}

bool PrintPropertyControl_DropList::GetNormalizedValue_Control(XmlString& text, CommonValueType unit) {
    return GetNormalizedValueEntry(GetSelectedItem(), text, unit);
}

bool PrintPropertyControl_DropList::SetNormalizedValue_Control(const XmlString& text, CommonValueType unit) {
    if (NumericKey(unit)) {
        SetSelectedOptionByIndex(GetClosestMatchingValue(text.GetAsInt(), unit));
    } else if (unit == CommonValueType::Native) {
        const auto found = std::ranges::find_if(
            items, [&](const PtxListItem& item) { return item.properties.GetString(kNativeValueKey).IsEqualTo(text); });
        if (found != items.end())
            selectedOption = found->value;
    } else {
        return false;
    }
    UpdateControl();
    return true;
}
