#pragma once

#include <functional>
#include <iterator>

#include "core/base/ostring.h"

class OList;

// A member of at most one OList. Destroying it unlinks it; a copy starts outside any list, and assignment leaves the
// target where it is.
class CORE_API ONode {
public:
    ONode() = default;
    ONode(const ONode&) {}
    ONode& operator=(const ONode&) { return *this; }
    virtual ~ONode() { Remove(); }

    // Takes the node out of its list. The caller then owns it.
    void Remove();
    OList* GetList() const { return list; }

private:
    friend class OList;

    OList* list = nullptr;
    ONode* previous = nullptr;
    ONode* next = nullptr;
};

// A doubly linked list that owns its nodes. Adding a node takes it from the list it was in.
class CORE_API OList {
public:
    OList() = default;
    OList(const OList&) = delete;
    OList& operator=(const OList&) = delete;
    virtual ~OList() { DeleteAll(); }

    int GetCount() const { return count; }
    bool IsEmpty() const { return count == 0; }
    ONode* GetHead() const { return head; }
    ONode* GetTail() const { return tail; }
    // The head follows null.
    ONode* GetNext(const ONode* node) const { return node ? node->next : head; }
    ONode* GetPrev(const ONode* node) const { return node ? node->previous : tail; }
    // Null and -1 when there is none.
    ONode* GetAt(int index) const;
    int IndexOf(const ONode* node) const;

    void AddTail(ONode* node) { InsertBefore(nullptr, node); }
    void InsertBefore(ONode* position, ONode* node);
    void DeleteAll();

protected:
    void SortNodes(const std::function<bool(const ONode*, const ONode*)>& less);

private:
    friend class ONode;

    ONode* head = nullptr;
    ONode* tail = nullptr;
    int count = 0;
};

class CORE_API ONamedNode : public ONode {
public:
    explicit ONamedNode(OString name = {}) : name(std::move(name)) {}

    const OString& GetName() const { return name; }
    void SetName(const OString& newName) { name = newName; }

private:
    OString name;
};

// A list of ONamedNodes. Names are compared without regard to case.
class CORE_API ONamedList : public OList {
public:
    ONamedNode* Find(const OString& name) const;
    // Deletes the node that had the name, if there was one.
    void AddTail_ReplaceName(ONamedNode* node);
    // When the name is taken, `makeUnique` renames the node. Without it the answer is false and the node stays the
    // caller's.
    bool AddTail_UniqueName(ONamedNode* node, bool makeUnique);
    void Sort();
};

// Typed access to a list: `for (Stock* stock : stocks)`.
template <class T, class Base = OList>
class OList_T : public Base {
public:
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(T* node) : node(node) {}
        T* operator*() const { return node; }
        Iterator& operator++() {
            node = static_cast<T*>(node->GetList()->GetNext(node));
            return *this;
        }
        Iterator operator++(int) {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        T* node = nullptr;
    };

    T* GetHead() const { return static_cast<T*>(Base::GetHead()); }
    T* GetTail() const { return static_cast<T*>(Base::GetTail()); }
    T* GetNext(const T* node) const { return static_cast<T*>(Base::GetNext(node)); }
    T* GetPrev(const T* node) const { return static_cast<T*>(Base::GetPrev(node)); }
    T* GetAt(int index) const { return static_cast<T*>(Base::GetAt(index)); }
    Iterator begin() const { return Iterator(GetHead()); }
    Iterator end() const { return Iterator(); }
};

template <class T>
class ONamedList_T : public OList_T<T, ONamedList> {
public:
    T* Find(const OString& name) const { return static_cast<T*>(ONamedList::Find(name)); }

    // Chains T::GetCRC32(seed) over the nodes.
    unsigned long GetCRC32(unsigned long seed = 0) const {
        for (const T* node : *this)
            seed = node->GetCRC32(seed);
        return seed;
    }
};
