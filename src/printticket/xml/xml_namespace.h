#pragma once

#include "printticket/xml/xml_string.h"

#include <utility>

namespace Corvane::PrintTicketLib {

// A prefix and a local name; in a document's list of declarations, a prefix and its URI.
class XmlNamespace {
public:
    XmlNamespace() = default;
    XmlNamespace(XmlString prefix, XmlString name) : prefix(std::move(prefix)), name(std::move(name)) {}
    explicit XmlNamespace(const XmlString& qualifiedName) { SetFromQualifiedName(qualifiedName); }

    // A text without a colon sets the name and leaves the prefix.
    void SetFromQualifiedName(XmlString text) {
        const size_t colon = text.Find(L":");
        if (colon == XmlString::kNotFound) {
            name = std::move(text);
            return;
        }
        prefix = text.GetSubstring(0, colon);
        name = text.GetSubstring(colon + 1);
    }

    XmlString GetQualifiedName() const { return HasPrefix() ? prefix + L":" + name : name; }
    const XmlString& GetPrefix() const { return prefix; }
    const XmlString& GetName() const { return name; }
    void SetPrefix(XmlString value) { prefix = std::move(value); }
    void SetName(XmlString value) { name = std::move(value); }
    bool HasPrefix() const { return !prefix.IsEmpty(); }
    // Hands over both parts: {prefix, name}.
    std::pair<XmlString, XmlString> Release() && { return {std::move(prefix), std::move(name)}; }
    void Clear() { *this = XmlNamespace(); }

    bool operator==(const XmlNamespace& other) const { return prefix == other.prefix && name == other.name; }

private:
    XmlString prefix;
    XmlString name;
};

}  // namespace Corvane::PrintTicketLib
