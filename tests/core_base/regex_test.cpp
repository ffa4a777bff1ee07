#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/base/exception.h"
#include "core/base/regex.h"
#include "support/process_usage.h"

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

// What RegEx answers for each case: its Count, whether it matches, and the first match's groups.
void ExpectAnswers(std::span<const Case> cases) {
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
    ExpectAnswers(cases);
}

// A group's name as JavaScript takes it without flags, each answer its engine's: letters of every script, marks and
// joiners after the first, escapes read to the characters they stand for, on both sides of a backreference, and a
// character past the first 65,536 as a pair of surrogates. A name that JavaScript refuses, or one given twice, makes
// no pattern, which matches nothing.
TEST(RegEx, GroupNamesAreThoseJavaScriptTakes) {
    const Case cases[] = {
        {5, L"(?<\u00E9>a)", false, L"ba", 1, {L"a", L"a"}},
        {5, L"(?<\u03C0>x)\\k<\u03C0>", false, L"xx", 1, {L"xx", L"x"}},
        {5, L"(?<\u017F>a)", false, L"a", 1, {L"a", L"a"}},
        {5, L"(?<$\u00F6>a)", false, L"a", 1, {L"a", L"a"}},
        {5, L"(?<\\u0061>x)\\k<a>", false, L"xx", 1, {L"xx", L"x"}},
        {5, L"(?<a>x)\\k<\\u{000061}>", false, L"xx", 1, {L"xx", L"x"}},
        {5, L"(?<\\u{1D49C}>x)\\k<\xD835\xDC9C>", false, L"xx", 1, {L"xx", L"x"}},
        {5, L"(?<\\ud835\\udc9c>x)", false, L"x", 1, {L"x", L"x"}},
        {5, L"(?<a\u200C\u0301\\u0030>x)", false, L"x", 1, {L"x", L"x"}},
        {5, L"(?<\uFF41>x)", false, L"x", 1, {L"x", L"x"}},
        {5, L"(?<\\u0030>x)", false, L"x", 0, {}},
        {5, L"(?<a>x)(?<\\u0061>y)", false, L"xy", 0, {}},
        {5, L"(?<\\x61>x)", false, L"x", 0, {}},
        {5, L"(?<\u00B7>x)", false, L"x", 0, {}},
        {5, L"(?<\\u{D835}\\udc9c>x)", false, L"x", 0, {}},
        {5, L"(?<\\u{D835}\\u{DC9C}>x)", false, L"x", 0, {}},
        {5, L"(?<\xD835\\u{DC9C}>x)", false, L"x", 0, {}},
        {5, L"(?<\\u{D835}\xDC9C>x)", false, L"x", 0, {}},
        {5, L"(?<\\uD835\xDC9C>x)", false, L"x", 0, {}},
        {5, L"(?<\xD835>x)", false, L"x", 0, {}},
        {5, L"(?<\u017F>a)\\k<s>", false, L"a", 0, {}},
        {5, L"(?<\u00E9>x)\\k<\\u00C9>", true, L"xx", 0, {}},
        {5, L"(?<\\u{110000}>x)", false, L"x", 0, {}},
        {5, L"(?<a\\u{}>x)", false, L"x", 0, {}},
        {5, L"(?<>x)", false, L"x", 0, {}},
    };
    ExpectAnswers(cases);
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

// Assertions where the automata search: each answer is JavaScript's. The kind of character on either side of a
// place decides \b and \B, the text's edges ^ and $, and a match's beginning and groups see the text beyond it.
TEST(RegEx, AssertionsAnswerAsJavaScriptDoes) {
    const Case cases[] = {
        {9, L"\\bERR\\b", false, L"ERR ERRORS TERR ERR_ ERR,ERR", 3, {L"ERR"}},
        {9, L"^a|b", false, L"aab", 2, {L"a"}},
        {9, L"(a$)|(a)", false, L"aa", 2, {L"a", kUnset, L"a"}},
        {9, L"(a\\B)|(a)", false, L"ab a", 2, {L"a", L"a", kUnset}},
        {9, L"(?:^|,)(\\w*)", false, L"a,b,,c", 4, {L"a", L"a"}},
        {9, L"\\b", false, L"ab cd", 4, {L""}},
        {9, L"\\B", false, L"ab cd", 2, {L""}},
        {9, L"^|a", false, L"aa", 3, {L""}},
        {9, L"$", false, L"abc", 1, {L""}},
        {9, L"\\w+$", false, L"ab cd", 1, {L"cd"}},
        {9, L"(?:\\b|x)*y", false, L"xxy y", 2, {L"xxy"}},
        {9, L"(?:\\B|a)+b", false, L"aab", 1, {L"aab"}},
        {9, L"(\\w+)\\b.*\\b(\\w)", false, L"ab, cd!", 1, {L"ab, c", L"ab", L"c"}},
        {9, L"\\b\u00E9", true, L"\u00C9\u00E9 x\u00E9", 1, {L"\u00E9"}},
        {9, L"\\B\\w+\\B", false, L"abcd e fg", 1, {L"bc"}},
        {9, L"(?:a|\\b)*?b$", false, L"aab ab", 1, {L"ab"}},
        {9, L"x*$|y", false, L"xxyxx", 3, {L"y"}},
        {9, L"(^a|a)+", false, L"aaa", 1, {L"aaa", L"a"}},
        {9, L"^\\w+|\\b\\w", false, L"ab cd ef", 3, {L"ab"}},
        {9, L"\\b\\w+(?:,|$)|\\w", false, L"ab cd,ef gh", 6, {L"a"}},
        {9, L"(?:\\B.)+|.", false, L"abc de", 5, {L"a"}},
    };
    ExpectAnswers(cases);
}

// An empty text is split as JavaScript splits it: into no piece where the pattern matches it, else into one.
TEST(RegEx, AnEmptyTextSplitsAsJavaScriptSplitsIt) {
    const struct {
        const wchar_t* pattern;
        int pieces;
    } cases[] = {{L"a", 1}, {L"\\b", 1}, {L"(", 1}, {L"a*", 0}, {L"^$", 0}, {L"\\B", 0}, {L"(a)|", 0}};
    for (const auto& c : cases) {
        OStringArray parts{"stale"};
        EXPECT_EQ(RegEx::Split(OString(), c.pattern, parts), c.pieces) << OString(c.pattern).ToUTF8();
        EXPECT_EQ(parts, c.pieces == 0 ? OStringArray() : OStringArray{""}) << OString(c.pattern).ToUTF8();
    }
}

// The automata find where each match ends and then where it begins, and skip the states that an earlier search saw
// lead nowhere; a tail of assertions that always hold makes the program too long for them, and the side-by-side run
// answers alone. Over random patterns with assertions, alternatives and repeats, and texts in which the searches run
// on past their matches and begin where others ended, both answer alike.
TEST(RegEx, TheAutomataAnswerAsTheSideBySideRunDoes) {
    uint32_t seed = 52;
    const auto below = [&](uint32_t bound) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % bound;
    };
    const std::function<std::wstring(int)> pattern = [&](int depth) {
        static const wchar_t* const atoms[] = {L"a",   L"b", L"[ab]", L"[^a]",   L".", L"\\w",   L"\\W",     L"\\b",
                                               L"\\B", L"^", L"$",    L"\u00E9", L" ", L"\\x02", L"[^\\x03]"};
        static const wchar_t* const quantifiers[] = {L"", L"", L"*", L"+", L"?", L"*?", L"+?", L"{0,2}", L"{1,3}?"};
        std::wstring piece;
        for (uint32_t terms = 1 + below(3); terms > 0; --terms) {
            std::wstring term;
            const bool assertion = [&] {
                if (depth > 0 && below(3) == 0) {
                    term = (below(2) ? L"(" : L"(?:") + pattern(depth - 1) + L")";
                    return false;
                }
                term = atoms[below(std::size(atoms))];
                return term == L"\\b" || term == L"\\B" || term == L"^" || term == L"$";
            }();
            if (!assertion)
                term += quantifiers[below(std::size(quantifiers))];
            piece += term;
        }
        return below(4) == 0 ? piece + L"|" + pattern(depth > 0 ? depth - 1 : 0) : piece;
    };
    const std::wstring alone = L"(?:\\b|\\B){1025}";
    const wchar_t letters[] = L"aab -\u00E9\x02\x03";
    for (int round = 0; round < 300; ++round) {
        const std::wstring p = pattern(2), q = L"(?:" + p + L")" + alone;
        std::wstring text;
        for (uint32_t length = below(40); text.size() < length;)
            text += letters[below(std::size(letters) - 1)];
        const int options = below(4) == 0 ? RegEx::kIgnoreCase : 0;
        const std::string which =
            "/" + OString(p.c_str()).ToUTF8() + "/ over \"" + OString(text.c_str()).ToUTF8() + "\"";
        EXPECT_EQ(RegEx::Count(text, p, options), RegEx::Count(text, q, options)) << which;
        OStringArray groups, expected;
        EXPECT_EQ(RegEx::Match(text, p, groups, options), RegEx::Match(text, q, expected, options)) << which;
        EXPECT_EQ(groups, expected) << which;
        EXPECT_EQ(RegEx::Split(text, p, groups, options), RegEx::Split(text, q, expected, options)) << which;
        EXPECT_EQ(groups, expected) << which;
    }
}

