#pragma once

#include "core/printer/kds.h"

#include <functional>
#include <map>

// Many windows and processes write one printer's lists at once. Each writer keeps what it read of a list, item by
// item, and a save merges only what this writer changed since into the list as it is stored now.

// An item that another writer changed while this one changed it too: it keeps the other's, until this writer says.
struct KdsConflict {
    // `stock "Box"`, as a refusal names a section.
    OString item;
    // Nothing when that writer deleted it, or this one.
    std::optional<KdsSection> theirs, mine;
};
using KdsConflicts = std::vector<KdsConflict>;

// A list stored as one registry value: sections of one or more tags, and what the list means while it was never stored.
// A list knows an item by its tag and `identity`, in any case: by default its Name.
struct KdsStoredList {
    OString path;
    std::vector<OString> tags = {};
    std::vector<KdsSection> whenAbsent = {};
    std::function<OString(const KdsSection&)> identity = {};
};

// "stock", of <stock>.
CORE_API OString KDS_TagOf(const KdsSection& section);

// KDS_Load of a list that a KdsBaseline keeps, which merges by its items: the thread's ValueBaseline keeps none of it.
CORE_API std::optional<std::vector<KdsSection>> KDS_LoadItems(const ORegistry& registry, const OString& path,
                                                              const OString& tag);

// The sections of a stored list, of each of its tags; what an absent list means when it was never stored.
CORE_API std::vector<KdsSection> KDS_LoadList(const ORegistry& registry, const KdsStoredList& list);

// May change an item that the stored list lacks before it is added (a stock's number that another writer took), from
// the list as it will be stored, which holds the items added before it; returns the item to add.
using KdsAdding = std::function<KdsSection(const KdsSection& added, const std::vector<KdsSection>& stored)>;

// What a writer read of a stored list: for each item, known by its tag and name in any case, the stored text, which
// tells whether another writer changed it since, and the text that this writer made of it, which tells whether this
// one did. An item that both changed waits, unwritten, until the writer settles it.
class CORE_API KdsBaseline {
public:
    // Sections that a load gives, made only when a save or a question needs them: most lists that are loaded are
    // never saved.
    using Sections = std::function<std::vector<KdsSection>()>;

    // `stored` as read (or what an absent list means), and `made` as this writer's list would store it then.
    void Reset(const KdsStoredList& list, Sections stored, Sections made);
    // The same for more items, such as those of another tag.
    void Add(const KdsStoredList& list, Sections stored, Sections made);
    bool HasConflicts() const;
    // The next merge stores this writer's items that were in conflict, unless another writer changed them again.
    void KeepOwnChanges();

    // Merges `mine`, this writer's whole list, into the list as stored now, under the printer's lock held across the
    // read and the write: an item that this writer added, changed or deleted since it read it is written, unless
    // another writer changed it too, which is a conflict; every other item stays as stored. Nothing is written when
    // nothing changed. Afterwards the baseline is what this writer stored; a write that fails leaves it as it was, so
    // the next save tries again.
    KdsConflicts Merge(const PrinterRegistry& registry, const KdsStoredList& list, const std::vector<KdsSection>& mine,
                       const KdsAdding& adding = {});

private:
    struct Item {
        std::optional<OString> stored, made;
        bool conflicted = false;
    };
    struct Pending {
        KdsStoredList list;
        Sections stored, made;
    };
    // Takes in what was loaded but not yet looked at.
    std::map<OString, Item>& Items() const;

    mutable std::vector<Pending> pending;
    mutable std::map<OString, Item> items;
};
