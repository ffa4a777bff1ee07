#pragma once

#include "printticket/xml/xml_namespace.h"
#include "printticket/xml/xml_variant.h"

#include <algorithm>
#include <vector>

namespace Corvane::PrintTicketLib {

struct ScoredPropertyEntry {
    XmlNamespace name;
    XmlVariant value;
};

// One option of a feature.
class OptionEntry {
public:
    OptionEntry() = default;
    OptionEntry(XmlString name, XmlString displayName, XmlString optionValue)
        : name(std::move(name)), displayName(std::move(displayName)), optionValue(std::move(optionValue)) {}

    const XmlString& GetName() const { return name; }
    const XmlString& GetDisplayName() const { return displayName; }
    const XmlString& GetOptionValue() const { return optionValue; }
    bool Matches(const XmlString& text) const { return name == text || displayName == text || optionValue == text; }

    void AddScoredProperty(ScoredPropertyEntry property) { scoredProperties.push_back(std::move(property)); }
    const std::vector<ScoredPropertyEntry>& GetScoredProperties() const { return scoredProperties; }

    ScoredPropertyEntry* FindScoredProperty(const XmlString& localName) {
        const auto found = std::ranges::find_if(
            scoredProperties, [&](const ScoredPropertyEntry& entry) { return entry.name.GetName() == localName; });
        return found == scoredProperties.end() ? nullptr : &*found;
    }

private:
    XmlString name;
    XmlString displayName;
    XmlString optionValue;
    std::vector<ScoredPropertyEntry> scoredProperties;
};

// A feature's options in document order. Lookups give the first match, or -1.
class OptionList {
public:
    void Add(OptionEntry entry) { entries.push_back(std::move(entry)); }
    void Clear() { entries.clear(); }
    int GetCount() const { return static_cast<int>(entries.size()); }
    OptionEntry& operator[](int index) { return entries[index]; }
    const OptionEntry& operator[](int index) const { return entries[index]; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    int FindOptionIndex(const XmlString& text) const {
        return IndexOf([&](const OptionEntry& entry) { return entry.Matches(text); });
    }

    int FindOptionIndexByName(const XmlString& name) const {
        return IndexOf([&](const OptionEntry& entry) { return entry.GetName() == name; });
    }

private:
    template <typename Predicate>
    int IndexOf(Predicate matches) const {
        const auto found = std::ranges::find_if(entries, matches);
        return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    }

    std::vector<OptionEntry> entries;
};

}  // namespace Corvane::PrintTicketLib
