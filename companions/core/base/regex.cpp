#include "core/base/regex.h"

#include <regex>

namespace {

std::vector<std::wcmatch> Matches(const OString& subject, const OString& pattern, int options) {
    try {
        const auto flags =
            options & RegEx::kIgnoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript;
        const std::wregex expression(pattern.begin(), pattern.end(), flags);
        return {std::wcregex_iterator(subject.begin(), subject.end(), expression), std::wcregex_iterator()};
    } catch (const std::regex_error&) {
        return {};
    }
}

}  // namespace

int RegEx::Count(const OString& subject, const OString& pattern, int options) {
    return static_cast<int>(Matches(subject, pattern, options).size());
}

bool RegEx::Match(const OString& subject, const OString& pattern, int options) {
    return Count(subject, pattern, options) > 0;
}

bool RegEx::Match(const OString& subject, const OString& pattern, OStringArray& groups, int options) {
    const auto matches = Matches(subject, pattern, options);
    groups.RemoveAll();
    if (matches.empty())
        return false;
    for (const auto& group : matches.front())
        groups.Add(group.str());
    return true;
}

int RegEx::Split(const OString& subject, const OString& pattern, OStringArray& parts, int options) {
    parts.RemoveAll();
    const wchar_t* rest = subject.begin();
    for (const auto& match : Matches(subject, pattern, options)) {
        parts.Add(std::wstring(rest, match[0].first));
        rest = match[0].second;
    }
    if (!subject.IsEmpty())
        parts.Add(std::wstring(rest, subject.end()));
    return parts.GetSize();
}
