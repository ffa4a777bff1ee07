#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/base/exception.h"
#include "core/base/regex.h"
#include "sturdy/campaign.h"
#include "sturdy/regex_reference.h"

namespace {

// The characters of the texts: Latin letters of both cases, digits, word and non-word punctuation, white space and
// line ends, and letters of other scripts whose cases ECMAScript folds its own way: the final sigma, the micro sign,
// the long s and the Kelvin sign, dotted and dotless i, the sharp s, a title-case digraph, Cyrillic, Armenian,
// Georgian, Cherokee and full-width letters, and the halves of a surrogate pair.
constexpr std::wstring_view kCommon = L"aAbB1_- \nx";
constexpr std::wstring_view kLetters =
    L"\u00E9\u00C9\u00E0\u00DE\u03C3\u03C2\u03A3\u00B5\u039C\u03BC\u017Fs\u212AkK\u00DF\u1E9E\u0130\u0131i\u0434"
    L"\u0414\u0561\u0531\u01C5\u01C4\u01C6\u03A9\u2126\u0386\u03AC\u10D0\u1C90\uAB70\u13A0\uFF41\uFF21\u2028\r\t"
    L"\u00A0\uFEFF\u0660\u00B2\u0001\u0007\u000D\\"
    L"\xD801\xDC00";

// Random patterns over the whole grammar: characters and escapes of every kind, octal ones and control letters too,
// classes with ranges and escapes, assertions, groups that capture, by name too, and groups that don't, lookaheads
// and lookbehinds, backreferences by number and by name, alternatives (empty ones too), and every quantifier, greedy
// and lazy. Some are no patterns at all, which both sides must see.
class PatternMaker {
public:
    explicit PatternMaker(Random& random) : random(random) {}

    std::wstring Pattern() { return Alternatives(0); }

    // Mostly short texts, and now and then one of some thousands of characters, repeating a piece with changes.
    std::wstring Text() {
        const size_t kind = Below(10);
        const size_t length = kind < 7 ? Below(13) : kind < 9 ? 13 + Below(90) : 100 + Below(3000);
        std::wstring piece;
        for (size_t size = 1 + Below(12); piece.size() < size;)
            piece += Character();
        std::wstring text;
        while (text.size() < length)
            text += OneIn(4) ? std::wstring(1, Character()) : piece;
        return text.substr(0, length);
    }

private:
    size_t Below(size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random); }
    bool OneIn(size_t n) { return Below(n) == 0; }
    template <class T, size_t N>
    const T& Pick(const T (&choices)[N]) {
        return choices[Below(N)];
    }

    wchar_t Character() { return OneIn(3) ? kLetters[Below(kLetters.size())] : kCommon[Below(kCommon.size())]; }

    std::wstring Literal() {
        const wchar_t c = Character();
        if (std::wstring_view(L"\\^$.|?*+()[]{}").find(c) != std::wstring_view::npos)
            return std::wstring(L"\\") + c;
        return c == L'\n' ? L"\\n" : std::wstring(1, c);
    }

    std::wstring Alternatives(int depth) {
        std::wstring alternatives = Sequence(depth);
        while (OneIn(depth == 0 ? 3 : 4))
            alternatives += L"|" + Sequence(depth);
        return alternatives;
    }

    std::wstring Sequence(int depth) {
        std::wstring sequence;
        for (size_t terms = Below(5); terms > 0; --terms)
            sequence += Term(depth);
        return sequence;
    }

    std::wstring Term(int depth) {
        static const wchar_t* const assertions[] = {L"\\b", L"\\B", L"^", L"$"};
        if (OneIn(8))
            return Pick(assertions);
        std::wstring atom = Atom(depth);
        if (!OneIn(3))
            return atom;
        static const wchar_t* const quantifiers[] = {L"*",     L"+",     L"?",     L"{0}",  L"{1}",  L"{2}",
                                                     L"{0,1}", L"{1,3}", L"{0,2}", L"{2,}", L"{0,}", L"{3,3}"};
        atom += Pick(quantifiers);
        if (OneIn(3))
            atom += L'?';
        return atom;
    }