// A pattern whose states each hold the ways of a window of 1,500 letters: the automata would fill memory with them
// long before they came to as many states as they keep. They give up at their bound in bytes, which the process's
// memory shows, and the search goes on without them and finds each match whole.
TEST(RegEx, ASearchWhoseStatesWouldHoldTooMuchFindsEveryMatch) {
    uint32_t seed = 52;
    std::wstring text, first;
    for (int piece = 0; piece < 2; ++piece) {
        std::wstring letters;
        for (int i = 0; i < 5'000; ++i) {
            seed = seed * 1103515245 + 12345;
            letters += (seed >> 16) & 1 ? L'a' : L'b';
        }
        letters[letters.size() - 1'500] = L'a';
        if (piece == 0)
            first = letters;
        text += (piece > 0 ? L"-" : L"") + letters + L"c";
    }
    const OString subject(text.c_str()), pattern(L"([ab]*)a[ab]{1499}c");
    int count = 0;
    const int64_t before = UsageOf(GetCurrentProcess()).bytes;
    const int64_t most = MostHeldWhile(GetCurrentProcess(), [&] { count = RegEx::Count(subject, pattern); });
    EXPECT_EQ(count, 2);
    // Each of the two automata holds 16 MiB at most; without the bound, the first would hold some 50 MB here.
    EXPECT_LT(most - before, 34 * kMiB);
    OStringArray parts;
    EXPECT_EQ(RegEx::Split(text, pattern, parts), 3);
    EXPECT_EQ(parts, (OStringArray{"", "-", ""}));
    OStringArray groups;
    ASSERT_TRUE(RegEx::Match(text, pattern, groups));
    ASSERT_EQ(groups.GetSize(), 2);
    EXPECT_EQ(groups[0], (first + L"c").c_str());
    EXPECT_EQ(groups[1], first.substr(0, first.size() - 1'500).c_str());
}

// A word's edge and choices that each run on to the text's end from its one match: the searches after it find that
// the ways past it lead nowhere. The automata note that as one run of places in one state; the side-by-side run would
// note each of its instructions at each place, in pages of bits that hold four times the text's bytes. So counting
// holds less than the text itself besides, as it can only when the automata take a pattern with assertions.
TEST(RegEx, TheAutomataSearchAPatternWithAssertionsAndChoices) {
    const OString text(std::wstring(1 << 20, L'a').c_str());
    std::wstring pattern = L"\\b(?:a+b";
    for (wchar_t last = L'c'; last < L'r'; ++last)
        pattern += std::wstring(L"|a+") + last;
    pattern += L")|\\ba";
    const OString subject(pattern.c_str());
    int count = 0;
    const int64_t before = UsageOf(GetCurrentProcess()).bytes;
    const int64_t most = MostHeldWhile(GetCurrentProcess(), [&] { count = RegEx::Count(text, subject); });
    EXPECT_EQ(count, 1);
    EXPECT_LT(most - before, 2 * kMiB);
    OStringArray groups;
    ASSERT_TRUE(RegEx::Match(text, subject, groups));
    EXPECT_EQ(groups, OStringArray{"a"});
}
