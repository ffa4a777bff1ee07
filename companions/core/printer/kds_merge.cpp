/*
 * Merges one writer's list into the stored registry list item by item, so that what others stored
 * meanwhile survives. The baseline holds two texts for an item: the one stored when the writer
 * read it, and the one that the writer's own list made of it. Merge finds the writer's changes by
 * the second text and other writers' changes by the first. Loads queued by Reset and Add are
 * worked out when Items is first called. A conflict stays unwritten until KeepOwnChanges lets the
 * next Merge take it up.
 */
#include "core/printer/kds_merge.h"

#include "core/base/locks.h"
#include "core/registry/printer_registry.h"
#include "core/registry/value_baseline.h"

#include <set>

namespace {

// As the list's own lookups know an item.
OString IdentityOf(const KdsStoredList& list, const KdsSection& section) {
    // By default, stocks named "Box" and "BOX" both become stock|box, and all nameless sections of
    // a tag share one identity. The tag in front keeps equal names of different tags apart.
    const OString name = list.identity ? list.identity(section) : section.Find("Name").value_or(OString());
    return KDS_TagOf(section) + L'|' + OString(name).MakeLower();
}

OString TextOf(const KdsSection& section) {
    return section.ToLines().Join("\n");
}

// By identity; the first of a name is the one that a list's lookups find.
template <class Use>
void ForEachFirst(const KdsStoredList& list, const std::vector<KdsSection>& sections, Use use) {
    std::set<OString> seen;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (OString identity = IdentityOf(list, sections[i]); seen.insert(identity).second)
            use(identity, i);
    }
}

}  // namespace

OString KDS_TagOf(const KdsSection& section) {
    const OString& head = section.GetHead();
    // For the tag stock the first space or ">" is at index 6, so five characters are taken from
    // index 1.
    return head.Mid(1, head.FindOneOf(" >") - 1);
}

std::optional<std::vector<KdsSection>> KDS_LoadItems(const ORegistry& registry, const OString& path,
                                                     const OString& tag) {
    const ValueBaseline::Scope aside(nullptr);
    return KDS_Load(registry, path, tag);
}

std::vector<KdsSection> KDS_LoadList(const ORegistry& registry, const KdsStoredList& list) {
    std::vector<KdsSection> sections;
    for (const OString& tag : list.tags) {
        const auto stored = KDS_LoadItems(registry, list.path, tag);
        // One tag without a stored list drops what was gathered so far; a list stored empty stays
        // empty.
        if (!stored)
            return list.whenAbsent;
        sections.insert(sections.end(), stored->begin(), stored->end());
    }
    return sections;
}

void KdsBaseline::Reset(const KdsStoredList& list, Sections stored, Sections made) {
    items.clear();
    pending.clear();
    Add(list, std::move(stored), std::move(made));
}

void KdsBaseline::Add(const KdsStoredList& list, Sections stored, Sections made) {
    // Both functions run later, so they must give what was read by the time of this call, not what
    // the registry holds when they run.
    pending.push_back({list, std::move(stored), std::move(made)});
}

std::map<OString, KdsBaseline::Item>& KdsBaseline::Items() const {
    for (const Pending& loaded : std::exchange(pending, {})) {
        const std::vector<KdsSection> stored = loaded.stored(), made = loaded.made();
        ForEachFirst(loaded.list, stored,
                     [&](const OString& identity, size_t i) { items[identity].stored = TextOf(stored[i]); });
        ForEachFirst(loaded.list, made,
                     [&](const OString& identity, size_t i) { items[identity].made = TextOf(made[i]); });
    }
    return items;
}

bool KdsBaseline::HasConflicts() const {
    return std::ranges::any_of(Items(), [](const auto& item) { return item.second.conflicted; });
}

void KdsBaseline::KeepOwnChanges() {
    for (auto& [identity, item] : Items())
        item.conflicted = false;
}

