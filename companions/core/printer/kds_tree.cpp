#include "core/printer/kds_tree.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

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
    const int end = line.StartsWith("\"") ? line.Find("\"=", 1) + 1 : line.Find(L'=');
    return end > 0 ? line.Left(end + 1) : OString();
}

bool KDS_TreeHoldsValue(const OStringArray& lines) {
    return std::ranges::any_of(lines, [](const OString& line) { return !KDS_ValueStart(line).IsEmpty(); });
}

OStringArray KDS_MergeTree(const OStringArray& stored, const OStringArray& given,
                           std::vector<std::pair<OString, OString>>* twice) {
    // Which values the given lines name more than once, by heading and name.
    std::unordered_map<std::wstring, int> times;
    const auto forEachValue = [](const OStringArray& lines, const auto& use) {
        OString heading;
        for (const OString& line : lines) {
            if (line.StartsWith("["))
                heading = line;
            else if (const OString start = KDS_ValueStart(line); !start.IsEmpty() && !heading.IsEmpty())
                use(heading, line, Lower(heading) + L"\n" + Lower(start));
        }
    };
    forEachValue(given, [&](const OString&, const OString&, const std::wstring& id) { ++times[id]; });

    Tree merged;
    OString heading;
    for (const OString& line : stored) {
        if (line.StartsWith("["))
            merged.At(heading = line);
        else if (!KDS_ValueStart(line).IsEmpty() && !heading.IsEmpty())
            Tree::Set(merged.At(heading), line);
    }
    std::unordered_set<std::wstring> told;
    for (const OString& line : given) {
        if (line.StartsWith("["))
            merged.At(line);
    }
    forEachValue(given, [&](const OString& at, const OString& line, const std::wstring& id) {
        if (times[id] == 1)
            Tree::Set(merged.At(at), line);
        else if (twice && told.insert(id).second)
            twice->emplace_back(at, line);
    });
    return merged.Lines();
}

OStringArray KDS_MergeSection(const OStringArray& stored, const OStringArray& given, const OString& what,
                              KdsRefusals* refusals) {
    std::vector<std::pair<OString, OString>> twice;
    OStringArray merged = KDS_MergeTree(stored, given, &twice);
    for (const auto& [heading, line] : twice) {
        const OString start = KDS_ValueStart(line);
        if (refusals)
            refusals->push_back({what, "the value " + start.Left(start.GetLength() - 1) +
                                           " is given more than once in its key and keeps the one it had"});
    }
    return merged;
}
