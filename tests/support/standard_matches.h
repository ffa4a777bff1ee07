#pragma once

#include <regex>
#include <string>
#include <vector>

#include "core/base/ostring_array.h"
#include "core/base/regex.h"

// What the standard matcher finds: each match's groups, an empty text for one that took no part, and the pieces
// between the matches. A pattern that it refuses finds nothing.
struct StandardMatches {
    std::vector<OStringArray> matches;
    OStringArray parts;
};

inline StandardMatches FindStandardMatches(const std::wstring& subject, const std::wstring& pattern, int options) {
    StandardMatches found;
    try {
        const std::wregex expression(pattern, options & RegEx::kIgnoreCase ? std::regex::ECMAScript | std::regex::icase
                                                                           : std::regex::ECMAScript);
        auto rest = subject.begin();
        for (auto match = std::wsregex_iterator(subject.begin(), subject.end(), expression);
             match != std::wsregex_iterator(); ++match) {
            OStringArray groups;
            for (const auto& group : *match)
                groups.Add(group.str());
            found.matches.push_back(groups);
            found.parts.Add(std::wstring(rest, (*match)[0].first));
            rest = (*match)[0].second;
        }
        if (!subject.empty())
            found.parts.Add(std::wstring(rest, subject.end()));
    } catch (const std::regex_error&) {
        found = {};
        if (!subject.empty())
            found.parts.Add(subject);
    }
    return found;
}
