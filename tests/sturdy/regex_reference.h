#pragma once

#include <string>
#include <vector>

#include "core/base/ostring_array.h"

// What JavaScript's engine finds for patterns and texts, as RegEx's Count, Match and Split would report it. Node.js
// runs all the cases added in one process, each with a time limit: a backtracking engine may take years on a case.
class ReferenceMatcher {
public:
    struct Answer {
        enum Kind { kAnswered, kInvalid, kTimedOut };
        Kind kind = kAnswered;
        int count = 0;
        OStringArray groups;  // of the first match, a group that took no part empty; none without a match
        OStringArray parts;
    };

    void Add(const std::wstring& pattern, const std::wstring& text, bool ignoreCase);
    // The answers of the last run.
    size_t Size() const { return answers.size(); }
    // Runs Node.js over the cases added since the last run; fails the test when it can't.
    void Run();
    const Answer& operator[](size_t i) const { return answers[i]; }

private:
    std::vector<std::string> cases;
    std::vector<Answer> answers;
};