KdsConflicts KdsBaseline::Merge(const PrinterRegistry& registry, const KdsStoredList& list,
                                const std::vector<KdsSection>& mine, const KdsAdding& adding) {
    // The list merges item by item, on its own terms; it is no value of the thread's sheet.
    const ValueBaseline::Scope aside(nullptr);
    // This writer's items in its own order, then those that it deleted.
    // A deleted one has no section.
    std::vector<std::pair<OString, const KdsSection*>> own;
    std::set<OString> listed;
    ForEachFirst(list, mine, [&](const OString& identity, size_t i) {
        own.emplace_back(identity, &mine[i]);
        listed.insert(identity);
    });
    // Items() also takes in the pending loads, which the direct use of `items` below relies on.
    for (const auto& [identity, item] : Items()) {
        if (item.made && !listed.contains(identity))
            own.emplace_back(identity, nullptr);
    }

    KdsConflicts conflicts;
    const OAutoLock lock(registry.GetMutex());
    std::vector<KdsSection> stored = KDS_LoadList(registry, list);
    std::map<OString, size_t> storedAt;
    ForEachFirst(list, stored, [&](const OString& identity, size_t i) { storedAt.emplace(identity, i); });
    std::set<size_t> deleted;
    // Added once the deleted items have gone, so that a stock renamed keeps its number.
    std::vector<std::pair<Item*, KdsSection>> added;
    // The baseline of each item that this merge writes, as it was: a write that fails leaves it so, and the next save
    // tries again.
    std::vector<std::pair<Item*, Item>> before;
    bool changed = false;
    for (const auto& [identity, section] : own) {
        // An item new to the baseline gets an entry without texts. Map entries keep their address,
        // so the pointers in `added` and `before` outlast later insertions.
        Item& item = items[identity];
        const std::optional<OString> text = section ? std::optional(TextOf(*section)) : std::nullopt;
        if (text == item.made || item.conflicted)
            continue;
        const auto at = storedAt.find(identity);
        const KdsSection* theirs = at == storedAt.end() ? nullptr : &stored[at->second];
        const std::optional<OString> theirText = theirs ? std::optional(TextOf(*theirs)) : std::nullopt;
        // With A in the baseline and B as the own text, a stored C is a conflict, while a stored B
        // is the same change made twice and passes.
        if (theirText != item.stored && theirText != text) {
            conflicts.push_back({(section ? *section : *theirs).Describe(),
                                 theirs ? std::optional(*theirs) : std::nullopt,
                                 section ? std::optional(*section) : std::nullopt});
            // Once the writer keeps its own change, the next merge may replace this text, but a
            // further foreign change conflicts again. `made` stays old, so the own change still
            // shows.
            item.stored = theirText;
            item.conflicted = true;
            continue;
        }
        changed |= theirText != text;
        before.emplace_back(&item, item);
        item.stored = item.made = text;
        // Replacing in place keeps the list's order, and deletions wait until after the loop
        // because `storedAt` holds positions.
        if (section && theirs)
            stored[at->second] = *section;
        else if (section)
            added.emplace_back(&item, *section);
        else if (theirs)
            deleted.insert(at->second);
    }
    if (!changed)
        return conflicts;
    std::vector<KdsSection> kept;
    kept.reserve(stored.size() + added.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!deleted.contains(i))
            kept.push_back(std::move(stored[i]));
    }
    for (auto& [item, section] : added) {
        kept.push_back(adding ? adding(section, kept) : std::move(section));
        // `adding` may have altered the item, so the baseline takes the text that is really
        // stored.
        item->stored = item->made = TextOf(kept.back());
    }
    if (!KDS_Store(registry, list.path, kept)) {
        // Items new to this merge become empty entries again and count as added next time.
        // Conflicts are not in `before` and stay marked.
        for (auto& [item, was] : before)
            *item = std::move(was);
    }
    return conflicts;
}
