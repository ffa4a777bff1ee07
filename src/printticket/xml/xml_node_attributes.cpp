/*
 * Keeps an element's attributes in one list, in the order they were added, and finds them by local
 * name alone. FindAttribute does the lookup for the other functions, and the first match counts.
 * An existing attribute is changed in place and so keeps its index. When the name is missing,
 * getters return empty strings, SetAttribute appends, and the other changes do nothing.
 */
#include "printticket/xml/xml_node.h"

#include <utility>

namespace Corvane::PrintTicketLib {

// The result points into the list, so it is good only until an attribute is added or removed.
const XmlNodeAttribute* XmlNode::FindAttribute(std::wstring_view localName) const {
    for (const XmlNodeAttribute& attribute : attributes) {
        if (attribute.name.View() == localName)
            return &attribute;
    }
    return nullptr;
}

XmlNodeAttribute* XmlNode::FindAttribute(std::wstring_view localName) {
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<XmlNodeAttribute*>(std::as_const(*this).FindAttribute(localName));
}

void XmlNode::SetAttribute(XmlNodeAttribute attribute) {
    XmlNodeAttribute* const existing = FindAttribute(attribute.name.View());
    if (!existing) {
        attributes.push_back(std::move(attribute));
        return;
    }
    existing->value = std::move(attribute.value);
    // An old prefix outlives a new value: p:A set to B without a prefix becomes p:B.
    if (!attribute.namePrefix.IsEmpty())
        existing->namePrefix = std::move(attribute.namePrefix);
    if (!attribute.valuePrefix.IsEmpty())
        existing->valuePrefix = std::move(attribute.valuePrefix);
}

void XmlNode::SetAttribute(XmlString localName, XmlString value, XmlString namePrefix, XmlString valuePrefix) {
    // The fields follow the order of XmlNodeAttribute, not that of the parameters. All four have
    // the same type, so a mix-up would still compile.
    SetAttribute({std::move(namePrefix), std::move(localName), std::move(valuePrefix), std::move(value)});
}

void XmlNode::SetAttribute(const XmlString& localName, int value, const XmlString& namePrefix,
                           const XmlString& valuePrefix) {
    SetAttribute(localName, XmlString(value), namePrefix, valuePrefix);
}

void XmlNode::SetAttribute(const XmlString& localName, double value, int precision, const XmlString& namePrefix,
                           const XmlString& valuePrefix) {
    SetAttribute(localName, XmlString(value, precision), namePrefix, valuePrefix);
}

void XmlNode::SetAttributeNamespace(const XmlString& localName, const XmlString& prefix) {
    // Unlike SetAttribute, this also accepts an empty prefix, which removes the present one. The
    // same goes for the prefix of the value below.
    if (XmlNodeAttribute* const attribute = FindAttribute(localName.View()))
        attribute->namePrefix = prefix;
}

void XmlNode::SetAttributeValueNamespace(const XmlString& localName, const XmlString& prefix) {
    if (XmlNodeAttribute* const attribute = FindAttribute(localName.View()))
        attribute->valuePrefix = prefix;
}

void XmlNode::ReplaceAttribute(const XmlString& localName, XmlString newName, XmlString newValue) {
    if (XmlNodeAttribute* const attribute = FindAttribute(localName.View())) {
        // Both prefixes stay as they were; the overload that takes a whole attribute overwrites
        // them, even with empty ones.
        attribute->name = std::move(newName);
        attribute->value = std::move(newValue);
    }
}

void XmlNode::ReplaceAttribute(const XmlString& localName, const XmlNodeAttribute& replacement) {
    if (XmlNodeAttribute* const attribute = FindAttribute(localName.View()))
        *attribute = replacement;
}

void XmlNode::RenameAttribute(const XmlString& oldName, const XmlString& newName) {
    // The value is fetched as a copy before the attribute changes. For an unknown name it is
    // empty, and the replacement then finds nothing to do.
    ReplaceAttribute(oldName, newName, GetAttributeValue(oldName));
}

void XmlNode::RemoveAttribute(const XmlString& localName) {
    // Attributes behind the removed one move down, so indexes taken earlier no longer fit them.
    if (const int index = GetAttributeIndex(localName); index >= 0)
        attributes.erase(attributes.begin() + index);
}

int XmlNode::GetAttributeIndex(const XmlString& localName) const {
    const XmlNodeAttribute* const attribute = FindAttribute(localName.View());
    // The list is contiguous, so the distance from its start is the index: 2 for the third
    // attribute.
    return attribute ? static_cast<int>(attribute - attributes.data()) : -1;
}

XmlString XmlNode::GetAttributeValue(const XmlString& localName) const {
    const XmlNodeAttribute* const attribute = FindAttribute(localName.View());
    return attribute ? attribute->value : XmlString();
}

XmlString XmlNode::GetAttributeNamespace(const XmlString& localName) const {
    // An unknown name gives index -1, for which GetAttribute returns a blank attribute with an
    // empty prefix.
    return GetAttribute(localName).namePrefix;
}

XmlString XmlNode::GetAttributeValueNamespace(const XmlString& localName) const {
    const XmlNodeAttribute* const attribute = FindAttribute(localName.View());
    return attribute ? attribute->valuePrefix : XmlString();
}

// Returns a copy, so changing it doesn't reach the node.
XmlNodeAttribute XmlNode::GetAttribute(int index) const {
    return index >= 0 && index < GetAttributeCount() ? attributes[index] : XmlNodeAttribute();
}

}  // namespace Corvane::PrintTicketLib
