/*
 * Holds the naming rules that parsing and printing share. On the way in, FindPrefixEnd decides
 * where a qualified name is split, and UnscopeNodeName moves a scope word from the name into the
 * node. On the way out, SetPrintSchemaNamesOnNode walks a tree and supplies the prefixes it lacks.
 * Both directions rest on two static tables, one of reserved prefixes and one of property names.
 */
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_document_tools.h"

#include <algorithm>
#include <span>

namespace Corvane::PrintTicketLib {

using Types::ElementType;
using Types::NameScope;
using Types::ValueDataType;

namespace {

// Gives an empty word for no scope, so GetUnscopedName then cuts nothing off.
std::wstring_view ScopeWord(NameScope scope) {
    switch (scope) {
    case NameScope::Page:
        return L"Page";
    case NameScope::Document:
        return L"Document";
    case NameScope::Job:
        return L"Job";
    default:
        return {};
    }
}

void FillPrefix(XmlString& prefix, const wchar_t* standard) {
    if (prefix.IsEmpty())
        prefix = standard;
}

// What kind of element the node is doesn't change from one attribute to the next, so it is asked once.
void FillAttributePrefixes(const XmlNode& node, std::span<XmlNodeAttribute> attributes) {
    const auto is = [](const XmlNodeAttribute& attribute, std::wstring_view name) {
        return attribute.name.View() == name;
    };
    if (attributes.empty())
        return;
    // A bare type="string" on a Value comes out as xsi:type="xsd:string". Prefixes that are
    // already set stay.
    if (node.Is(ElementType::Value)) {
        for (XmlNodeAttribute& attribute : attributes) {
            if (is(attribute, kTypeAttribute)) {
                FillPrefix(attribute.namePrefix, L"xsi");
                FillPrefix(attribute.valuePrefix, L"xsd");
            }
        }
    } else if (node.Is(ElementType::PrintCapabilities) || node.Is(ElementType::PrintTicket)) {
        // A bare "xmlns" is a declaration already.
        for (XmlNodeAttribute& attribute : attributes) {
            // This overwrites the name prefix instead of filling a gap: on a root element every
            // attribute but these two is taken for a declaration, so "psk" becomes xmlns:psk.
            // Another ordinary root attribute would need its own exception here.
            if (!is(attribute, L"version") && !is(attribute, kDeclarationPrefix))
                attribute.namePrefix = kDeclarationPrefix;
        }
    } else {
        for (XmlNodeAttribute& attribute : attributes) {
            if (is(attribute, kNameAttribute) || is(attribute, kConstrainedAttribute))
                FillPrefix(attribute.valuePrefix, kKeywordsPrefix);
        }
    }
}

void MarkAsKeyword(XmlNode& value) {
    value.SetContentNamespace(kKeywordsPrefix);
    value.SetValueType(ValueDataType::QName);
}

}  // namespace

// Both tables are filled during static initialization, so static initializers in other source
// files can't count on finding them ready.
std::vector<XmlString> XmlDocumentTools::ReservedNamespaceNames = InitReservedNamespaceNames();
XmlDocumentTools::PropertyTypes XmlDocumentTools::PrintSchemaNames = InitPrintSchemaNames();

std::vector<XmlString> XmlDocumentTools::InitReservedNamespaceNames() {
    return {L"psf", L"psk",   L"xsd",    L"xmlns", L"xs",   L"xsi",    L"xml",
            L"vnd", L"psk11", L"pskv11", L"psk12", L"psf2", L"corvane"};
}

XmlDocumentTools::PropertyTypes XmlDocumentTools::InitPrintSchemaNames() {
    using enum ValueDataType;
    return {{L"DataType", QName},        {L"SelectionType", QName}, {L"DefaultValue", String}, {L"MaxLength", Integer},
            {L"MinLength", Integer},     {L"Mandatory", QName},     {L"UnitType", String},     {L"Multiple", Integer},
            {L"IdentityOption", String}, {L"MinValue", Integer},    {L"MaxValue", Integer}};
}

void XmlDocumentTools::DebugRelease() {
    ReservedNamespaceNames.clear();
    PrintSchemaNames.clear();
}

bool XmlDocumentTools::IsReservedNamespace(const XmlString& prefix) {
    return std::ranges::find(ReservedNamespaceNames, prefix) != ReservedNamespaceNames.end();
}

// Asks for a colon and no more, so "12:30" passes too. Use the Parse functions to learn whether
// there is really a prefix.
bool XmlDocumentTools::HasNamespace(const XmlString& text) {
    return text.View().find(L':') != XmlString::kNotFound;
}

bool XmlDocumentTools::IsPropertyPsfKeyword(const XmlString& name) {
    return !name.IsEmpty() && PrintSchemaNames.contains(name);
}

bool XmlDocumentTools::IsKnownPrefix(const XmlString& prefix, const std::vector<XmlNamespace>& declared) {
    return IsReservedNamespace(prefix) ||
           std::ranges::find(declared, prefix, &XmlNamespace::GetPrefix) != declared.end();
}

size_t XmlDocumentTools::FindPrefixEnd(std::wstring_view text, const std::vector<XmlNamespace>& declared) {
    // Reads past the end as a null character, so a text that ends at its colon needs no extra
    // check.
    const auto at = [&](size_t index) { return index < text.size() ? text[index] : L'\0'; };
    const size_t colon = text.find(L':');
    if (colon == XmlString::kNotFound || colon == 0 || at(colon + 1) == L'/' || at(colon + 2) == L'/')
        return XmlString::kNotFound;
    // At most one character after the colon is too little to tell a name from, say, a drive: "C:x"
    // stays whole, while "psk:x" is split because its prefix is reserved.
    if (text.size() - colon - 1 <= 1 && !IsKnownPrefix(text.substr(0, colon), declared))
        return XmlString::kNotFound;
    return colon;
}

XmlNamespace XmlDocumentTools::ParseNamespacedString(const XmlString& text, const std::vector<XmlNamespace>& declared) {
    const size_t colon = FindPrefixEnd(text.View(), declared);
    if (colon == XmlString::kNotFound)
        return {XmlString(), text};
    return {text.View().substr(0, colon), text.View().substr(colon + 1)};
}

XmlNamespace XmlDocumentTools::ParseNamespacedText(std::wstring_view text, const std::vector<XmlNamespace>& declared) {
    const size_t colon = FindPrefixEnd(text, declared);
    if (colon == XmlString::kNotFound)
        return {XmlString(), text};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// "psk:MediaSize" becomes "MediaSize", but "abc:Tray" comes back whole, as "abc" isn't reserved.
XmlString XmlDocumentTools::RemoveNamespace(const XmlString& text) {
    const size_t colon = text.View().find(L':');
    const bool isReserved = colon != XmlString::kNotFound && IsReservedNamespace(text.View().substr(0, colon));
    return isReserved ? text.GetSubstring(colon + 1) : text;
}

// Compares just the start of the name, without looking for a word boundary. None of the three
// words begins another, so their order doesn't matter.
NameScope XmlDocumentTools::GetNameScope(const XmlString& name) {
    for (const NameScope scope : {NameScope::Job, NameScope::Page, NameScope::Document}) {
        if (name.View().starts_with(ScopeWord(scope)))
            return scope;
    }
    return NameScope::None;
}

bool XmlDocumentTools::IsScopedName(const XmlString& name) {
    return GetNameScope(name) != NameScope::None;
}

XmlString XmlDocumentTools::GetUnscopedName(const XmlString& name) {
    return name.View().substr(ScopeWord(GetNameScope(name)).size());
}

// Undoes GetUnscopedName: "MediaSize" with the scope Page gives "PageMediaSize". A name that
// already has a scope word gets a second one.
XmlString XmlDocumentTools::CreateScopedName(const XmlString& name, NameScope scope) {
    return scope == NameScope::None ? name : XmlString(ScopeWord(scope)) + name;
}

void XmlDocumentTools::UnscopeNodeName(XmlNode* node) {
    XmlNodeAttribute* const name = node ? node->FindAttribute(kNameAttribute) : nullptr;
    // Leaving early keeps a scope set before; going on would reset it to None.
    if (!name || !IsScopedName(name->value))
        return;
    // The scope must be read before the next statement cuts its word off the name.
    node->SetNameScope(GetNameScope(name->value));
    name->value = GetUnscopedName(name->value);
}

XmlString XmlDocumentTools::CreateUniqueParameterName(const XmlString& name) {
    return XmlString(L"UniqueParameter_") + name;
}

// The node must not be null. A Property listed in the table gets the framework prefix whatever
// prefix it had, so "MaxLength" ends up with that one, whereas an unlisted name without a prefix
// gets "psk" from FillAttributePrefixes. For "Mandatory" the value is a keyword as well, so its
// first child is marked.
void XmlDocumentTools::CheckKeywords(XmlNode* node) {
    if (node->Is(ElementType::Value) && node->GetContent() == L"PickOne")
        MarkAsKeyword(*node);

    XmlNodeAttribute* const name = node->Is(ElementType::Property) ? node->FindAttribute(kNameAttribute) : nullptr;
    if (!name || !IsPropertyPsfKeyword(name->value))
        return;
    name->valuePrefix = kFrameworkPrefix;
    if (name->value == L"Mandatory" && node->GetFirstChildNode())
        MarkAsKeyword(*node->GetFirstChildNode());
}

// Handles a node before its children, because CheckKeywords may mark the node's first child, whose
// own attributes are filled in when its turn comes. The tree itself is changed, not a copy.
void XmlDocumentTools::SetPrintSchemaNamesOnNode(XmlNode* node) {
    if (!node)
        return;
    CheckKeywords(node);
    FillAttributePrefixes(*node, node->attributes);
    if (node->GetNamespace().IsEmpty())
        node->SetNamespace(kFrameworkPrefix);
    for (const auto& child : node->children)
        SetPrintSchemaNamesOnNode(child.get());
}

void XmlDocumentTools::AddPrintSchemaFrameworkData(XmlDocument& document) {
    SetPrintSchemaNamesOnNode(document.GetRootNode());
}

}  // namespace Corvane::PrintTicketLib