    std::wstring Atom(int depth) {
        static const wchar_t* const escapes[] = {
            L".",       L"\\d",  L"\\D",  L"\\w",   L"\\W",  L"\\s",  L"\\S",   L"\\x41", L"\\u00e9",
            L"\\u03a3", L"\\n",  L"\\t",  L"\\0",   L"\\01", L"\\07", L"\\012", L"\\101", L"\\8",
            L"\\cM",    L"\\cj", L"\\c1", L"\\c",   L"\\k",  L"\\x4", L"\\u12", L"\\e",   L"\\-",
            L"{",       L"}",    L"]",    L"a{,2}", L"\\/",  L"\\1",  L"\\2",   L"\\3",   L"\\10"};
        static const wchar_t* const classes[] = {L"[ab]",
                                                 L"[^a]",
                                                 L"[a-c]",
                                                 L"[A-a]",
                                                 L"[\\d_]",
                                                 L"[^\\w ]",
                                                 L"[\\s-]",
                                                 L"[a-c-e]",
                                                 L"[\\W1]",
                                                 L"[\u00C0-\u00DE]",
                                                 L"[\u03B1-\u03C9]",
                                                 L"[\\01]",
                                                 L"[\\cM]",
                                                 L"[\\b]",
                                                 L"[^]",
                                                 L"[]",
                                                 L"[-a]",
                                                 L"[a-]",
                                                 L"[\\d-z]",
                                                 L"[\u00E9-\u00EB]",
                                                 L"[\u0531-\u0556]",
                                                 L"[\\c_]",
                                                 L"[\\c*]",
                                                 L"[[a]",
                                                 L"[\\]a]",
                                                 L"[^\\S\\n]",
                                                 L"[K-k]",
                                                 L"[\u017F]",
                                                 L"[\\u212A]",
                                                 L"[\\x00-\\x1F]",
                                                 L"[\\B]",
                                                 L"[\\8]",
                                                 L"[s-t]"};
        static const wchar_t* const opens[] = {L"(",   L"(?:",  L"(?<n0>", L"(?<n1>", L"(?=",
                                               L"(?!", L"(?<=", L"(?<!",   L"(",      L"(?:"};
        // Names of other scripts, spelt as characters and as escapes (so that two spellings of one name meet), a
        // character past the first 65,536, and one that no name may begin with.
        static const wchar_t* const names[] = {L"(?<\u00E9>",     L"(?<\\u00e9>",        L"(?<\u03C0$\u0301>",
                                               L"(?<\\u{1D49C}>", L"(?<\\ud835\\udc9c>", L"(?<\u00B7>"};
        static const wchar_t* const references[] = {L"\\1",
                                                    L"\\2",
                                                    L"\\k<n0>",
                                                    L"\\k<n1>",
                                                    L"\\3",
                                                    L"\\k<\\u{E9}>",
                                                    L"\\k<\u03C0$\\u0301>",
                                                    L"\\k<\xD835\xDC9C>"};
        switch (Below(depth < 3 ? 7 : 4)) {
        case 0:
            return Pick(escapes);
        case 1:
            return Pick(classes);
        case 2:
        case 3:
            return Literal();
        case 4:
            return Pick(references);
        default:
            return (Below(4) == 0 ? Pick(names) : Pick(opens)) + Alternatives(depth + 1) + L")";
        }
    }

    Random& random;
};

std::string Printable(const std::wstring& text) {
    std::string printable;
    char escaped[8];
    for (const wchar_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            printable += static_cast<char>(c);
        } else {
            snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            printable += escaped;
        }
    }
    return "\"" + printable + "\"";
}

struct Case {
    std::wstring pattern, text;
    int options;
};

std::vector<Case> CasesOf(Random& random) {
    PatternMaker maker(random);
    const std::wstring pattern = maker.Pattern();
    std::vector<Case> cases;
    for (int texts = 0; texts < 4; ++texts) {
        const std::wstring text = maker.Text();
        for (const int options : {0, RegEx::kIgnoreCase})
            cases.push_back({pattern, text, options});
    }
    return cases;
}

// The refusal of a search that backtracking would take more steps over than its budget.
constexpr std::string_view kPastTheBudget = "The text takes too long to search with this pattern";

using DifferentialShard = Sharded<testing::Test>;

}  // namespace

