#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/exception.h"
#include "core/base/regex.h"

namespace {

std::wstring Repeat(const wchar_t* piece, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A group that took no part in the match, which the groups show as empty.
const std::wstring kUnset;

struct Case {
    int kind;  // the kind of fault that the case shows, as listed below
    const wchar_t* pattern;
    bool ignoreCase;
    std::wstring text;
    int count;
    std::vector<std::wstring> groups;  // of the first match
};

}  // namespace

// Each answer is what JavaScript's engine gives, Count read as RegEx's header says, for the kinds of pattern that a
// matcher can get wrong:
// 1. ignoring case by ECMAScript's rule without the u flag, in every script, but never folding a letter from outside
//    ASCII into it (the long s, the Kelvin sign) nor one whose upper case is two letters (the sharp s);
// 2. a turn of a repeat past its least that matches nothing fails, bounded and optional repeats too;
// 3. each turn of a repeat empties the groups inside it first;
// 4. \0 and octal escapes as the web reads them, and a number past the groups' count as octal or as a digit;
// 5. lookbehinds, named groups and backreferences, of which a group that took no part matches nothing;
// 6. control letters, and a \c that no letter follows as a backslash;
// 7. loops whose body can match nothing;
// 8. patterns that need backtracking, or a long program, over texts of any length.
TEST(RegEx, AnswersAsJavaScriptDoes) {
    const Case cases[] = {
        {1, L"\u00E9", true, std::wstring(L"\u00C9", 1), 1, {std::wstring(L"\u00C9", 1)}},
        {1, L"\u00C9TAT", true, std::wstring(L"\u00E9tat", 4), 1, {std::wstring(L"\u00E9tat", 4)}},
        {1, L"\u03C3", true, std::wstring(L"\u03C2\u03A3", 2), 2, {std::wstring(L"\u03C2", 1)}},
        {1, L"\u00B5", true, std::wstring(L"\u039C\u03BC", 2), 2, {std::wstring(L"\u039C", 1)}},
        {1, L"[\u00C0-\u00DE]", true, std::wstring(L"\u00E0\u00E9", 2), 2, {std::wstring(L"\u00E0", 1)}},
        {1, L"\u017F", true, std::wstring(L"sS", 2), 0, {}},
        {1, L"s", true, std::wstring(L"\u017F", 1), 0, {}},
        {1, L"\\u212A", true, std::wstring(L"kK", 2), 0, {}},
        {1, L"[a-z]", true, std::wstring(L"\u212A\u017F", 2), 0, {}},
        {1, L"\u00DF", true, std::wstring(L"\u1E9ESS", 3), 0, {}},
        {1, L"i", true, std::wstring(L"\u0130\u0131I", 3), 1, {std::wstring(L"I", 1)}},
        {1, L"\\uAB70", true, std::wstring(L"\u13A0", 1), 1, {std::wstring(L"\u13A0", 1)}},
        {1, L"\\u10D0", true, std::wstring(L"\u1C90", 1), 1, {std::wstring(L"\u1C90", 1)}},
        {1, L"[^\u03C3]", true, std::wstring(L"\u03C2\u03A3x", 3), 1, {std::wstring(L"x", 1)}},
        {1, L"\\w", true, std::wstring(L"\u017F\u212A", 2), 0, {}},
        {1,
         L"(\u00E9)\\1",
         true,
         std::wstring(L"\u00E9\u00C9", 2),
         1,
         {std::wstring(L"\u00E9\u00C9", 2), std::wstring(L"\u00E9", 1)}},
        {1,
         L"[\\u00E0-\\u00FE]+",
         true,
         std::wstring(L"\u00C0\u00C9\u00DE\u00DF\u00F7\u00D7", 6),
         2,
         {std::wstring(L"\u00C0\u00C9\u00DE", 3)}},
        {2, L"(?:|a)?", false, std::wstring(L"a", 1), 2, {std::wstring(L"a", 1)}},
        {2, L"(a?){1,2}", false, std::wstring(L"ab", 2), 3, {std::wstring(L"a", 1), std::wstring(L"a", 1)}},
        {2, L"^(\\w*|-)?", false, std::wstring(L"-", 1), 1, {std::wstring(L"-", 1), std::wstring(L"-", 1)}},
        {2,
         L"(:?"
         L"?)?",
         false,
         std::wstring(L":", 1),
         2,
         {std::wstring(L":", 1), std::wstring(L":", 1)}},
        {2, L"(a|){2,3}b", false, std::wstring(L"ab", 2), 1, {std::wstring(L"ab", 2), std::wstring(L"", 0)}},
        {2, L"(?:a?){2}x", false, std::wstring(L"x", 1), 1, {std::wstring(L"x", 1)}},
        {3, L"(?:(a)|b)+", false, std::wstring(L"ab", 2), 1, {std::wstring(L"ab", 2), kUnset}},
        {3,
         L"(?:(\\d+)=|(\\w+);)+",
         false,
         std::wstring(L"1=a;", 4),
         1,
         {std::wstring(L"1=a;", 4), kUnset, std::wstring(L"a", 1)}},
        {3,
         L"(?:(a)|(b)){2}",
         false,
         std::wstring(L"ab", 2),
         1,
         {std::wstring(L"ab", 2), kUnset, std::wstring(L"b", 1)}},
        {3, L"((a)|b)*?c", false, std::wstring(L"abc", 3), 1, {std::wstring(L"abc", 3), std::wstring(L"b", 1), kUnset}},
        {4, L"\\01", false, std::wstring(L"\x1", 1), 1, {std::wstring(L"\x1", 1)}},
        {4, L"[\\01]", false, std::wstring(L"1", 1), 0, {}},
        {4, L"\\07", false, std::wstring(L"\x7", 1), 1, {std::wstring(L"\x7", 1)}},
        {4,
         L"\\01",
         false,
         std::wstring(L"\x0"
                      L"1",
                      2),
         0,
         {}},
        {4, L"\\0", false, std::wstring(L"\x0", 1), 1, {std::wstring(L"\x0", 1)}},
        {4,
         L"\\08",
         false,
         std::wstring(L"\x0"
                      L"8",
                      2),
         1,
         {std::wstring(L"\x0"
                       L"8",
                       2)}},
        {4, L"\\101", false, std::wstring(L"A", 1), 1, {std::wstring(L"A", 1)}},
        {4, L"\\400", false, std::wstring(L" 0", 2), 1, {std::wstring(L" 0", 2)}},
        {4, L"\\8", false, std::wstring(L"8", 1), 1, {std::wstring(L"8", 1)}},
        {4, L"(a)\\2", false, std::wstring(L"a\x2", 2), 1, {std::wstring(L"a\x2", 2), std::wstring(L"a", 1)}},
        {4, L"[\\1-\\3]", false, std::wstring(L"\x2", 1), 1, {std::wstring(L"\x2", 1)}},
        {4, L"\\1(a)", false, std::wstring(L"a", 1), 1, {std::wstring(L"a", 1), std::wstring(L"a", 1)}},
        {5, L"(?<=a)b", false, std::wstring(L"ab", 2), 1, {std::wstring(L"b", 1)}},
        {5, L"(?<n>a)", false, std::wstring(L"a", 1), 1, {std::wstring(L"a", 1), std::wstring(L"a", 1)}},
        {5, L"(a)?\\1x", false, std::wstring(L"x", 1), 1, {std::wstring(L"x", 1), kUnset}},
        {5, L"(?:(a)|b)\\1c", false, std::wstring(L"bc", 2), 1, {std::wstring(L"bc", 2), kUnset}},
        {5, L"(\\1|Z)", false, std::wstring(L"Z", 1), 3, {std::wstring(L"", 0), std::wstring(L"", 0)}},
        {5, L"(?<!a)b", false, std::wstring(L"ab cb", 5), 1, {std::wstring(L"b", 1)}},
        {5, L"\\k<n>(?<n>x)", false, std::wstring(L"x", 1), 1, {std::wstring(L"x", 1), std::wstring(L"x", 1)}},
        {5, L"(?<=(\\d+))x", false, std::wstring(L"12x", 3), 1, {std::wstring(L"x", 1), std::wstring(L"12", 2)}},
        {5, L"(?<=\\1(a))b", false, std::wstring(L"aab", 3), 1, {std::wstring(L"b", 1), std::wstring(L"a", 1)}},
        {5,
         L"(?<year>\\d{4})-\\k<year>",
         false,
         std::wstring(L"2024-2024", 9),
         1,
         {std::wstring(L"2024-2024", 9), std::wstring(L"2024", 4)}},
        {5, L"(?=(a+))a*b\\1", false, std::wstring(L"baaabac", 7), 1, {std::wstring(L"aba", 3), std::wstring(L"a", 1)}},
        {5, L"(?!(a))\\1b", false, std::wstring(L"b", 1), 1, {std::wstring(L"b", 1), kUnset}},
        {5, L"(a)\\1", true, std::wstring(L"aA", 2), 1, {std::wstring(L"aA", 2), std::wstring(L"a", 1)}},
        {5, L"(?<=^|,)\\w+", false, std::wstring(L"ab,cd", 5), 2, {std::wstring(L"ab", 2)}},
        {5, L"\\k<a>", false, std::wstring(L"k<a>", 4), 1, {std::wstring(L"k<a>", 4)}},
        {5, L"(?<=([ab])+)c", false, std::wstring(L"abc", 3), 1, {std::wstring(L"c", 1), std::wstring(L"a", 1)}},
        {6, L"\\cM", false, std::wstring(L"\xD", 1), 1, {std::wstring(L"\xD", 1)}},
        {6, L"[\\cM]", false, std::wstring(L"\xD", 1), 1, {std::wstring(L"\xD", 1)}},
        {6, L"\\cA", false, std::wstring(L"\x1", 1), 1, {std::wstring(L"\x1", 1)}},
        {6, L"\\c1", false, std::wstring(L"\\c1", 3), 1, {std::wstring(L"\\c1", 3)}},
        {6, L"[\\c1]", false, std::wstring(L"\x11", 1), 1, {std::wstring(L"\x11", 1)}},
        {6, L"[\\c_]", false, std::wstring(L"\x1F", 1), 1, {std::wstring(L"\x1F", 1)}},
        {6, L"\\c", false, std::wstring(L"\\c", 2), 1, {std::wstring(L"\\c", 2)}},
        {6, L"[\\c*]", false, std::wstring(L"*\\c", 3), 3, {std::wstring(L"*", 1)}},
        {7, L"(a|)*", false, std::wstring(L"aa", 2), 2, {std::wstring(L"aa", 2), std::wstring(L"a", 1)}},
        {7, L"(a*|b)*", false, std::wstring(L"ab", 2), 2, {std::wstring(L"ab", 2), std::wstring(L"b", 1)}},
        {7, L"(a|b|)+c", false, std::wstring(L"abc", 3), 1, {std::wstring(L"abc", 3), std::wstring(L"b", 1)}},
        {7, L"(?:a*)*b", false, std::wstring(L"aab", 3), 1, {std::wstring(L"aab", 3)}},
        {8, L"[a-c-]", false, Repeat(L"abc-", 500) + std::wstring(L"x", 1), 2000, {std::wstring(L"a", 1)}},
        {8, L"\\cM", false, Repeat(L"x", 1024) + std::wstring(L"\xD", 1), 1, {std::wstring(L"\xD", 1)}},
        {8, L"(?=a)", false, Repeat(L"b", 1024) + std::wstring(L"a", 1), 1, {std::wstring(L"", 0)}},
        {8,
         L"(a)\\1",
         false,
         Repeat(L"b", 1023) + std::wstring(L"aa", 2),
         1,
         {std::wstring(L"aa", 2), std::wstring(L"a", 1)}},
        {8, L"(x|)*", false, Repeat(L"x", 1025), 2, {Repeat(L"x", 1025), std::wstring(L"x", 1)}},
        {8, L"a{0,1001}", false, Repeat(L"a", 1025), 3, {Repeat(L"a", 1001)}},
        {8, L"(?:a{100}){201}", false, Repeat(L"a", 20100), 1, {Repeat(L"a", 20100)}},
        {8, L"(a|)+?%", false, Repeat(L"a", 15), 0, {}},
        {8, L"(x)\\1\\x03", false, Repeat(L"x", 100000), 0, {}},
    };
    for (const Case& c : cases) {
        const int options = c.ignoreCase ? RegEx::kIgnoreCase : 0;
        const std::string which =
            std::to_string(c.kind) + ": /" + OString(c.pattern).ToUTF8() + "/" + (c.ignoreCase ? "i" : "");
        try {
            EXPECT_EQ(RegEx::Count(c.text, c.pattern, options), c.count) << which;
            OStringArray groups{"stale"};
            EXPECT_EQ(RegEx::Match(c.text, c.pattern, groups, options), !c.groups.empty()) << which;
            OStringArray expected;
            for (const std::wstring& group : c.groups)
                expected.Add(group);
            EXPECT_EQ(groups, expected) << which;
        } catch (const std::exception& refusal) {
            ADD_FAILURE() << which << ": " << refusal.what();
        }
    }
}

// Groups may nest 256 deep, and no deeper: reading and compiling go a level deeper on the stack for each.
TEST(RegEx, APatternNestedTooDeeplyIsRefused) {
    const auto nested = [](int depth) {
        return OString().PadRight(depth, L'(') + "a" + OString().PadRight(depth, L')');
    };
    OStringArray groups;
    ASSERT_TRUE(RegEx::Match("ba", nested(256), groups));
    EXPECT_EQ(groups.GetSize(), 257);
    EXPECT_EQ(groups[256], "a");
    EXPECT_THROW(RegEx::Match("ba", nested(257)), OException);
    EXPECT_THROW(RegEx::Match("ba", OString().PadRight(100'000, L'(')), OException);
}

// A pattern that can be in more states than the search keeps for it: each window of sixteen letters is one. The
// search goes on without them, from the match it was at, and finds each match whole, with its groups.
TEST(RegEx, ASearchWithMoreStatesThanItKeepsFindsEveryMatch) {
    uint32_t seed = 12345;
    const auto letter = [&] {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) & 1 ? L'a' : L'b';
    };
    std::vector<std::wstring> pieces;
    std::wstring text;
    for (int piece = 0; piece < 4; ++piece) {
        std::wstring letters;
        for (int i = 0; i < 16'000; ++i)
            letters += letter();
        letters[letters.size() - 16] = L'a';
        pieces.push_back(letters);
        text += (piece > 0 ? L"-" : L"") + letters + L"c";
    }
    const wchar_t* const pattern = L"([ab]*)a[ab]{15}c";
    EXPECT_EQ(RegEx::Count(text, pattern), 4);
    OStringArray parts, expected{""};
    EXPECT_EQ(RegEx::Split(text, pattern, parts), 5);
    for (int piece = 1; piece < 4; ++piece)
        expected.Add("-");
    expected.Add("");
    EXPECT_EQ(parts, expected);
    OStringArray groups;
    ASSERT_TRUE(RegEx::Match(text, pattern, groups));
    ASSERT_EQ(groups.GetSize(), 2);
    EXPECT_EQ(groups[0], (pieces[0] + L"c").c_str());
    EXPECT_EQ(groups[1], pieces[0].substr(0, pieces[0].size() - 16).c_str());
}
