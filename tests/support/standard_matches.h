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

// Searches as the standard iterator over matches does, after an empty match a match that isn't empty at the same place
// and else the next one a character on, but with the character before each search in view: the iterator itself looks
// for the match that isn't empty as if the text began there, until it first found one that isn't, so that a ^ or a \B
// would match where the text doesn't begin.
inline StandardMatches FindStandardMatches(const std::wstring& subject, const std::wstring& pattern, int options) {
    using namespace std::regex_constants;
    StandardMatches found;
    try {
        const std::wregex expression(pattern, options & RegEx::kIgnoreCase ? ECMAScript | icase : ECMAScript);
        const auto search = [&](std::wstring::const_iterator from, std::wsmatch& match, match_flag_type flags) {
            return std::regex_search(from, subject.end(), match, expression,
                                     flags | (from == subject.begin() ? match_default : match_prev_avail));
        };
        auto rest = subject.cbegin();
        std::wsmatch match;
        for (bool more = search(subject.begin(), match, match_default); more;) {
            OStringArray groups;
            for (const auto& group : match)
                groups.Add(group.str());
            found.matches.push_back(groups);
            found.parts.Add(std::wstring(rest, match[0].first));
            rest = match[0].second;
            auto from = match[0].second;
            if (match[0].first == match[0].second) {
                if (from == subject.end())
                    break;
                if (search(from, match, match_not_null | match_continuous))
                    continue;
                ++from;
            }
            more = search(from, match, match_default);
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
