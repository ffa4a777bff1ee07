/*
 * Reads registry export lines into an ordered tree of keys and lays other lines over it, so that a
 * partial section changes just the values it names. TreeOf builds the tree from the stored lines,
 * LayOver counts the given values and then sets those named once, and Lines writes the tree back
 * as text. Matching is by lower-case text, while a heading keeps its first spelling and a value
 * line its latest.
 */
#include "core/printer/kds_tree.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// `values` holds whole lines, name and data together. Each line added needs its entry in `byName`,
// since Set finds the line to replace by that index.
struct Key {
    OString heading;
    OStringArray values;
    // Each value's index in `values`, by its name in lower case.
    std::unordered_map<std::wstring, int> byName;
};

std::wstring Lower(const OString& text) {
    return std::wstring(OString(text).MakeLower().View());
}

// The keys of a tree in their order, and each key's index by its heading in lower case.
class Tree {
public:
    // The reference points into `keys`, so a later At that adds a key can leave it dangling; use
    // it before the next call.
    Key& At(const OString& heading) {
        const auto [at, added] = index.try_emplace(Lower(heading), keys.size());
        if (added)
            keys.push_back({heading, {}, {}});
        return keys[at->second];
    }

    static void Set(Key& key, const OString& line) {
        const auto [at, added] = key.byName.try_emplace(Lower(KDS_ValueStart(line)), key.values.GetCount());
        if (added)
            key.values.Add(line);
        else
            key.values[at->second] = line;
    }

    // A blank line parts the keys and another ends the text; an empty tree gives a single blank
    // line.
    OStringArray Lines() const {
        OStringArray lines;
        for (const Key& key : keys) {
            if (!lines.IsEmpty())
                lines.Add("");
            lines.Add(key.heading);
            lines.Append(key.values);
        }
        lines.Add("");
        return lines;
    }

private:
    std::vector<Key> keys;
    std::unordered_map<std::wstring, size_t> index;
};

}  // namespace

OString KDS_ValueStart(const OString& line) {
    if (line.IsEmpty() || line.StartsWith("["))
        return {};
    // In `"Show Icon"=dword:1` the closing quote is at 10, so `end` is 11, the place of the "=",
    // and Left(12) keeps it. A quoted name with no `"=` after it gives -1 + 1 = 0, and so no name.
    const int end = line.StartsWith("\"") ? line.Find("\"=", 1) + 1 : line.Find(L'=');
    return end > 0 ? line.Left(end + 1) : OString();
}

bool KDS_TreeHoldsValue(const OStringArray& lines) {
    return std::ranges::any_of(lines, [](const OString& line) { return !KDS_ValueStart(line).IsEmpty(); });
}

namespace {

// Which values the lines name more than once, by heading and name, in lower case.
template <class Use>
void ForEachValue(const OStringArray& lines, const Use& use) {
    OString heading;
    for (const OString& line : lines) {
        if (line.StartsWith("["))
            heading = line;
        else if (const OString start = KDS_ValueStart(line); !start.IsEmpty() && !heading.IsEmpty())
            use(heading, line, Lower(heading) + L"\n" + Lower(start));
    }
}

// When the stored lines repeat a value, the last one wins, in the place of the first.
Tree TreeOf(const OStringArray& stored) {
    Tree tree;
    OString heading;
    for (const OString& line : stored) {
        if (line.StartsWith("["))
            tree.At(heading = line);
        else if (!KDS_ValueStart(line).IsEmpty() && !heading.IsEmpty())
            Tree::Set(tree.At(heading), line);
    }
    return tree;
}

// A value that the sections name more than once, in one of them or in two, is none of them: which one was meant is
// unknown, so it keeps what the tree holds.
void LayOver(Tree& tree, std::span<const OStringArray> given, std::vector<std::pair<OString, OString>>* twice) {
    // All sections are counted before a value is set, or the first of two rival lines would
    // already be in the tree when the second is met.
    std::unordered_map<std::wstring, int> times;
    for (const OStringArray& section : given)
        ForEachValue(section, [&](const OString&, const OString&, const std::wstring& id) { ++times[id]; });
    // Headings go in apart from the values, so that a key given empty, or with refused values
    // only, is still added.
    for (const OStringArray& section : given) {
        for (const OString& line : section) {
            if (line.StartsWith("["))
                tree.At(line);
        }
    }
    // Lets a value that is named three times be reported once, with its first line.
    std::unordered_set<std::wstring> told;
    for (const OStringArray& section : given) {
        ForEachValue(section, [&](const OString& at, const OString& line, const std::wstring& id) {
            if (times[id] == 1)
                Tree::Set(tree.At(at), line);
            else if (twice && told.insert(id).second)
                twice->emplace_back(at, line);
        });
    }
}

void RefuseTwice(const std::vector<std::pair<OString, OString>>& twice, const OString& what, KdsRefusals* refusals) {
    for (const auto& [heading, line] : twice) {
        const OString start = KDS_ValueStart(line);
        if (refusals)
            refusals->push_back({what, "the value " + start.Left(start.GetLength() - 1) +
                                           " is given more than once in its key and keeps the one it had"});
    }
}

}  // namespace

OStringArray KDS_MergeTree(const OStringArray& stored, const OStringArray& given,
                           std::vector<std::pair<OString, OString>>* twice) {
    Tree merged = TreeOf(stored);
    LayOver(merged, std::span(&given, 1), twice);
    return merged.Lines();
}

OStringArray KDS_MergeSection(const OStringArray& stored, const OStringArray& given, const OString& what,
                              KdsRefusals* refusals) {
    return KDS_MergeSections(stored, {given}, what, refusals);
}

OStringArray KDS_MergeSections(const OStringArray& stored, const std::vector<OStringArray>& given, const OString& what,
                               KdsRefusals* refusals) {
    Tree merged = TreeOf(stored);
    std::vector<std::pair<OString, OString>> twice;
    LayOver(merged, given, &twice);
    RefuseTwice(twice, what, refusals);
    return merged.Lines();
}
