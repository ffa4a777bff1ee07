#include "core/base/regex.h"

#include <future>
#include <regex>

#include "core/base/exception.h"
#include "core/base/handles.h"

namespace {

using MatchList = std::vector<std::wcmatch>;

constexpr int kLongestShortSubject = 128;
constexpr size_t kBaseStack = size_t{1} << 20;
constexpr size_t kStackPerCharacter = 4096;

MatchList Search(const OString& subject, const OString& pattern, int options) {
    try {
        const auto flags =
            options & RegEx::kIgnoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript;
        const std::wregex expression(pattern.begin(), pattern.end(), flags);
        return {std::wcregex_iterator(subject.begin(), subject.end(), expression), std::wcregex_iterator()};
    } catch (const std::regex_error&) {
        return {};
    }
}

// The standard matcher recurses for each character, and a printer's reply can be of any length. So a long subject is
// searched on a thread whose stack is reserved to suit it.
MatchList Matches(const OString& subject, const OString& pattern, int options) {
    if (subject.GetLength() <= kLongestShortSubject)
        return Search(subject, pattern, options);

    std::packaged_task<MatchList()> search([&] { return Search(subject, pattern, options); });
    const auto run = [](void* task) -> DWORD {
        (*static_cast<decltype(search)*>(task))();
        return 0;
    };
    const size_t stack = kBaseStack + subject.GetLength() * kStackPerCharacter;
    const UniqueHandle thread(CreateThread(nullptr, stack, run, &search, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread)
        throw OException::FromLastError("The text is too long to search");
    WaitForSingleObject(thread.get(), INFINITE);
    return search.get_future().get();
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
