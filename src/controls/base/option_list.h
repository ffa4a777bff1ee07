#pragma once

#include "configbase_api.h"
#include "controls/base/ticket_types.h"
#include "core/base/ostring.h"

#include <vector>

// One option of a list control.
struct PtxListItem {
    int value = 0;
    XmlString stringValue;  // a keyword that stands for the option in documents, in place of the value
    OString label;
    PropertyBag properties;

    bool IsStringValue() const { return !stringValue.IsEmpty(); }
};

// The options of a list control, in order. Values need not be unique: a lookup takes the first match, and one that
// finds nothing returns the null item, whose value is kNoOption.
class CONFIGBASE_API PrintPropertyOptionList {
public:
    static constexpr int kNoOption = -1;

    PtxListItem& AddListItem(int value, const XmlString& label, PropertyBag properties = {});
    PtxListItem& AddListItem(int value, const OString& label, PropertyBag properties = {});
    PtxListItem& AddListItem(int value, const char* label, PropertyBag properties = {});
    PtxListItem& AddListItem(int value, const XmlString& stringValue, const XmlString& label);
    PtxListItem& AddListItem(const OString& label, int value, PropertyBag properties = {});
    bool DeleteListItem(int value);
    void SetItemData(int value, PropertyBag properties);
    void Clear();

    const std::vector<PtxListItem>& GetItems() const { return items; }
    PtxListItem& GetAt(size_t index) { return IsIndexValid(index) ? items[index] : nullItem; }
    PtxListItem& GetItem(int value) { return GetAt(static_cast<size_t>(GetOptionIndexByValue(value))); }
    bool IsIndexValid(size_t index) const { return index < items.size(); }
    int GetListSize() const { return static_cast<int>(items.size()); }
    bool HasOption(int value) const { return GetOptionIndexByValue(value) >= 0; }
    // -1 when there is no such option.
    int GetOptionIndexByValue(int value) const;
    int GetOptionIndexByName(const OString& label) const;

    // Adds the list to a control's state, and returns that state.
    PropertyBag& SerializeOptions(PropertyBag& state) const;
    void DeserializeOptions(const PropertyBag& state);

    // Both return false after falling back to the first option.
    bool ValidateSelectionValue(int& selection) const;
    bool ImportOptionListXml(XmlReader& reader, const XmlString& featureName, int& selection) const;

protected:
    PtxListItem& AddOptionItem(PtxListItem item);

    std::vector<PtxListItem> items;

private:
    static PtxListItem NullItem() { return {kNoOption, {}, {}, {}}; }
    const PtxListItem* FindByOptionName(const XmlString& name) const;

    PtxListItem nullItem = NullItem();
};
