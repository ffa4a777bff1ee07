#include <gtest/gtest.h>

#include <string>

#include "core/base/exception.h"
#include "core/base/regex.h"
#include "sturdy/campaign.h"
#include "support/standard_matches.h"

namespace {

// The characters of the texts: letters of both cases, a digit, word and non-word punctuation, a space and a line end.
// The standard matcher asks the locale what \d, \s and \w are, so the texts keep to characters that every locale
// classes as the core's matcher does (ClassEscapesAreTheSameInEveryLocale shows the others). They are short, too: the
// standard matcher recurses for each character that it takes.
constexpr std::wstring_view kAlphabet = L"aAb1_- \n";

// Random patterns in the grammar that the core's matcher runs itself: characters, any character, class escapes,
// bracket classes, assertions, groups that capture and groups that don't, alternatives (empty ones too), and greedy,
// lazy and bounded repeats. What it leaves to the standard matcher (lookaheads, backreferences, loops without bound
// whose body can match nothing) would be compared with itself, and is left out.
class PatternMaker {
public:
    explicit PatternMaker(Random& random) : random(random) {}

    std::wstring Pattern() { return Alternatives(0); }

    std::wstring Text() {
        std::wstring text;
        for (size_t length = Below(13); text.size() < length;)
            text += kAlphabet[Below(kAlphabet.size())];
        return text;
    }

private:
    size_t Below(size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random); }
    bool OneIn(size_t n) { return Below(n) == 0; }

    // A piece of a pattern, and whether it can match without taking a character.
    struct Piece {
        std::wstring text;
        bool empty = true;
    };

    std::wstring Alternatives(int depth) { return AlternativesPiece(depth).text; }

    Piece AlternativesPiece(int depth) {
        Piece alternatives = Sequence(depth);
        while (OneIn(depth == 0 ? 3 : 4)) {
            const Piece sequence = Sequence(depth);
            alternatives.text += L"|" + sequence.text;
            alternatives.empty = alternatives.empty || sequence.empty;
        }
        return alternatives;
    }

    Piece Sequence(int depth) {
        Piece sequence;
        for (size_t atoms = Below(5); atoms > 0; --atoms) {
            const Piece quantified = Quantified(depth);
            sequence.text += quantified.text;
            sequence.empty = sequence.empty && quantified.empty;
        }
        return sequence;
    }

    // A loop without bound whose body can match nothing is left to the standard matcher, so its body takes a
    // character.
    Piece Quantified(int depth) {
        static const wchar_t* const assertions[] = {L"\\b", L"\\B", L"^", L"$"};
        if (OneIn(7))
            return {assertions[Below(std::size(assertions))]};
        Piece atom = Atom(depth);
        if (!OneIn(3))
            return atom;
        static const std::pair<const wchar_t*, bool> quantifiers[] = {
            {L"{0}", true},   {L"{1}", false},   {L"{2}", false}, {L"?", true},  {L"{0,1}", true}, {L"{1,3}", false},
            {L"{0,2}", true}, {L"{2,2}", false}, {L"*", true},    {L"+", false}, {L"{0,}", true},  {L"{2,}", false}};
        // The last four have no bound.
        const size_t choices = std::size(quantifiers) - (atom.empty ? 4 : 0);
        const auto& [quantifier, empty] = quantifiers[Below(choices)];
        atom.text += quantifier;
        atom.empty = atom.empty || empty;
        if (OneIn(3))
            atom.text += L'?';
        return atom;
    }

    Piece Atom(int depth) {
        static const wchar_t* const classes[] = {L".",       L"\\d",    L"\\D",    L"\\w",    L"\\W",   L"\\s",
                                                 L"\\S",     L"[ab]",   L"[^a]",   L"[a-b]",  L"[A-a]", L"[\\d_]",
                                                 L"[^\\w ]", L"[\\s-]", L"[^\\S]", L"[\\W1]", L"\\x41", L"\\n"};
        switch (Below(depth < 3 ? 5 : 3)) {
        case 0:
            return {classes[Below(std::size(classes))], false};
        case 1:
        case 2: {
            const wchar_t c = kAlphabet[Below(kAlphabet.size())];
            return {c == L'\n' ? L"\\n" : std::wstring(1, c), false};
        }
        case 3: {
            const Piece inside = AlternativesPiece(depth + 1);
            return {L"(" + inside.text + L")", inside.empty};
        }
        default: {
            const Piece inside = AlternativesPiece(depth + 1);
            return {L"(?:" + inside.text + L")", inside.empty};
        }
        }
    }

    Random& random;
};

std::string Printable(const std::wstring& text) {
    std::string printable;
    for (const wchar_t c : text)
        printable += c == L'\n' ? std::string("\\n") : std::string(1, static_cast<char>(c));
    return "\"" + printable + "\"";
}

using DifferentialShard = Sharded<testing::Test>;

}  // namespace

// The core's matcher finds what the standard one finds, for patterns and texts made up at random: as many matches,
// the same first match with every group, and the same pieces between the matches. A refusal is a failure too, named
// with its pattern and text.
TEST_P(DifferentialShard, RegExAgainstTheStandardMatcher) {
    RunCampaign("regular expressions", Rounds(400, 400000), [](Random& random) {
        PatternMaker maker(random);
        const std::wstring pattern = maker.Pattern();
        for (int texts = 0; texts < 4; ++texts) {
            const std::wstring text = maker.Text();
            for (const int options : {0, RegEx::kIgnoreCase}) {
                const auto [expected, expectedParts] = FindStandardMatches(text, pattern, options);
                const std::string which =
                    "/" + OString(pattern).ToUTF8() + "/" + (options ? "i" : "") + " on " + Printable(text);
                OStringArray groups{"stale"}, parts;
                int count = 0;
                bool matched = false;
                try {
                    count = RegEx::Count(text, pattern, options);
                    matched = RegEx::Match(text, pattern, groups, options);
                    RegEx::Split(text, pattern, parts, options);
                } catch (const std::exception& refusal) {
                    FAIL() << which << ": " << refusal.what();
                }
                ASSERT_EQ(count, static_cast<int>(expected.size())) << which;
                ASSERT_EQ(matched, !expected.empty()) << which;
                ASSERT_EQ(groups, expected.empty() ? OStringArray() : expected.front()) << which;
                ASSERT_EQ(parts, expectedParts) << which;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Split, DifferentialShard, testing::Range(0, kCampaignShards));
