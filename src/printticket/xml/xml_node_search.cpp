/*
 * Finds the first element that meets a set of criteria. The public functions pack their arguments
 * into a Search, From picks the walk that belongs to the hint, and the walks share one test,
 * Matches. The walks differ in the order of their visits, which decides the result when several
 * elements match. The criteria are views, so the strings behind them must outlive the search.
 */
#include "printticket/xml/keywords.h"
#include "printticket/xml/xml_node.h"

#include <algorithm>

namespace Corvane::PrintTicketLib {
namespace {

// The criteria of one search, as views; an empty one is not used.
struct Search {
    std::wstring_view elementName;
    std::wstring_view attributeName;
    std::wstring_view attributeValue;
    // This one node never matches, but the walks still pass through it to its children. Null
    // excludes nothing.
    const XmlNode* excluded;

    bool Matches(const XmlNode& node) const {
        const auto holdsValue = [&](const XmlNodeAttribute& attribute) {
            return attribute.value.View() == attributeValue;
        };
        // Attribute name and value are tested apart: searching for name and X also accepts an
        // element with name="Y" and type="X". With no criteria at all, any node but the excluded
        // one matches.
        return &node != excluded && (elementName.empty() || node.GetName().View() == elementName) &&
               (attributeName.empty() || node.FindAttribute(attributeName)) &&
               (attributeValue.empty() || std::ranges::any_of(node.GetAttributes(), holdsValue));
    }

    // A null node has no children here, so callers may pass the parent of a root.
    const XmlNode* AmongChildren(const XmlNode* node) const {
        for (int index = 0; node && index < node->GetChildNodeCount(); ++index) {
            if (const XmlNode* const child = node->GetChildNode(index); Matches(*child))
                return child;
        }
        return nullptr;
    }

    // The start's own siblings aren't visited. If r holds a and b, and b holds the start, the
    // order is start, a, b, r, so a wins over the ancestor b when both match.
    const XmlNode* Up(const XmlNode& start) const {
        if (Matches(start))
            return &start;
        for (const XmlNode* ancestor = start.GetParentNode(); ancestor; ancestor = ancestor->GetParentNode()) {
            if (const XmlNode* const found = AmongChildren(ancestor->GetParentNode()))
                return found;
            // Matters for the root, which is in no list of children; other ancestors were already
            // tested among their siblings.
            if (Matches(*ancestor))
                return ancestor;
        }
        return nullptr;
    }

    const XmlNode* Down(const XmlNode* start) const {
        if (!start || Matches(*start))
            return start;
        // Nodes in the queue have been tested already, so each round tests only the children of
        // one of them. That way a match nearer to the start wins over a deeper one.
        std::vector<const XmlNode*> queue = {start};
        for (size_t next = 0; next < queue.size(); ++next) {
            const XmlNode* const node = queue[next];
            if (const XmlNode* const found = AmongChildren(node))
                return found;
            for (int index = 0; index < node->GetChildNodeCount(); ++index)
                queue.push_back(node->GetChildNode(index));
        }
        return nullptr;
    }

    const XmlNode* Across(const XmlNode& start) const {
        const XmlNode* found = Down(&start);
        if (!found)
            found = Down(start.GetNextSiblingNode());
        // Only the next sibling of the node and that of its parent are tried, not the ones after
        // them.
        if (!found && start.GetParentNode())
            found = Down(start.GetParentNode()->GetNextSiblingNode());
        return found;
    }

    const XmlNode* From(const XmlNode& start, XmlNode::SearchHint hint) const {
        switch (hint) {
        case XmlNode::SearchHint::Up:
            return Up(start);
        case XmlNode::SearchHint::Down:
            return Down(&start);
        case XmlNode::SearchHint::Children:
            return AmongChildren(&start);
        case XmlNode::SearchHint::Siblings:
            // The start is among these children too, and can be the result unless it is excluded.
            return AmongChildren(start.GetParentNode());
        case XmlNode::SearchHint::Across:
            return Across(start);
        }
        return nullptr;
    }
};

}  // namespace

XmlNode* XmlNode::FindNode(const XmlString& elementName, const XmlString&, const XmlString& attributeName,
                           const XmlString& attributeValue, SearchHint hint, bool includeStart) const {
    const Search search{elementName.View(), attributeName.View(), attributeValue.View(), includeStart ? nullptr : this};
    return const_cast<XmlNode*>(search.From(*this, hint));
}

XmlNode* XmlNode::FindNode(const XmlNodeSearchData& data) const {
    // A criterion counts only if its flag is set and its text isn't empty.
    const auto used = [&](unsigned flag, const XmlString& text) { return data.flags & flag ? text.View() : L""; };
    const Search search{used(XmlNodeSearchData::kElementName, data.elementName),
                        used(XmlNodeSearchData::kAttributeName, data.attributeName),
                        used(XmlNodeSearchData::kAttributeValue, data.attributeValue),
                        data.includeStart ? nullptr : data.start};
    return const_cast<XmlNode*>(search.From(*this, data.hint));
}

XmlNode* XmlNode::FindNode(const XmlString& elementName) const {
    return FindNode(elementName, XmlString(), XmlString(), XmlString(), SearchHint::Down, false);
}

XmlNode* XmlNode::FindElement(Types::ElementType type, const XmlString& wanted, SearchHint hint,
                              bool includeStart) const {
    // Without a wanted name the name attribute isn't required either, so unnamed elements match
    // too.
    const Search search{ElementKeyword(type), wanted.IsEmpty() ? L"" : kNameAttribute, wanted.View(),
                        includeStart ? nullptr : this};
    return const_cast<XmlNode*>(search.From(*this, hint));
}

}  // namespace Corvane::PrintTicketLib
