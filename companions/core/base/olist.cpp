#include "core/base/olist.h"

#include <algorithm>
#include <vector>

void ONode::Remove() {
    if (!list)
        return;
    (previous ? previous->next : list->head) = next;
    (next ? next->previous : list->tail) = previous;
    --list->count;
    list = nullptr;
    previous = next = nullptr;
}

ONode* OList::GetAt(int index) const {
    ONode* node = index >= 0 ? head : nullptr;
    for (; node && index > 0; --index)
        node = node->next;
    return node;
}

int OList::IndexOf(const ONode* node) const {
    int index = 0;
    for (const ONode* candidate = head; candidate; candidate = candidate->next, ++index) {
        if (candidate == node)
            return index;
    }
    return -1;
}

void OList::InsertBefore(ONode* position, ONode* node) {
    if (node == position)
        return;
    node->Remove();
    node->list = this;
    node->next = position;
    node->previous = GetPrev(position);
    (node->previous ? node->previous->next : head) = node;
    (position ? position->previous : tail) = node;
    ++count;
}

void OList::DeleteAll() {
    while (head)
        delete head;
}

void OList::SortNodes(const std::function<bool(const ONode*, const ONode*)>& less) {
    std::vector<ONode*> nodes;
    for (ONode* node = head; node; node = node->next)
        nodes.push_back(node);
    std::ranges::stable_sort(nodes, less);
    for (ONode* node : nodes)
        AddTail(node);
}

ONamedNode* ONamedList::Find(const OString& name) const {
    for (ONode* node = GetHead(); node; node = GetNext(node)) {
        if (auto* named = static_cast<ONamedNode*>(node); named->GetName().EqualsNoCase(name))
            return named;
    }
    return nullptr;
}

void ONamedList::AddTail_ReplaceName(ONamedNode* node) {
    node->Remove();
    delete Find(node->GetName());
    AddTail(node);
}

bool ONamedList::AddTail_UniqueName(ONamedNode* node, bool makeUnique) {
    node->Remove();
    OString name = node->GetName();
    if (!makeUnique && Find(name))
        return false;
    while (Find(name))
        name.NextUnique(true);
    node->SetName(name);
    AddTail(node);
    return true;
}

void ONamedList::Sort() {
    SortNodes([](const ONode* left, const ONode* right) {
        return LessNoCase()(static_cast<const ONamedNode*>(left)->GetName(),
                            static_cast<const ONamedNode*>(right)->GetName());
    });
}