// The core's matcher finds what JavaScript's engine finds, for patterns and texts made up at random: as many matches,
// the same first match with every group, and the same pieces between the matches; and a pattern that JavaScript
// refuses matches nothing. A refusal of ours is a failure, named with its pattern and text, but for a few past the
// backtracking budget. Node.js answers all the cases of a thousand rounds in one run, before they are compared; a
// case that it takes too long over is left out.
TEST_P(DifferentialShard, RegExAgainstJavaScript) {
    ReferenceMatcher reference;
    size_t next = 0, cases = 0, timedOut = 0, refused = 0;
    const auto gather = [&](Random& random) {
        for (const Case& c : CasesOf(random))
            reference.Add(c.pattern, c.text, c.options != 0);
    };
    const auto answer = [&] {
        ASSERT_NO_FATAL_FAILURE(reference.Run());
        cases += reference.Size();
        next = 0;
    };
    RunBatchedCampaign("regular expressions", Rounds(4000, 400000), 1000, gather, answer, [&](Random& random) {
        for (const Case& c : CasesOf(random)) {
            ASSERT_LT(next, reference.Size());
            const ReferenceMatcher::Answer& expected = reference[next++];
            if (expected.kind == ReferenceMatcher::Answer::kTimedOut) {
                ++timedOut;
                continue;
            }
            const std::string which =
                "/" + OString(c.pattern).ToUTF8() + "/" + (c.options ? "i" : "") + " on " + Printable(c.text);
            OStringArray groups{"stale"}, parts;
            int count = 0;
            bool matched = false;
            try {
                count = RegEx::Count(c.text, c.pattern, c.options);
                matched = RegEx::Match(c.text, c.pattern, groups, c.options);
                RegEx::Split(c.text, c.pattern, parts, c.options);
            } catch (const std::exception& refusal) {
                // Backtracking may need more steps than its budget, where JavaScript's backtracking has them.
                if (std::string_view(refusal.what()) == kPastTheBudget) {
                    ++refused;
                    continue;
                }
                FAIL() << which << ": " << refusal.what();
            }
            if (expected.kind == ReferenceMatcher::Answer::kInvalid) {
                ASSERT_EQ(count, 0) << which << " is no pattern";
                ASSERT_FALSE(matched) << which << " is no pattern";
                continue;
            }
            ASSERT_EQ(count, expected.count) << which;
            ASSERT_EQ(matched, expected.count > 0) << which;
            ASSERT_EQ(groups, expected.groups) << which;
            ASSERT_EQ(parts, expected.parts) << which;
        }
    });
    // A few cases may take JavaScript's backtracking too long, or ours more than its budget; most must be compared.
    EXPECT_LT(timedOut * 50, cases + 50) << timedOut << " of " << cases << " cases left out";
    EXPECT_LT(refused * 1000, cases + 1000) << refused << " of " << cases << " cases refused";
    std::printf("%zu cases compared, %zu left out as JavaScript took too long, %zu refused past the budget\n",
                cases - timedOut - refused, timedOut, refused);
}

INSTANTIATE_TEST_SUITE_P(Split, DifferentialShard, testing::Range(0, kCampaignShards));

// Every UTF-16 unit ignoring case, against itself and the upper and lower case that Windows gives it: a pattern of
// the unit alone, in a class, and in a negated class. The short run takes every sixteenth unit.
TEST(RegExDifferential, IgnoringCaseAgainstJavaScriptForEveryUnit) {
    ReferenceMatcher reference;
    std::vector<std::pair<std::wstring, std::wstring>> cases;
    char escape[8];
    for (int unit = 0; unit < 0x10000; unit += Soaking() ? 1 : 16) {
        wchar_t upper[2] = {static_cast<wchar_t>(unit)}, lower[2] = {static_cast<wchar_t>(unit)};
        CharUpperBuffW(upper, 1);
        CharLowerBuffW(lower, 1);
        const std::wstring text = {static_cast<wchar_t>(unit), upper[0], lower[0], L'A', L'a'};
        snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
        const std::wstring pattern(escape, escape + 6);
        for (const std::wstring& each : {pattern, L"[" + pattern + L"]", L"[^" + pattern + L"]"}) {
            cases.emplace_back(each, text);
            reference.Add(each, text, true);
        }
    }
    ASSERT_NO_FATAL_FAILURE(reference.Run());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [pattern, text] = cases[i];
        ASSERT_EQ(reference[i].kind, ReferenceMatcher::Answer::kAnswered);
        OStringArray parts;
        RegEx::Split(text, pattern, parts, RegEx::kIgnoreCase);
        ASSERT_EQ(RegEx::Count(text, pattern, RegEx::kIgnoreCase), reference[i].count)
            << OString(pattern).ToUTF8() << " on " << Printable(text);
        ASSERT_EQ(parts, reference[i].parts) << OString(pattern).ToUTF8() << " on " << Printable(text);
    }
}
