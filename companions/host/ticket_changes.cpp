/*
 * Flattens each of two tickets into a map from setting name to value and compares the maps, so the
 * order of settings within a ticket makes no difference. A setting that only the validated ticket
 * has gives no message.
 */
#include "host/ticket_changes.h"

#include "printticket/xml/xml_node.h"

#include <map>

using namespace Corvane::PrintTicketLib;

namespace {

// The keyword that a "name" attribute holds, without its prefix and scope: "CopiesAllDocuments".
std::wstring NameOf(const XmlNode& node) {
    return std::wstring(node.GetAttributeValue("name").View());
}

// Each setting of a ticket by its keyword: a feature's option, or a parameter's value.
std::map<std::wstring, std::wstring> Settings(const XmlDocument& ticket) {
    std::map<std::wstring, std::wstring> settings;
    for (const XmlNode* node = ticket.GetRootNode(); node; node = node->GetNextNode()) {
        const bool isFeature = node->GetName().View() == L"Feature";
        if (!isFeature && node->GetName().View() != L"ParameterInit")
            continue;
        for (const XmlNode* child : node->GetChildNodes()) {
            // Only direct children count. Assignment replaces, so when a name comes up twice the
            // value read last stands.
            if (isFeature && child->GetName().View() == L"Option")
                settings[NameOf(*node)] = NameOf(*child);
            else if (!isFeature && child->GetName().View() == L"Value")
                settings[NameOf(*node)] = child->GetContent().View();
        }
    }
    return settings;
}

}  // namespace

std::vector<std::wstring> TicketChanges(const XmlDocument& asked, const XmlDocument& validated) {
    const auto after = Settings(validated);
    std::vector<std::wstring> changes;
    // The map sorts by name, so the messages come out in that order, whatever the order in the
    // ticket.
    for (const auto& [name, value] : Settings(asked)) {
        const auto kept = after.find(name);
        if (kept == after.end())
            changes.push_back(name + L" " + value + L" was left out");
        else if (kept->second != value)
            changes.push_back(name + L" " + value + L" became " + kept->second);
    }
    return changes;
}
