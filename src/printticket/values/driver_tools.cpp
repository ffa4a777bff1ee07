#include "printticket/values/driver_tools.h"

#include "core/base/ostring.h"
#include "printticket/xml/keywords.h"

#include <algorithm>

namespace Corvane::PrintTicketLib {

void DriverTools::ConstructCorvaneNamespaceList(XmlDocument* document) {
    std::vector<XmlString> prefixes;
    for (const XmlNode* node = document ? document->GetRootNode() : nullptr; node; node = node->GetNextNode()) {
        const XmlNodeAttribute* const name = node->FindAttribute(kNameAttribute);
        if (name && name->valuePrefix.View().starts_with(L"corvane") &&
            std::ranges::find(prefixes, name->valuePrefix) == prefixes.end())
            prefixes.push_back(name->valuePrefix);
    }
    for (const XmlString& prefix : prefixes)
        document->AddNamespace(prefix, CreateCorvaneNamespaceUri(prefix));
}

XmlString DriverTools::CreateCorvaneNamespaceUri(const XmlString& name) {
    XmlString uri = XmlString(kSchemaHost) + L"/print";
    for (const XmlString& part : name.Explode(L"."))
        uri << L'/' << part;
    uri.Replace(L" ", L"_");
    return uri;
}

XmlString DriverTools::FormatStockNameAsOptionName(const XmlString& name) {
    return XmlString(L"Stock") + FilterNameCharacters(name, false);
}

XmlString DriverTools::OStringToXmlString(const OString& text) {
    return text.View();
}

OString DriverTools::XmlStringToOString(const XmlString& text) {
    return text.View();
}

OString DriverTools::SanitizeToOString(const XmlString& text, bool escape) {
    return XmlStringToOString(FilterNameCharacters(text, escape));
}

OString DriverTools::SanitizeToOString(const OString& text, bool escape) {
    return SanitizeToOString(OStringToXmlString(text), escape);
}

OString DriverTools::SanitizeToOString(const char* text, bool escape) {
    return SanitizeToOString(XmlString(text), escape);
}

}  // namespace Corvane::PrintTicketLib
