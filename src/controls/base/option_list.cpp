#include "controls/base/option_list.h"

#include "printticket/values/driver_tools.h"
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_reader.h"

#include <algorithm>

namespace {

constexpr wchar_t kCountKey[] = L"__selectioncount";
constexpr wchar_t kListKey[] = L"__listcontent";
constexpr wchar_t kValueKey[] = L"__itemvalue";
constexpr wchar_t kStringValueKey[] = L"__itemstrvalue";
constexpr wchar_t kLabelKey[] = L"__itemlabel";
constexpr wchar_t kPropertiesKey[] = L"__itemproperties";

template <class Predicate>
int IndexOf(const std::vector<PtxListItem>& items, Predicate matches) {
    const auto found = std::ranges::find_if(items, matches);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

PtxListItem& PrintPropertyOptionList::AddOptionItem(PtxListItem item) {
    return items.emplace_back(std::move(item));
}

PtxListItem& PrintPropertyOptionList::AddListItem(int value, const OString& label, PropertyBag properties) {
    return AddOptionItem({value, {}, label, std::move(properties)});
}

PtxListItem& PrintPropertyOptionList::AddListItem(int value, const XmlString& label, PropertyBag properties) {
    return AddListItem(value, DriverTools::XmlStringToOString(label), std::move(properties));
}

PtxListItem& PrintPropertyOptionList::AddListItem(int value, const char* label, PropertyBag properties) {
    return AddListItem(value, OString(label), std::move(properties));
}

PtxListItem& PrintPropertyOptionList::AddListItem(int value, const XmlString& stringValue, const XmlString& label) {
    return AddOptionItem({value, stringValue, DriverTools::XmlStringToOString(label), {}});
}

PtxListItem& PrintPropertyOptionList::AddListItem(const OString& label, int value, PropertyBag properties) {
    return AddListItem(value, label, std::move(properties));
}

bool PrintPropertyOptionList::DeleteListItem(int value) {
    const int index = GetOptionIndexByValue(value);
    if (index < 0)
        return false;
    items.erase(items.begin() + index);
    return true;
}

void PrintPropertyOptionList::SetItemData(int value, PropertyBag properties) {
    if (HasOption(value))
        GetItem(value).properties = std::move(properties);
}

void PrintPropertyOptionList::Clear() {
    items.clear();
    nullItem = NullItem();
}

int PrintPropertyOptionList::GetOptionIndexByValue(int value) const {
    return IndexOf(items, [&](const PtxListItem& item) { return item.value == value; });
}

int PrintPropertyOptionList::GetOptionIndexByName(const OString& label) const {
    return IndexOf(items, [&](const PtxListItem& item) { return item.label == label; });
}

PropertyBag& PrintPropertyOptionList::SerializeOptions(PropertyBag& state) const {
    PropertyBag list;
    list.ReserveProperties(items.size());
    for (const PtxListItem& item : items) {
        PropertyBag entry;
        entry.ReserveProperties(4);
        entry.Set(kValueKey, item.value);
        entry.Set(kStringValueKey, item.stringValue);
        entry.Set(kLabelKey, DriverTools::OStringToXmlString(item.label));
        entry.Set(kPropertiesKey, item.properties);
        list.AddProperty(std::move(entry));
    }
    state.Set(kCountKey, GetListSize());
    state.Set(kListKey, list);
    return state;
}

void PrintPropertyOptionList::DeserializeOptions(const PropertyBag& state) {
    Clear();
    const PropertyBag list = state.GetPropertyBag(kListKey);
    items.reserve(list.GetPropertyCount());
    static const PropertyBag absent;
    for (const PropertyBag& entry : list.GetProperties()) {
        // Found by their keys as they stand, which makes no string of each key for each item.
        const auto field = [&entry](std::wstring_view key) -> const PropertyBag& {
            const PropertyBag* const found = entry.FindProperty(key);
            return found ? *found : absent;
        };
        AddOptionItem({field(kValueKey).GetInt(), field(kStringValueKey).GetString(),
                       DriverTools::XmlStringToOString(field(kLabelKey).GetString()),
                       field(kPropertiesKey).GetPropertyBag()});
    }
}

bool PrintPropertyOptionList::ValidateSelectionValue(int& selection) const {
    if (HasOption(selection))
        return true;
    selection = items.empty() ? 0 : items.front().value;
    return false;
}

const PtxListItem* PrintPropertyOptionList::FindByOptionName(const XmlString& name) const {
    bool isString = false;
    const XmlString text = Corvane::PrintTicketLib::ParseOptionName(name, isString);
    if (name.IsEmpty() || (isString && text.IsEmpty()))
        return nullptr;
    const int index =
        isString ? IndexOf(items, [&](const PtxListItem& item) { return item.stringValue.IsEqualTo_NoCase(text); })
                 : GetOptionIndexByValue(text.GetAsInt());
    return index < 0 ? nullptr : &items[index];
}

bool PrintPropertyOptionList::ImportOptionListXml(XmlReader& reader, const XmlString& featureName,
                                                  int& selection) const {
    if (items.empty())
        return true;
    const PtxListItem* named = FindByOptionName(reader.GetFeatureOptionSelectionName(featureName));
    selection = (named ? *named : items.front()).value;
    return named != nullptr;
}
