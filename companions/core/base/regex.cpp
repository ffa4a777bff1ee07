#include "core/base/regex.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <variant>

#include "core/base/exception.h"

// A pattern is read by ECMAScript's grammar for patterns without the u flag, with the web's additions, and compiled
// to one program of instructions. A pattern without backreferences or lookarounds runs over the subject once, with
// every way through the pattern kept side by side in the order that a backtracking matcher would try them, so that a
// search costs the subject's length times the program's and finds what the backtracking matcher would, groups
// included. Counting and splitting search on from the end of each match and skip the states that an earlier search
// saw lead nowhere, so finding every match costs no more than that either. Every state gone into counts against a
// budget in proportion to the subject's and the program's lengths. A program without choices has one way through it
// from each place, and is run straight through from each. Every search skips to the places where a match can begin,
// when every match begins with a character of a set that isn't nearly all of them: a word, or one of up to four
// characters, is looked for eight characters at a time.
//
// A program with choices, of a pattern without backreferences or lookarounds, is searched first by a deterministic
// automaton, whose states are the side-by-side run's ways without their groups, built as a search comes to them,
// with the assertions that wait for the next character and the kind of the one before: it finds where a match ends
// with one lookup of a table for each character, and an automaton over the program compiled to run backward finds
// where it begins. The groups are then worked out by the side-by-side run over the match alone. An automaton that
// would keep more states, hold more bytes in them, or work longer, than its bounds gives up, and the side-by-side run
// searches on.
//
// A pattern with a backreference or a lookaround, which no such run can match, is run by a backtracking matcher over
// the same program, given a budget of steps in proportion to the subject's and the program's lengths: a search that
// would need more, as backtracking can, is refused with an exception.

namespace {

// One match, as the start and end of the whole match and then of each group; -1 for a group that took no part.
using Captures = std::vector<int>;

constexpr size_t kLargestProgram = size_t{1} << 16;
constexpr int kDeepestNesting = 256;
// The largest program that the automata search with.
constexpr size_t kLargestAutomatic = 4096;
constexpr int kInfinite = INT_MAX;
// What all the searches of one call may cost together, in steps per character and instruction.
constexpr size_t kStepsPerCharacterAndInstruction = 64;
// What all the backtracking searches of one call may cost together, the same way, and at least.
constexpr size_t kBacktrackingStepsPerCharacterAndInstruction = 64;
constexpr size_t kFewestBacktrackingSteps = size_t{1} << 21;
// The loops nested in each other whose turns may match nothing, that the side-by-side run follows at most, and the
// captures that it may keep for all its ways together.
constexpr int kMostCheckedDepth = 4;
constexpr size_t kMostCaptures = size_t{1} << 20;

// A text that isn't a pattern: it matches nothing.
struct Invalid {};

// The runs of characters whose upper case differs from themselves by `delta`, every `stride` characters from `first`
// to `last`: scripts/regex_case_table.js makes the table, after checking it against JavaScript's engine.
struct CaseRun {
    wchar_t first, last;
    int delta, stride;
};

constexpr CaseRun kUpperCase[] = {
    {0x0061, 0x007A, -32, 1},    {0x00B5, 0x00B5, 743, 1},    {0x00E0, 0x00F6, -32, 1},    {0x00F8, 0x00FE, -32, 1},
    {0x00FF, 0x00FF, 121, 1},    {0x0101, 0x012F, -1, 2},     {0x0133, 0x0137, -1, 2},     {0x013A, 0x0148, -1, 2},
    {0x014B, 0x0177, -1, 2},     {0x017A, 0x017E, -1, 2},     {0x0180, 0x0180, 195, 1},    {0x0183, 0x0185, -1, 2},
    {0x0188, 0x0188, -1, 1},     {0x018C, 0x018C, -1, 1},     {0x0192, 0x0192, -1, 1},     {0x0195, 0x0195, 97, 1},
    {0x0199, 0x0199, -1, 1},     {0x019A, 0x019A, 163, 1},    {0x019B, 0x019B, 42561, 1},  {0x019E, 0x019E, 130, 1},
    {0x01A1, 0x01A5, -1, 2},     {0x01A8, 0x01A8, -1, 1},     {0x01AD, 0x01AD, -1, 1},     {0x01B0, 0x01B0, -1, 1},
    {0x01B4, 0x01B6, -1, 2},     {0x01B9, 0x01B9, -1, 1},     {0x01BD, 0x01BD, -1, 1},     {0x01BF, 0x01BF, 56, 1},
    {0x01C5, 0x01C5, -1, 1},     {0x01C6, 0x01C6, -2, 1},     {0x01C8, 0x01C8, -1, 1},     {0x01C9, 0x01C9, -2, 1},
    {0x01CB, 0x01CB, -1, 1},     {0x01CC, 0x01CC, -2, 1},     {0x01CE, 0x01DC, -1, 2},     {0x01DD, 0x01DD, -79, 1},
    {0x01DF, 0x01EF, -1, 2},     {0x01F2, 0x01F2, -1, 1},     {0x01F3, 0x01F3, -2, 1},     {0x01F5, 0x01F5, -1, 1},
    {0x01F9, 0x021F, -1, 2},     {0x0223, 0x0233, -1, 2},     {0x023C, 0x023C, -1, 1},     {0x023F, 0x0240, 10815, 1},
    {0x0242, 0x0242, -1, 1},     {0x0247, 0x024F, -1, 2},     {0x0250, 0x0250, 10783, 1},  {0x0251, 0x0251, 10780, 1},
    {0x0252, 0x0252, 10782, 1},  {0x0253, 0x0253, -210, 1},   {0x0254, 0x0254, -206, 1},   {0x0256, 0x0257, -205, 1},
    {0x0259, 0x0259, -202, 1},   {0x025B, 0x025B, -203, 1},   {0x025C, 0x025C, 42319, 1},  {0x0260, 0x0260, -205, 1},
    {0x0261, 0x0261, 42315, 1},  {0x0263, 0x0263, -207, 1},   {0x0264, 0x0264, 42343, 1},  {0x0265, 0x0265, 42280, 1},
    {0x0266, 0x0266, 42308, 1},  {0x0268, 0x0268, -209, 1},   {0x0269, 0x0269, -211, 1},   {0x026A, 0x026A, 42308, 1},
    {0x026B, 0x026B, 10743, 1},  {0x026C, 0x026C, 42305, 1},  {0x026F, 0x026F, -211, 1},   {0x0271, 0x0271, 10749, 1},
    {0x0272, 0x0272, -213, 1},   {0x0275, 0x0275, -214, 1},   {0x027D, 0x027D, 10727, 1},  {0x0280, 0x0280, -218, 1},
    {0x0282, 0x0282, 42307, 1},  {0x0283, 0x0283, -218, 1},   {0x0287, 0x0287, 42282, 1},  {0x0288, 0x0288, -218, 1},
    {0x0289, 0x0289, -69, 1},    {0x028A, 0x028B, -217, 1},   {0x028C, 0x028C, -71, 1},    {0x0292, 0x0292, -219, 1},
    {0x029D, 0x029D, 42261, 1},  {0x029E, 0x029E, 42258, 1},  {0x0345, 0x0345, 84, 1},     {0x0371, 0x0373, -1, 2},
    {0x0377, 0x0377, -1, 1},     {0x037B, 0x037D, 130, 1},    {0x03AC, 0x03AC, -38, 1},    {0x03AD, 0x03AF, -37, 1},
    {0x03B1, 0x03C1, -32, 1},    {0x03C2, 0x03C2, -31, 1},    {0x03C3, 0x03CB, -32, 1},    {0x03CC, 0x03CC, -64, 1},
    {0x03CD, 0x03CE, -63, 1},    {0x03D0, 0x03D0, -62, 1},    {0x03D1, 0x03D1, -57, 1},    {0x03D5, 0x03D5, -47, 1},
    {0x03D6, 0x03D6, -54, 1},    {0x03D7, 0x03D7, -8, 1},     {0x03D9, 0x03EF, -1, 2},     {0x03F0, 0x03F0, -86, 1},
    {0x03F1, 0x03F1, -80, 1},    {0x03F2, 0x03F2, 7, 1},      {0x03F3, 0x03F3, -116, 1},   {0x03F5, 0x03F5, -96, 1},
    {0x03F8, 0x03F8, -1, 1},     {0x03FB, 0x03FB, -1, 1},     {0x0430, 0x044F, -32, 1},    {0x0450, 0x045F, -80, 1},
    {0x0461, 0x0481, -1, 2},     {0x048B, 0x04BF, -1, 2},     {0x04C2, 0x04CE, -1, 2},     {0x04CF, 0x04CF, -15, 1},
    {0x04D1, 0x052F, -1, 2},     {0x0561, 0x0586, -48, 1},    {0x10D0, 0x10FA, 3008, 1},   {0x10FD, 0x10FF, 3008, 1},
    {0x13F8, 0x13FD, -8, 1},     {0x1C80, 0x1C80, -6254, 1},  {0x1C81, 0x1C81, -6253, 1},  {0x1C82, 0x1C82, -6244, 1},
    {0x1C83, 0x1C84, -6242, 1},  {0x1C85, 0x1C85, -6243, 1},  {0x1C86, 0x1C86, -6236, 1},  {0x1C87, 0x1C87, -6181, 1},
    {0x1C88, 0x1C88, 35266, 1},  {0x1C8A, 0x1C8A, -1, 1},     {0x1D79, 0x1D79, 35332, 1},  {0x1D7D, 0x1D7D, 3814, 1},
    {0x1D8E, 0x1D8E, 35384, 1},  {0x1E01, 0x1E95, -1, 2},     {0x1E9B, 0x1E9B, -59, 1},    {0x1EA1, 0x1EFF, -1, 2},
    {0x1F00, 0x1F07, 8, 1},      {0x1F10, 0x1F15, 8, 1},      {0x1F20, 0x1F27, 8, 1},      {0x1F30, 0x1F37, 8, 1},
    {0x1F40, 0x1F45, 8, 1},      {0x1F51, 0x1F57, 8, 2},      {0x1F60, 0x1F67, 8, 1},      {0x1F70, 0x1F71, 74, 1},
    {0x1F72, 0x1F75, 86, 1},     {0x1F76, 0x1F77, 100, 1},    {0x1F78, 0x1F79, 128, 1},    {0x1F7A, 0x1F7B, 112, 1},
    {0x1F7C, 0x1F7D, 126, 1},    {0x1FB0, 0x1FB1, 8, 1},      {0x1FBE, 0x1FBE, -7205, 1},  {0x1FD0, 0x1FD1, 8, 1},
    {0x1FE0, 0x1FE1, 8, 1},      {0x1FE5, 0x1FE5, 7, 1},      {0x214E, 0x214E, -28, 1},    {0x2170, 0x217F, -16, 1},
    {0x2184, 0x2184, -1, 1},     {0x24D0, 0x24E9, -26, 1},    {0x2C30, 0x2C5F, -48, 1},    {0x2C61, 0x2C61, -1, 1},
    {0x2C65, 0x2C65, -10795, 1}, {0x2C66, 0x2C66, -10792, 1}, {0x2C68, 0x2C6C, -1, 2},     {0x2C73, 0x2C73, -1, 1},
    {0x2C76, 0x2C76, -1, 1},     {0x2C81, 0x2CE3, -1, 2},     {0x2CEC, 0x2CEE, -1, 2},     {0x2CF3, 0x2CF3, -1, 1},
    {0x2D00, 0x2D25, -7264, 1},  {0x2D27, 0x2D27, -7264, 1},  {0x2D2D, 0x2D2D, -7264, 1},  {0xA641, 0xA66D, -1, 2},
    {0xA681, 0xA69B, -1, 2},     {0xA723, 0xA72F, -1, 2},     {0xA733, 0xA76F, -1, 2},     {0xA77A, 0xA77C, -1, 2},
    {0xA77F, 0xA787, -1, 2},     {0xA78C, 0xA78C, -1, 1},     {0xA791, 0xA793, -1, 2},     {0xA794, 0xA794, 48, 1},
    {0xA797, 0xA7A9, -1, 2},     {0xA7B5, 0xA7C3, -1, 2},     {0xA7C8, 0xA7CA, -1, 2},     {0xA7CD, 0xA7DB, -1, 2},
    {0xA7F6, 0xA7F6, -1, 1},     {0xAB53, 0xAB53, -928, 1},   {0xAB70, 0xABBF, -38864, 1}, {0xFF41, 0xFF5A, -32, 1},
};

// The character that `c` stands for when case is ignored: its upper case, as the table has it.
wchar_t Canonical(wchar_t c) {
    const auto after = std::upper_bound(std::begin(kUpperCase), std::end(kUpperCase), c,
                                        [](wchar_t c, const CaseRun& run) { return c < run.first; });
    if (after == std::begin(kUpperCase))
        return c;
    const CaseRun& run = *(after - 1);
    if (c > run.last || (c - run.first) % run.stride != 0)
        return c;
    return static_cast<wchar_t>(c + run.delta);
}

// The characters that stand for the same one when case is ignored, each linked to the next in a ring, and those whose
// ring has more than one.
struct CaseRings {
    std::vector<wchar_t> next;
    std::vector<wchar_t> folding;
};

const CaseRings& Rings() {
    static const CaseRings rings = [] {
        CaseRings rings;
        rings.next.resize(0x10000);
        std::vector<int> first(0x10000, -1), last(0x10000, -1);
        for (int c = 0; c < 0x10000; ++c) {
            const wchar_t canonical = Canonical(static_cast<wchar_t>(c));
            if (first[canonical] < 0)
                first[canonical] = c;
            else
                rings.next[last[canonical]] = static_cast<wchar_t>(c);
            last[canonical] = c;
        }
        for (int c = 0; c < 0x10000; ++c) {
            if (first[c] >= 0)
                rings.next[last[c]] = static_cast<wchar_t>(first[c]);
        }
        for (int c = 0; c < 0x10000; ++c) {
            if (rings.next[c] != c)
                rings.folding.push_back(static_cast<wchar_t>(c));
        }
        return rings;
    }();
    return rings;
}

bool IsWordCharacter(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}

// A set of characters, as sorted ranges that neither overlap nor touch, with a map of the ASCII ones.
class CharacterSet {
public:
    using Range = std::pair<wchar_t, wchar_t>;

    void Add(wchar_t first, wchar_t last) { ranges.emplace_back(first, last); }
    void Add(const CharacterSet& other) { ranges.insert(ranges.end(), other.ranges.begin(), other.ranges.end()); }

    // Puts the ranges in order, adds every character that stands for the same as a member when case is ignored, and
    // then takes the set's complement when negated.
    void Finish(bool ignoreCase, bool negated) {
        Normalize();
        if (ignoreCase) {
            const CaseRings& rings = Rings();
            std::vector<Range> added;
            for (const wchar_t c : rings.folding) {
                if (Contains(c)) {
                    for (wchar_t other = rings.next[c]; other != c; other = rings.next[other])
                        added.emplace_back(other, other);
                }
            }
            ranges.insert(ranges.end(), added.begin(), added.end());
            Normalize();
        }
        if (negated) {
            std::vector<Range> complement;
            int next = 0;
            for (const auto& [first, last] : ranges) {
                if (first > next)
                    complement.emplace_back(static_cast<wchar_t>(next), static_cast<wchar_t>(first - 1));
                next = last + 1;
            }
            if (next <= 0xFFFF)
                complement.emplace_back(static_cast<wchar_t>(next), L'\xFFFF');
            ranges = std::move(complement);
        }
        ascii = {};
        for (const auto& [first, last] : ranges) {
            for (int c = first; c <= last && c < 128; ++c)
                ascii[c >> 6] |= uint64_t{1} << (c & 63);
        }
    }

    bool Contains(wchar_t c) const {
        if (c < 128)
            return (ascii[c >> 6] >> (c & 63)) & 1;
        const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                            [](wchar_t c, const Range& range) { return c < range.first; });
        return after != ranges.begin() && c <= (after - 1)->second;
    }

    size_t Size() const {
        size_t size = 0;
        for (const auto& [first, last] : ranges)
            size += last - first + 1;
        return size;
    }

    const std::vector<Range>& Ranges() const { return ranges; }

private:
    void Normalize() {
        std::ranges::sort(ranges);
        std::vector<Range> merged;
        for (const Range& range : ranges) {
            if (!merged.empty() && range.first <= merged.back().second + 1)
                merged.back().second = std::max(merged.back().second, range.second);
            else
                merged.push_back(range);
        }
        ranges = std::move(merged);
        ascii = {};
        for (const auto& [first, last] : ranges) {
            for (int c = first; c <= last && c < 128; ++c)
                ascii[c >> 6] |= uint64_t{1} << (c & 63);
        }
    }

    std::vector<Range> ranges;
    std::array<uint64_t, 2> ascii{};
};

// \d, \s and \w: 0 to 9; white space and line ends; Latin letters, digits and _. The same in every locale, and with
// or without ignoring case.
CharacterSet Shorthand(wchar_t letter) {
    CharacterSet set;
    switch (letter | 0x20) {
    case L'd':
        set.Add(L'0', L'9');
        break;
    case L'w':
        set.Add(L'0', L'9');
        set.Add(L'A', L'Z');
        set.Add(L'_', L'_');
        set.Add(L'a', L'z');
        break;
    default:
        for (const wchar_t c : {L'\t', L'\n', L'\v', L'\f', L'\r', L' ', L'\u00A0', L'\u1680', L'\u2028', L'\u2029',
                                L'\u202F', L'\u205F', L'\u3000', L'\uFEFF'})
            set.Add(c, c);
        set.Add(L'\u2000', L'\u200A');
    }
    set.Finish(false, letter < L'a');
    return set;
}

struct Node {
    enum Kind {
        kSequence,
        kAlternatives,
        kCharacter,
        kSet,
        kBegin,
        kEnd,
        kWordBoundary,
        kNotWordBoundary,
        kGroup,
        kRepeat,
        kLook,
        kBackReference
    };
    Kind kind = kSequence;
    wchar_t character = 0;
    int index = 0;            // of the set; of the group, 0 for one that doesn't capture; of the group referred to
    int least = 0, most = 0;  // most kInfinite for no limit
    bool lazy = false;
    bool behind = false, negative = false;  // of a lookaround
    int firstGroup = 0, groupCount = 0;     // the groups inside a repeat or a lookaround: firstGroup + 1 and on
    std::vector<Node> children = {};
};

// Reads a pattern by ECMAScript's grammar without the u flag, as browsers do, octal escapes and all. What the grammar
// refuses throws Invalid.
class Parser {
public:
    Parser(std::wstring_view pattern, bool ignoreCase) : pattern(pattern), ignoreCase(ignoreCase) { Survey(); }

    Node Pattern() {
        Node node = Alternatives();
        if (at != pattern.size())
            throw Invalid();
        return node;
    }

    int Groups() const { return totalGroups; }
    std::vector<CharacterSet> sets;

private:
    // Counts the groups that capture and notes their names, which a backreference may name before the group.
    void Survey() {
        bool inClass = false;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const wchar_t c = pattern[i];
            if (c == L'\\') {
                ++i;
            } else if (inClass) {
                inClass = c != L']';
            } else if (c == L'[') {
                inClass = true;
            } else if (c == L'(') {
                const std::wstring_view rest = pattern.substr(i + 1);
                if (!rest.starts_with(L'?')) {
                    ++totalGroups;
                } else if (rest.starts_with(L"?<") && !rest.starts_with(L"?<=") && !rest.starts_with(L"?<!")) {
                    ++totalGroups;
                    named = true;
                    const size_t end = rest.find(L'>');
                    if (end != rest.npos)
                        names.emplace_back(rest.substr(2, end - 2), totalGroups);
                }
            }
        }
    }

    bool AtEnd() const { return at >= pattern.size(); }
    wchar_t Peek(size_t ahead = 0) const { return at + ahead < pattern.size() ? pattern[at + ahead] : 0; }
    bool Looking(std::wstring_view text) const { return pattern.substr(at).starts_with(text); }

    bool Take(wchar_t c) {
        const bool there = !AtEnd() && pattern[at] == c;
        if (there)
            ++at;
        return there;
    }

    bool Take(std::wstring_view text) {
        const bool there = Looking(text);
        if (there)
            at += text.size();
        return there;
    }

    wchar_t Next() {
        if (AtEnd())
            throw Invalid();
        return pattern[at++];
    }

    Node Alternatives() {
        if (++depth > kDeepestNesting)
            throw OException("The pattern is nested too deeply to search with");
        Node alternatives{Node::kAlternatives};
        do
            alternatives.children.push_back(Sequence());
        while (Take(L'|'));
        --depth;
        return alternatives.children.size() == 1 ? std::move(alternatives.children.front()) : alternatives;
    }

    Node Sequence() {
        Node sequence{Node::kSequence};
        while (!AtEnd() && Peek() != L'|' && Peek() != L')')
            sequence.children.push_back(Term());
        return sequence.children.size() == 1 ? std::move(sequence.children.front()) : sequence;
    }

    // A number of a braced quantifier, as large as it may be; nothing where no digit is.
    std::optional<int> Number() {
        if (AtEnd() || Peek() < L'0' || Peek() > L'9')
            return std::nullopt;
        int64_t number = 0;
        while (!AtEnd() && Peek() >= L'0' && Peek() <= L'9')
            number = std::min<int64_t>(number * 10 + (Next() - L'0'), kInfinite);
        return static_cast<int>(number);
    }

    // A quantifier here, taken; nothing, and nothing taken, where there is none. A brace that begins no quantifier is
    // a character.
    std::optional<std::pair<int, int>> Quantifier() {
        if (Take(L'*'))
            return std::pair(0, kInfinite);
        if (Take(L'+'))
            return std::pair(1, kInfinite);
        if (Take(L'?'))
            return std::pair(0, 1);
        if (Peek() != L'{')
            return std::nullopt;
        const size_t start = at++;
        const auto least = Number();
        std::optional<int> most = least;
        if (least && Take(L',')) {
            most = Number();
            if (!most)
                most = kInfinite;
        }
        if (!least || !Take(L'}')) {
            at = start;
            return std::nullopt;
        }
        if (*most < *least)
            throw Invalid();
        return std::pair(*least, *most);
    }

    Node Term() {
        if (Take(L'^'))
            return Assertion(Node::kBegin);
        if (Take(L'$'))
            return Assertion(Node::kEnd);
        if (Take(L"\\b"))
            return Assertion(Node::kWordBoundary);
        if (Take(L"\\B"))
            return Assertion(Node::kNotWordBoundary);
        if (Looking(L"(?<=") || Looking(L"(?<!")) {
            at += 4;
            return Assertion(Look(true, pattern[at - 1] == L'!'));
        }
        const int groupsBefore = opened;
        Node atom;
        if (Take(L"(?=") || Take(L"(?!"))
            atom = Look(false, pattern[at - 1] == L'!');
        else
            atom = Atom();
        const auto quantifier = Quantifier();
        if (!quantifier)
            return atom;
        Node repeat{Node::kRepeat};
        std::tie(repeat.least, repeat.most) = *quantifier;
        repeat.lazy = Take(L'?');
        repeat.firstGroup = groupsBefore;
        repeat.groupCount = opened - groupsBefore;
        repeat.children.push_back(std::move(atom));
        return repeat;
    }

    Node Assertion(Node::Kind kind) { return Assertion(Node{kind}); }

    // An assertion that no quantifier may follow.
    Node Assertion(Node node) {
        const size_t start = at;
        if (Quantifier())
            throw Invalid();
        at = start;
        return node;
    }

    // A lookaround, its opening taken.
    Node Look(bool behind, bool negative) {
        Node look{Node::kLook};
        look.behind = behind;
        look.negative = negative;
        look.firstGroup = opened;
        look.children.push_back(Alternatives());
        look.groupCount = opened - look.firstGroup;
        if (!Take(L')'))
            throw Invalid();
        return look;
    }

    Node Atom() {
        const wchar_t c = Next();
        switch (c) {
        case L'(': {
            Node group{Node::kGroup};
            if (Take(L'?')) {
                if (Take(L'<')) {
                    const size_t end = pattern.find(L'>', at);
                    if (end == pattern.npos || !IsGroupName(pattern.substr(at, end - at)))
                        throw Invalid();
                    const std::wstring_view name = pattern.substr(at, end - at);
                    if (std::ranges::count(names, name, &std::pair<std::wstring_view, int>::first) > 1)
                        throw Invalid();
                    at = end + 1;
                    group.index = ++opened;
                } else if (!Take(L':')) {
                    throw Invalid();
                }
            } else {
                group.index = ++opened;
            }
            group.children.push_back(Alternatives());
            if (!Take(L')'))
                throw Invalid();
            return group;
        }
        case L'.': {
            CharacterSet set;
            for (const wchar_t end : {L'\n', L'\r', L'\u2028', L'\u2029'})
                set.Add(end, end);
            set.Finish(false, true);
            return SetNode(std::move(set));
        }
        case L'[':
            return Class();
        case L'\\':
            return Escape();
        case L'*':
        case L'+':
        case L'?':
            throw Invalid();
        case L'{': {
            --at;
            if (Quantifier())
                throw Invalid();
            ++at;
            return Character(c);
        }
        default:
            return Character(c);
        }
    }

    static bool IsGroupName(std::wstring_view name) {
        if (name.empty() || (name[0] >= L'0' && name[0] <= L'9'))
            return false;
        return std::ranges::all_of(name, [](wchar_t c) { return IsWordCharacter(c) || c == L'$'; });
    }

    // A character, or when case is ignored the set of those that stand for the same.
    Node Character(wchar_t c) {
        if (ignoreCase && Rings().next[c] != c) {
            CharacterSet set;
            set.Add(c, c);
            set.Finish(true, false);
            return SetNode(std::move(set));
        }
        Node node{Node::kCharacter};
        node.character = c;
        return node;
    }

    Node SetNode(CharacterSet set) {
        Node node{Node::kSet};
        node.index = static_cast<int>(sets.size());
        sets.push_back(std::move(set));
        return node;
    }

    static int HexDigit(wchar_t c) {
        return c >= L'0' && c <= L'9'   ? c - L'0'
               : c >= L'a' && c <= L'f' ? c - L'a' + 10
               : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                        : -1;
    }

    // `digits` hexadecimal digits, taken; nothing, and nothing taken, where they aren't all there.
    std::optional<wchar_t> Hex(int digits) {
        int value = 0;
        for (int i = 0; i < digits; ++i) {
            const int digit = HexDigit(Peek(i));
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        at += digits;
        return static_cast<wchar_t>(value);
    }

    // An octal escape whose first digit, 0 to 7, is taken: up to three digits, of a value up to 255.
    wchar_t Octal(wchar_t first) {
        int value = first - L'0';
        if (Peek() >= L'0' && Peek() <= L'7') {
            value = value * 8 + (Next() - L'0');
            if (first <= L'3' && Peek() >= L'0' && Peek() <= L'7')
                value = value * 8 + (Next() - L'0');
        }
        return static_cast<wchar_t>(value);
    }

    // An escape that stands for one character, its letter `c` taken, inside a class or outside it.
    wchar_t CharacterEscape(wchar_t c) {
        switch (c) {
        case L'f':
            return L'\f';
        case L'n':
            return L'\n';
        case L'r':
            return L'\r';
        case L't':
            return L'\t';
        case L'v':
            return L'\v';
        case L'x':
            return Hex(2).value_or(L'x');
        case L'u':
            return Hex(4).value_or(L'u');
        case L'k':
            // With named groups, \k is a backreference alone.
            if (named)
                throw Invalid();
            return c;
        default:
            if (c >= L'0' && c <= L'7')
                return Octal(c);
            return c;
        }
    }

    static bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

    // What follows a backslash outside a class.
    Node Escape() {
        if (AtEnd())
            throw Invalid();
        const wchar_t c = Next();
        if (std::wstring_view(L"dDsSwW").find(c) != std::wstring_view::npos)
            return SetNode(Shorthand(c));
        if (c >= L'1' && c <= L'9') {
            const size_t start = at - 1;
            int64_t number = c - L'0';
            while (Peek() >= L'0' && Peek() <= L'9')
                number = std::min<int64_t>(number * 10 + (Next() - L'0'), kInfinite);
            if (number <= totalGroups)
                return BackReference(static_cast<int>(number));
            at = start + 1;
            return Character(c >= L'8' ? c : Octal(c));
        }
        if (c == L'k' && named) {
            if (!Take(L'<'))
                throw Invalid();
            const size_t end = pattern.find(L'>', at);
            if (end == pattern.npos)
                throw Invalid();
            const std::wstring_view name = pattern.substr(at, end - at);
            const auto group = std::ranges::find(names, name, &std::pair<std::wstring_view, int>::first);
            if (group == names.end())
                throw Invalid();
            at = end + 1;
            return BackReference(group->second);
        }
        if (c == L'c') {
            if (IsAsciiLetter(Peek()))
                return Character(static_cast<wchar_t>(Next() % 32));
            // A \c that no letter follows is a backslash, and the c a character of its own.
            --at;
            return Character(L'\\');
        }
        return Character(CharacterEscape(c));
    }

    static Node BackReference(int group) {
        Node node{Node::kBackReference};
        node.index = group;
        return node;
    }

    // A member of a class: a character, or a set for a class escape.
    std::variant<wchar_t, CharacterSet> ClassAtom() {
        const wchar_t c = Next();
        if (c != L'\\')
            return c;
        const wchar_t escaped = Next();
        if (std::wstring_view(L"dDsSwW").find(escaped) != std::wstring_view::npos)
            return Shorthand(escaped);
        if (escaped == L'b')
            return L'\b';
        if (escaped == L'c') {
            const wchar_t control = Peek();
            if (IsAsciiLetter(control) || (control >= L'0' && control <= L'9') || control == L'_')
                return static_cast<wchar_t>(Next() % 32);
            --at;
            return L'\\';
        }
        return CharacterEscape(escaped);
    }

    Node Class() {
        const bool negated = Take(L'^');
        CharacterSet set;
        const auto add = [&set](const std::variant<wchar_t, CharacterSet>& member) {
            if (const wchar_t* c = std::get_if<wchar_t>(&member))
                set.Add(*c, *c);
            else
                set.Add(std::get<CharacterSet>(member));
        };
        while (!Take(L']')) {
            const auto low = ClassAtom();
            if (Peek() == L'-' && at + 1 < pattern.size() && Peek(1) != L']') {
                ++at;
                const auto high = ClassAtom();
                // A range with a class escape at either end is its ends and the dash.
                if (low.index() != 0 || high.index() != 0) {
                    add(low);
                    add(L'-');
                    add(high);
                } else if (std::get<wchar_t>(high) < std::get<wchar_t>(low)) {
                    throw Invalid();
                } else {
                    set.Add(std::get<wchar_t>(low), std::get<wchar_t>(high));
                }
            } else {
                add(low);
            }
        }
        set.Finish(ignoreCase, negated);
        return SetNode(std::move(set));
    }

    std::wstring_view pattern;
    size_t at = 0;
    bool ignoreCase;
    int depth = -1;  // the groups and lookarounds around what is being read
    int totalGroups = 0;
    int opened = 0;
    bool named = false;
    std::vector<std::pair<std::wstring_view, int>> names;
};

struct Instruction {
    enum Op : uint8_t {
        kCharacter,
        kSet,
        kSplit,
        kJump,
        kSave,
        kClear,
        kMark,
        kCheck,
        kBegin,
        kEnd,
        kWordBoundary,
        kNotWordBoundary,
        kBackReference,
        kLook,
        kSucceed,
        kMatch
    };
    Op op;
    bool backward = false;  // takes the character before the position, in a lookbehind
    wchar_t character = 0;
    // A split's targets by priority; a jump's target; a save's slot; the slots that a clear empties, from x up to y;
    // a mark's or a check's loop; a set's index; the group referred to; a lookaround's next instruction in x and the
    // slots of its groups from y up to z.
    int x = 0, y = 0, z = 0;
    bool negative = false;  // a negative lookaround
};

bool Consumes(const Instruction& instruction) {
    return instruction.op == Instruction::kCharacter || instruction.op == Instruction::kSet;
}

// Where a match can begin: at one of a few characters, the first of a word that the match begins with, or at a
// character of a set.
struct Prefilter {
    std::vector<wchar_t> characters;  // at most four
    std::wstring word;                // that the match begins with, when it begins with one character
    std::vector<uint64_t> map;        // of every character, when there are more than four

    explicit operator bool() const { return !characters.empty() || !map.empty(); }

    // The first position from `from` on where a match can begin, or the subject's length.
    size_t Next(std::wstring_view subject, size_t from) const {
        if (!map.empty()) {
            for (; from < subject.size(); ++from) {
                const wchar_t c = subject[from];
                if ((map[c >> 6] >> (c & 63)) & 1)
                    return from;
            }
            return subject.size();
        }
        if (word.size() >= 2)
            return FindWord(subject, from);
        return FindAny(subject, from);
    }

private:
    // The first place of `word` from `from` on: a place where its first and last characters are, eight at a time, and
    // then the rest.
    size_t FindWord(std::wstring_view subject, size_t from) const {
        const size_t last = word.size() - 1;
        const __m128i first = _mm_set1_epi16(static_cast<short>(word.front())),
                      end = _mm_set1_epi16(static_cast<short>(word.back()));
        const wchar_t* const data = subject.data();
        for (; from + last + 8 <= subject.size(); from += 8) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
            const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + last));
            unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, end))));
            for (; mask != 0; mask &= ~(3u << std::countr_zero(mask))) {
                const size_t at = from + std::countr_zero(mask) / 2;
                if (subject.substr(at, word.size()) == word)
                    return at;
            }
        }
        const size_t found = subject.find(word, from);
        return found == subject.npos ? subject.size() : found;
    }

    // The first of `characters` from `from` on, eight at a time.
    size_t FindAny(std::wstring_view subject, size_t from) const {
        static_assert(sizeof(wchar_t) == 2);
        const auto at = [&](size_t i) { return static_cast<short>(characters[std::min(i, characters.size() - 1)]); };
        const __m128i a = _mm_set1_epi16(at(0)), b = _mm_set1_epi16(at(1)), c = _mm_set1_epi16(at(2)),
                      d = _mm_set1_epi16(at(3));
        const wchar_t* const data = subject.data();
        for (; from + 8 <= subject.size(); from += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
            const __m128i equal = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, a), _mm_cmpeq_epi16(block, b)),
                                               _mm_or_si128(_mm_cmpeq_epi16(block, c), _mm_cmpeq_epi16(block, d)));
            if (const int mask = _mm_movemask_epi8(equal))
                return from + std::countr_zero(static_cast<unsigned>(mask)) / 2;
        }
        for (; from < subject.size(); ++from) {
            if (std::ranges::find(characters, data[from]) != characters.end())
                return from;
        }
        return subject.size();
    }
};

class Program {
public:
    Program(const OString& pattern, int options) : ignoreCase(options & RegEx::kIgnoreCase) {
        Parser parser({pattern.begin(), pattern.end()}, ignoreCase);
        const Node root = parser.Pattern();
        slots = 2 * (parser.Groups() + 1);
        sets = std::move(parser.sets);
        Emit({Instruction::kSave, false, 0, 0});
        Emit(root, false, 0);
        Emit({Instruction::kSave, false, 0, 1});
        Emit({Instruction::kMatch});
        backtracks = checkedDepth > kMostCheckedDepth || code.size() * slots > kMostCaptures ||
                     std::ranges::any_of(code, [](const Instruction& i) {
                         return i.op == Instruction::kBackReference || i.op == Instruction::kLook;
                     });
        MakePrefilter();
        automatic = !backtracks && !Straight() && code.size() <= kLargestAutomatic;
        if (automatic) {
            std::vector<Instruction> forward = std::move(code);
            code.clear();
            Emit(root, true, 0);
            Emit({Instruction::kMatch});
            reversed = std::move(code);
            code = std::move(forward);
        }
    }

    size_t Size() const { return code.size(); }
    int Slots() const { return slots; }
    // Whether the program has no choices: a match from a place can only be the one way through it.
    bool Straight() const {
        return std::ranges::none_of(code, [](const Instruction& instruction) {
            switch (instruction.op) {
            case Instruction::kSplit:
            case Instruction::kJump:
            case Instruction::kBackReference:
            case Instruction::kLook:
                return true;
            default:
                return false;
            }
        });
    }
    int CheckedDepth() const { return checkedDepth; }
    // Whether the pattern needs the backtracking matcher: it has a backreference or a lookaround, or more loops in
    // loops or groups than the side-by-side run keeps track of.
    bool Backtracks() const { return backtracks; }
    const Instruction& operator[](int pc) const { return code[pc]; }
    const Prefilter& Start() const { return prefilter; }
    // Whether the automata can search with the program: it needs neither the backtracking matcher nor is run
    // straight through, and it isn't too large.
    bool Automatic() const { return automatic; }
    const std::vector<Instruction>& Code() const { return code; }
    // The pattern compiled to match backward from where a match ends, without groups, when Automatic.
    const std::vector<Instruction>& Reversed() const { return reversed; }
    const CharacterSet& Set(int index) const { return sets[index]; }

    bool Accepts(const Instruction& instruction, wchar_t c) const {
        return instruction.op == Instruction::kCharacter ? c == instruction.character : sets[instruction.x].Contains(c);
    }

    bool Same(wchar_t a, wchar_t b) const { return a == b || (ignoreCase && Canonical(a) == Canonical(b)); }

private:
    void Emit(const Instruction& instruction) {
        if (code.size() >= kLargestProgram)
            throw OException("The pattern is too large to search with");
        code.push_back(instruction);
    }

    int Here() const { return static_cast<int>(code.size()); }

    // Whether the node can match without taking a character.
    static bool MatchesNothing(const Node& node) {
        switch (node.kind) {
        case Node::kSequence:
            return std::ranges::all_of(node.children, MatchesNothing);
        case Node::kAlternatives:
            return std::ranges::any_of(node.children, MatchesNothing);
        case Node::kCharacter:
        case Node::kSet:
            return false;
        case Node::kGroup:
            return MatchesNothing(node.children.front());
        case Node::kRepeat:
            return node.least == 0 || MatchesNothing(node.children.front());
        default:
            return true;
        }
    }

    // `depth` counts the loops around the node whose turns are checked for matching nothing.
    void Emit(const Node& node, bool backward, int depth) {
        switch (node.kind) {
        case Node::kSequence:
            if (backward) {
                for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
                    Emit(*child, backward, depth);
            } else {
                for (const Node& child : node.children)
                    Emit(child, backward, depth);
            }
            break;
        case Node::kAlternatives: {
            std::vector<int> jumps;
            for (size_t i = 0; i < node.children.size(); ++i) {
                const bool last = i + 1 == node.children.size();
                const int split = Here();
                if (!last)
                    Emit({Instruction::kSplit, false, 0, split + 1});
                Emit(node.children[i], backward, depth);
                if (!last) {
                    jumps.push_back(Here());
                    Emit({Instruction::kJump});
                    code[split].y = Here();
                }
            }
            for (const int jump : jumps)
                code[jump].x = Here();
            break;
        }
        case Node::kCharacter:
            Emit({Instruction::kCharacter, backward, node.character});
            break;
        case Node::kSet:
            Emit({Instruction::kSet, backward, 0, node.index});
            break;
        case Node::kBegin:
            Emit({Instruction::kBegin});
            break;
        case Node::kEnd:
            Emit({Instruction::kEnd});
            break;
        case Node::kWordBoundary:
            Emit({Instruction::kWordBoundary});
            break;
        case Node::kNotWordBoundary:
            Emit({Instruction::kNotWordBoundary});
            break;
        case Node::kGroup:
            if (node.index > 0)
                Emit({Instruction::kSave, false, 0, 2 * node.index + (backward ? 1 : 0)});
            Emit(node.children.front(), backward, depth);
            if (node.index > 0)
                Emit({Instruction::kSave, false, 0, 2 * node.index + (backward ? 0 : 1)});
            break;
        case Node::kRepeat:
            EmitRepeat(node, backward, depth);
            break;
        case Node::kLook: {
            const int look = Here();
            Instruction instruction{Instruction::kLook};
            instruction.negative = node.negative;
            instruction.y = 2 * (node.firstGroup + 1);
            instruction.z = 2 * (node.firstGroup + node.groupCount + 1);
            Emit(instruction);
            Emit(node.children.front(), node.behind, depth);
            Emit({Instruction::kSucceed});
            code[look].x = Here();
            break;
        }
        case Node::kBackReference:
            Emit({Instruction::kBackReference, backward, 0, node.index});
            break;
        }
    }

    // A split that prefers going on into the body, or past it when lazy; its target past the body comes later.
    int EmitChoice() {
        const int split = Here();
        Emit({Instruction::kSplit, false, 0, split + 1, split + 1});
        return split;
    }

    void Leave(int split, bool lazy) { (lazy ? code[split].x : code[split].y) = Here(); }

    // Each turn empties the groups inside the body first. A turn past the least that matches nothing fails, so a
    // body that can match nothing is marked where such a turn begins and checked where it ends.
    void EmitTurn(const Node& node, bool backward, int depth, bool checked) {
        if (node.groupCount > 0)
            Emit({Instruction::kClear, false, 0, 2 * (node.firstGroup + 1),
                  2 * (node.firstGroup + node.groupCount + 1)});
        if (checked) {
            checkedDepth = std::max(checkedDepth, depth + 1);
            Emit({Instruction::kMark, false, 0, depth});
        }
        Emit(node.children.front(), backward, depth + (checked ? 1 : 0));
        if (checked)
            Emit({Instruction::kCheck, false, 0, depth});
    }

    void EmitRepeat(const Node& node, bool backward, int depth) {
        const bool checked = MatchesNothing(node.children.front());
        for (int i = 0; i < node.least && i < node.most; ++i)
            EmitTurn(node, backward, depth, false);
        if (node.most == kInfinite) {
            const int split = EmitChoice();
            EmitTurn(node, backward, depth, checked);
            Emit({Instruction::kJump, false, 0, split});
            Leave(split, node.lazy);
            return;
        }
        std::vector<int> splits;
        for (int i = node.least; i < node.most; ++i) {
            splits.push_back(EmitChoice());
            EmitTurn(node, backward, depth, checked);
        }
        for (const int split : splits)
            Leave(split, node.lazy);
    }

    // The characters that a match can begin with, when every match takes one: those of the instructions that the
    // program can first take a character with, passing over assertions.
    void MakePrefilter() {
        std::vector<bool> seen(code.size());
        std::vector<int> stack{0}, first;
        while (!stack.empty()) {
            const int pc = stack.back();
            stack.pop_back();
            if (seen[pc])
                continue;
            seen[pc] = true;
            const Instruction& instruction = code[pc];
            switch (instruction.op) {
            case Instruction::kCharacter:
            case Instruction::kSet:
                first.push_back(pc);
                break;
            case Instruction::kBackReference:
            case Instruction::kMatch:
                return;
            case Instruction::kSplit:
                stack.push_back(instruction.y);
                stack.push_back(instruction.x);
                break;
            case Instruction::kJump:
            case Instruction::kLook:
                stack.push_back(instruction.x);
                break;
            default:
                stack.push_back(pc + 1);
            }
        }
        CharacterSet set;
        for (const int pc : first) {
            if (code[pc].op == Instruction::kCharacter)
                set.Add(code[pc].character, code[pc].character);
            else
                set.Add(sets[code[pc].x]);
        }
        set.Finish(false, false);
        const size_t size = set.Size();
        if (size <= 4) {
            for (const auto& [low, high] : set.Ranges()) {
                for (int c = low; c <= high; ++c)
                    prefilter.characters.push_back(static_cast<wchar_t>(c));
            }
            if (first.size() == 1 && code[first[0]].op == Instruction::kCharacter) {
                for (int pc = first[0]; code[pc].op == Instruction::kCharacter || code[pc].op == Instruction::kSave;
                     ++pc) {
                    if (code[pc].op == Instruction::kCharacter)
                        prefilter.word += code[pc].character;
                }
            }
        } else if (size < 0xF000) {
            prefilter.map.resize(0x10000 / 64);
            for (const auto& [low, high] : set.Ranges()) {
                for (int c = low; c <= high; ++c)
                    prefilter.map[c >> 6] |= uint64_t{1} << (c & 63);
            }
        }
    }

    bool ignoreCase;
    bool backtracks = false;
    int slots = 2;
    int checkedDepth = 0;
    bool automatic = false;
    std::vector<CharacterSet> sets;
    std::vector<Instruction> code, reversed;
    Prefilter prefilter;
};

bool AtWordBoundary(std::wstring_view subject, int position) {
    const bool before = position > 0 && IsWordCharacter(subject[position - 1]);
    const bool after = position < static_cast<int>(subject.size()) && IsWordCharacter(subject[position]);
    return before != after;
}

bool Holds(const Instruction& instruction, std::wstring_view subject, int position) {
    switch (instruction.op) {
    case Instruction::kBegin:
        return position == 0;
    case Instruction::kEnd:
        return position == static_cast<int>(subject.size());
    case Instruction::kWordBoundary:
        return AtWordBoundary(subject, position);
    default:
        return !AtWordBoundary(subject, position);
    }
}

// The states of the program that wait for a character, at positions in one subject, from which no match can be
// reached. What follows from such a state depends only on the subject and where in it the state is, so once a search
// has seen a way fail from there, a later search may drop any way that comes to it. The searches of one subject thus
// together go into each state at each position at most once past the matches' ends, and cost time linear in the
// subject. The states are kept as bits, a page of them for each instruction and kibi-character that has any, up to a
// number of pages in proportion to the subject's and the program's lengths: once they are all taken, pages behind the
// searches are taken back, and failing that the store takes no more, and the searches that follow go where they must
// within their budget of steps.
class DeadEnds {
public:
    DeadEnds(size_t length, size_t instructions)
        : cachedPage(instructions, -1),
          cachedBits(instructions, nullptr),
          pagesOf(instructions),
          most(kFewestPages + kPagesPerPageOfText * (length / kPositions + 1) + instructions) {}

    bool Contains(int position, int pc) {
        const uint64_t* bits = Page(position, pc, false);
        return bits && ((bits[(position % kPositions) / 64] >> (position % 64)) & 1);
    }

    void Add(int position, int pc) {
        if (uint64_t* bits = Page(position, pc, true))
            bits[(position % kPositions) / 64] |= uint64_t{1} << (position % 64);
    }

    // Forgets the states from `from` up to and including `to`, of every instruction in `pcs`.
    void Remove(int from, int to, const std::vector<int>& pcs) {
        for (const int pc : pcs) {
            for (int position = from; position <= to; ++position) {
                uint64_t* bits = Page(position, pc, false);
                if (bits)
                    bits[(position % kPositions) / 64] &= ~(uint64_t{1} << (position % 64));
                else
                    position |= kPositions - 1;
            }
        }
    }

    // No search looks before `position` again.
    void Forget(int position) { behind = position / kPositions; }

private:
    static constexpr int kPositions = 1024;
    static constexpr size_t kWords = kPositions / 64;
    static constexpr size_t kFewestPages = 64;
    static constexpr size_t kPagesPerPageOfText = 32;
    using Bits = std::array<uint64_t, kWords>;

    static uint64_t Key(int page, int pc) { return (static_cast<uint64_t>(page) << 32) | static_cast<uint32_t>(pc); }

    uint64_t* Page(int position, int pc, bool make) {
        const int page = position / kPositions;
        if (cachedPage[pc] == page)
            return cachedBits[pc];
        if (pagesOf[pc] == 0 && !make)
            return nullptr;
        const auto found = index.find(Key(page, pc));
        Bits* bits = nullptr;
        if (found != index.end()) {
            bits = found->second;
        } else if (!make) {
            return nullptr;
        } else {
            if (free.empty() && index.size() >= most)
                Reclaim();
            if (!free.empty()) {
                bits = free.back();
                free.pop_back();
                bits->fill(0);
            } else if (index.size() < most) {
                bits = pages.emplace_back(std::make_unique<Bits>()).get();
            } else {
                return nullptr;
            }
            index.emplace(Key(page, pc), bits);
            ++pagesOf[pc];
        }
        cachedPage[pc] = page;
        cachedBits[pc] = bits->data();
        return bits->data();
    }

    // Takes back the pages behind the searches.
    void Reclaim() {
        for (auto entry = index.begin(); entry != index.end();) {
            const int pc = static_cast<int>(entry->first & 0xFFFFFFFF);
            if (static_cast<int>(entry->first >> 32) < behind) {
                free.push_back(entry->second);
                --pagesOf[pc];
                if (cachedBits[pc] == entry->second->data())
                    cachedPage[pc] = -1;
                entry = index.erase(entry);
            } else {
                ++entry;
            }
        }
    }

    std::vector<int> cachedPage;
    std::vector<uint64_t*> cachedBits;
    std::vector<int> pagesOf;
    std::unordered_map<uint64_t, Bits*> index;
    std::vector<std::unique_ptr<Bits>> pages;
    std::vector<Bits*> free;
    size_t most;
    int behind = 0;
};

// Runs a program without backreferences or lookarounds over the subject once, with every way through it kept side by
// side in the order of priority. Each way carries the groups only with `groups`, and else the whole match alone.
class SideBySide {
public:
    SideBySide(const Program& program, bool groups)
        : program(program),
          flagBits(program.CheckedDepth()),
          slots(groups ? program.Slots() : 2),
          visited(program.Size() << flagBits, 0) {
        current.Resize(program.Size(), slots);
        next.Resize(program.Size(), slots);
        for (int pc = 0; pc < static_cast<int>(program.Size()); ++pc) {
            if (Consumes(program[pc]))
                consuming.push_back(pc);
        }
    }

    // Finds in `match` the first match that starts at `start` or later (at `start` alone when `anchored`), which
    // must not be empty when `notEmpty`; false when there is none. Each state that the search goes into, and each way
    // that it moves on by a character, counts against `budget`. With `deadEnds`, the search passes over the states
    // that an earlier search of the subject found to lead to no match, and adds those that it finds itself. No
    // character at or past `limit` is taken, though the assertions see the whole subject.
    bool Search(std::wstring_view subject, int start, bool anchored, bool notEmpty, size_t& budget, DeadEnds* deadEnds,
                Captures& match, int limit = kInfinite) {
        bool found = false;
        ++searches;
        current.count = next.count = 0;
        dead = deadEnds;
        recordFrom = start;
        explorations = 0;
        scratch.resize(slots);
        const int length = std::min(static_cast<int>(subject.size()), limit);
        const Prefilter& prefilter = program.Start();
        for (int position = start;; ++position) {
            if (current.count == 0 && !found && !anchored && prefilter)
                position = static_cast<int>(prefilter.Next(subject, position));
            // The states past the end of the match found, or all those of a search that may begin in one place
            // alone, lead nowhere unless a match is found through them.
            recording = deadEnds && (found || anchored);
            if (!found && (!anchored || position == start)) {
                std::ranges::fill(scratch, -1);
                Add(current, 0, subject, position, scratch);
            }
            // With no way alive, a search that may start further on goes on to the end.
            if (current.count == 0) {
                if (found || anchored || position >= length)
                    break;
                continue;
            }
            Spend(budget, current.count);
            next.count = 0;
            for (size_t thread = 0; thread < current.count; ++thread) {
                const int pc = current.pcs[thread];
                const Instruction& instruction = program[pc];
                if (instruction.op == Instruction::kMatch) {
                    if (notEmpty && position == start)
                        continue;
                    match.assign(current.Of(thread), current.Of(thread) + slots);
                    found = true;
                    if (deadEnds && position > recordFrom)
                        deadEnds->Remove(recordFrom + 1, position, consuming);
                    recordFrom = position;
                    break;
                }
                if (position < length && program.Accepts(instruction, subject[position])) {
                    std::copy_n(current.Of(thread), slots, scratch.begin());
                    Add(next, pc + 1, subject, position + 1, scratch);
                }
            }
            std::swap(current, next);
            if (position >= length)
                break;
        }
        Spend(budget, 0);
        return found;
    }

private:
    struct Step {
        int pc;
        unsigned flags = 0;  // the checked loops whose turn began at this position, by depth
        int slot = -1;       // for a step that puts a capture back as it was
        int value = 0;
    };

    struct Threads {
        void Resize(size_t instructions, int width) {
            pcs.resize(instructions);
            captures.resize(instructions * width);
            slots = width;
        }
        std::vector<int> pcs;
        std::vector<int> captures;
        int slots = 0;
        size_t count = 0;

        int* Of(size_t thread) { return captures.data() + thread * slots; }
    };

    // Takes the states gone into since the last time, and `moves`, from `budget`.
    void Spend(size_t& budget, size_t moves) {
        const size_t steps = moves + explorations;
        explorations = 0;
        if (budget < steps)
            throw OException("The text is too long to search with this pattern");
        budget -= steps;
    }

    // Follows every jump, split, save and assertion from `pc`, in the order of priority, and adds the threads that
    // wait for a character or match. Each instruction is added once for a position and the loops whose turn began
    // there: a later way to it has a lower priority and would find nothing new. An instruction that waits for a
    // character is added once for a position, whatever the loops: taking the character ends their turns' beginning.
    void Add(Threads& threads, int pc, std::wstring_view subject, int position, Captures& captures) {
        const uint64_t stamp = (searches << 32) | static_cast<uint32_t>(position);
        stack.clear();
        stack.push_back({pc});
        while (!stack.empty()) {
            const Step step = stack.back();
            stack.pop_back();
            if (step.slot >= 0) {
                captures[step.slot] = step.value;
                continue;
            }
            const Instruction& instruction = program[step.pc];
            const bool waits = Consumes(instruction) || instruction.op == Instruction::kMatch;
            const size_t key = (static_cast<size_t>(step.pc) << flagBits) | (waits ? 0 : step.flags);
            if (visited[key] == stamp)
                continue;
            visited[key] = stamp;
            ++explorations;
            switch (instruction.op) {
            case Instruction::kJump:
                stack.push_back({instruction.x, step.flags});
                break;
            case Instruction::kSplit:
                stack.push_back({instruction.y, step.flags});
                stack.push_back({instruction.x, step.flags});
                break;
            case Instruction::kSave:
                if (instruction.x < slots) {
                    stack.push_back({0, 0, instruction.x, captures[instruction.x]});
                    captures[instruction.x] = position;
                }
                stack.push_back({step.pc + 1, step.flags});
                break;
            case Instruction::kClear:
                for (int slot = instruction.x; slot < std::min(instruction.y, slots); ++slot) {
                    stack.push_back({0, 0, slot, captures[slot]});
                    captures[slot] = -1;
                }
                stack.push_back({step.pc + 1, step.flags});
                break;
            case Instruction::kMark:
                stack.push_back({step.pc + 1, step.flags | (1u << instruction.x)});
                break;
            case Instruction::kCheck:
                if (!(step.flags & (1u << instruction.x)))
                    stack.push_back({step.pc + 1, step.flags});
                break;
            case Instruction::kBegin:
            case Instruction::kEnd:
            case Instruction::kWordBoundary:
            case Instruction::kNotWordBoundary:
                if (Holds(instruction, subject, position))
                    stack.push_back({step.pc + 1, step.flags});
                break;
            default:
                if (instruction.op != Instruction::kMatch) {
                    if (dead && dead->Contains(position, step.pc))
                        break;
                    if (recording && position > recordFrom)
                        dead->Add(position, step.pc);
                }
                threads.pcs[threads.count] = step.pc;
                std::copy(captures.begin(), captures.end(), threads.Of(threads.count));
                ++threads.count;
            }
        }
    }

    const Program& program;
    const int flagBits;
    const int slots;
    std::vector<uint64_t> visited;  // the search and the position that each state was last gone into at
    uint64_t searches = 0;
    std::vector<int> consuming;
    std::vector<Step> stack;
    Threads current, next;
    Captures scratch;
    DeadEnds* dead = nullptr;
    bool recording = false;
    int recordFrom = 0;       // the states after this position are noted as dead ends
    size_t explorations = 0;  // the states gone into since they were last counted
};

// Runs any program by trying its ways one after another, as ECMAScript describes matching, with a step counted for
// each instruction and each way gone back from, and the ways still to try kept on a stack of its own.
class Backtracker {
public:
    Backtracker(const Program& program, std::wstring_view subject, size_t& budget)
        : program(program),
          subject(subject),
          budget(budget),
          most(std::max(kFewestEntries, kEntriesPerCharacterAndInstruction * (subject.size() + program.Size()))) {}

    // As SideBySide::Search.
    bool Search(int start, bool anchored, bool notEmpty, Captures& match) {
        const int length = static_cast<int>(subject.size());
        const Prefilter& prefilter = program.Start();
        for (int from = start; from <= length; ++from) {
            if (!anchored && prefilter) {
                from = static_cast<int>(prefilter.Next(subject, from));
                // Every match takes a character.
                if (from >= length)
                    break;
            }
            captures.assign(program.Slots(), -1);
            registers.assign(program.CheckedDepth(), -1);
            stack.clear();
            int position = from;
            if (Run(0, position, from, notEmpty)) {
                match = captures;
                return true;
            }
            if (anchored)
                break;
        }
        return false;
    }

private:
    static constexpr size_t kFewestEntries = size_t{1} << 20;
    static constexpr size_t kEntriesPerCharacterAndInstruction = 16;

    struct Entry {
        enum Kind { kWay, kCapture, kRegister };
        Kind kind;
        int a, b;  // a way's instruction and position; a capture's or register's index and value before
    };

    void Spend(size_t steps = 1) {
        if (budget < steps)
            throw OException("The text takes too long to search with this pattern");
        budget -= steps;
    }

    void Push(Entry::Kind kind, int a, int b) {
        if (stack.size() >= most)
            throw OException("The text takes too long to search with this pattern");
        stack.push_back({kind, a, b});
    }

    // Goes back to the last way left to try above `base`, putting back what was changed since; false when none is.
    bool Backtrack(size_t base, int& pc, int& position) {
        while (stack.size() > base) {
            const Entry entry = stack.back();
            stack.pop_back();
            Spend();
            switch (entry.kind) {
            case Entry::kWay:
                pc = entry.a;
                position = entry.b;
                return true;
            case Entry::kCapture:
                captures[entry.a] = entry.b;
                break;
            case Entry::kRegister:
                registers[entry.a] = entry.b;
                break;
            }
        }
        return false;
    }

    bool Refers(int group, int& position, bool backward) const {
        const int from = captures[2 * group], to = captures[2 * group + 1];
        if (from < 0 || to < 0)
            return true;
        const int length = to - from;
        const int at = backward ? position - length : position;
        if (at < 0 || at + length > static_cast<int>(subject.size()))
            return false;
        for (int i = 0; i < length; ++i) {
            if (!program.Same(subject[from + i], subject[at + i]))
                return false;
        }
        position = backward ? at : at + length;
        return true;
    }

    // Runs from `pc` at `position` to the match, or to the end of the lookaround that `pc` is in, and leaves
    // `position` there; false when no way gets there.
    bool Run(int pc, int& position, int start, bool notEmpty) {
        const size_t base = stack.size();
        const int length = static_cast<int>(subject.size());
        for (;;) {
            Spend();
            const Instruction& instruction = program[pc];
            bool holds = true;
            switch (instruction.op) {
            case Instruction::kCharacter:
            case Instruction::kSet:
                if (instruction.backward) {
                    holds = position > 0 && program.Accepts(instruction, subject[position - 1]);
                    position -= holds;
                } else {
                    holds = position < length && program.Accepts(instruction, subject[position]);
                    position += holds;
                }
                ++pc;
                break;
            case Instruction::kSplit:
                Push(Entry::kWay, instruction.y, position);
                pc = instruction.x;
                break;
            case Instruction::kJump:
                pc = instruction.x;
                break;
            case Instruction::kSave:
                Push(Entry::kCapture, instruction.x, captures[instruction.x]);
                captures[instruction.x] = position;
                ++pc;
                break;
            case Instruction::kClear:
                for (int slot = instruction.x; slot < instruction.y; ++slot) {
                    Push(Entry::kCapture, slot, captures[slot]);
                    captures[slot] = -1;
                }
                ++pc;
                break;
            case Instruction::kMark:
                Push(Entry::kRegister, instruction.x, registers[instruction.x]);
                registers[instruction.x] = position;
                ++pc;
                break;
            case Instruction::kCheck:
                holds = registers[instruction.x] != position;
                ++pc;
                break;
            case Instruction::kBegin:
            case Instruction::kEnd:
            case Instruction::kWordBoundary:
            case Instruction::kNotWordBoundary:
                holds = Holds(instruction, subject, position);
                ++pc;
                break;
            case Instruction::kBackReference: {
                const int from = captures[2 * instruction.x], to = captures[2 * instruction.x + 1];
                Spend(from >= 0 && to >= 0 ? to - from : 0);
                holds = Refers(instruction.x, position, instruction.backward);
                ++pc;
                break;
            }
            case Instruction::kLook: {
                const size_t look = stack.size();
                const size_t kept = saved.size();
                saved.insert(saved.end(), captures.begin() + instruction.y, captures.begin() + instruction.z);
                int at = position;
                const bool matched = Run(pc + 1, at, start, false);
                if (matched == instruction.negative) {
                    // A negative lookaround that matched puts its groups back as they were.
                    if (matched) {
                        int ignored = 0, unused = 0;
                        while (Backtrack(look, ignored, unused)) {
                        }
                    }
                    holds = false;
                } else if (matched) {
                    // What the lookaround matched stays, and no way inside it is tried again.
                    stack.resize(look);
                    for (int slot = instruction.y; slot < instruction.z; ++slot) {
                        if (captures[slot] != saved[kept + slot - instruction.y])
                            Push(Entry::kCapture, slot, saved[kept + slot - instruction.y]);
                    }
                }
                saved.resize(kept);
                pc = instruction.x;
                break;
            }
            case Instruction::kSucceed:
                return true;
            case Instruction::kMatch:
                if (!notEmpty || position != start)
                    return true;
                holds = false;
                break;
            }
            if (!holds && !Backtrack(base, pc, position))
                return false;
        }
    }

    const Program& program;
    std::wstring_view subject;
    size_t& budget;
    size_t most;  // the entries that the stack may hold
    Captures captures;
    std::vector<int> registers;
    std::vector<Entry> stack;
    std::vector<int> saved;  // the groups of the lookarounds under way, as they were before
};

// Runs a program without choices right through from each place where a match can begin.
class StraightRun {
public:
    StraightRun(const Program& program, std::wstring_view subject, size_t& budget)
        : program(program), subject(subject), budget(budget) {}

    // As SideBySide::Search.
    bool Search(int start, bool anchored, bool notEmpty, Captures& match) {
        const int length = static_cast<int>(subject.size());
        const Prefilter& prefilter = program.Start();
        match.assign(program.Slots(), -1);
        for (int from = start; from <= length; ++from) {
            if (!anchored && prefilter) {
                from = static_cast<int>(prefilter.Next(subject, from));
                if (from >= length)
                    break;
            }
            if (budget < program.Size())
                throw OException("The text is too long to search with this pattern");
            budget -= program.Size();
            if (From(from, notEmpty, match))
                return true;
            if (anchored)
                break;
        }
        return false;
    }

private:
    bool From(int start, bool notEmpty, Captures& match) const {
        const int length = static_cast<int>(subject.size());
        int position = start;
        for (int pc = 0;; ++pc) {
            const Instruction& instruction = program[pc];
            switch (instruction.op) {
            case Instruction::kCharacter:
            case Instruction::kSet:
                if (position >= length || !program.Accepts(instruction, subject[position]))
                    return false;
                ++position;
                break;
            case Instruction::kSave:
                match[instruction.x] = position;
                break;
            case Instruction::kClear:
                std::fill(match.begin() + instruction.x, match.begin() + instruction.y, -1);
                break;
            case Instruction::kMatch:
                return !notEmpty || position != start;
            default:
                if (!Holds(instruction, subject, position))
                    return false;
            }
        }
    }

    const Program& program;
    std::wstring_view subject;
    size_t& budget;
};

// A deterministic automaton over a program without backreferences or lookarounds, built as the searches need its
// states: each state is the list of the instructions that the ways under way are at, in the order of priority, those
// that wait for a character, the match, and the assertions that wait for the character after the place, with the
// kind of the character before it. One step of a search is one lookup of a table, by the state and the kind of the
// next character, or the text's edge, which resolves the assertions and then takes the character. Forward, it finds
// where the first match from a place ends, as SideBySide::Search would: the ways below a match in priority are cut,
// and new ways begin at each place until a match is found. Backward, over the program compiled to run backward, it
// keeps every way and finds where the matches that end at a place may begin. The states that it has built, the bytes
// that they hold, and the work of building them and of the steps, are bounded: an automaton that would need more
// gives up, and the searches go on without it.
class Automaton {
public:
    Automaton(const Program& program, const std::vector<Instruction>& code, bool forward, size_t length)
        : program(program),
          code(code),
          forward(forward),
          flagBits(program.CheckedDepth()),
          visited(code.size() << flagBits, 0),
          mostWork((length + 2) * (code.size() + kWorkPerCharacter) + code.size() * kWorkPerInstruction) {
        MakeClasses();
    }

    // In `end`, the end of the first match from `start` (at `start` alone when `anchored`), which must not be empty
    // when `notEmpty`, and in `from` the last place before it where no way was under way, at or past which the match
    // begins; false when there is none, and nothing when the automaton gives up. With `deadEnds`, the states that a
    // search finds to lead nowhere past the match's end are kept for each place, and later searches drop the ways
    // that come to them.
    std::optional<bool> Search(std::wstring_view subject, int start, bool anchored, bool notEmpty, bool deadEnds,
                               int& end, int& from) {
        if (gaveUp)
            return std::nullopt;
        const int length = static_cast<int>(subject.size());
        const Prefilter& prefilter = program.Start();
        deadEnds = deadEnds && !tailsGaveOut;
        const int before = start > 0 ? KindOf(subject[start - 1]) : kEdge;
        int state = anchored ? Begin(notEmpty, false, before) : Begin(false, true, before);
        if (state < 0)
            return std::nullopt;
        bool found = false;
        from = start;
        int position = start;
        for (;;) {
            if (states[state].idle) {
                if (prefilter) {
                    const int next = static_cast<int>(prefilter.Next(subject, position));
                    // Every match takes a character.
                    if (next >= length)
                        break;
                    if (next != position) {
                        position = next;
                        state = Begin(false, true, KindOf(subject[position - 1]));
                        if (state < 0)
                            return std::nullopt;
                    }
                }
                from = position;
            }
            if (const uint16_t tail = deadEnds && settled ? Tail(position) : 0; tail != 0 && !(tail & kProvisional)) {
                state = Without(state, tail - 1);
                if (state < 0)
                    return std::nullopt;
            }
            const int step = Next(state, position < length ? Column(subject[position]) : EdgeColumn());
            if (step < 0)
                return std::nullopt;
            const State& at = states[state];
            if (step & kMatches) {
                if (found && deadEnds)
                    Settle(false);
                found = true;
                end = position;
            } else if (found && deadEnds && !at.dead) {
                Note(position, state);
            }
            if (at.dead || position >= length)
                break;
            state = step >> 1;
            ++position;
        }
        if (found && deadEnds)
            Settle(true);
        return found;
    }

    // Where the first match that ends at `end` begins, at `from` or later, as a backward automaton finds it: the
    // first place that a way of it matches at, or -1 when none does; nothing when it gives up.
    std::optional<int> Beginning(std::wstring_view subject, int end, int from) {
        const int after = end < static_cast<int>(subject.size()) ? KindOf(subject[end]) : kEdge;
        int state = gaveUp ? -1 : Begin(false, false, after);
        if (state < 0)
            return std::nullopt;
        int beginning = -1;
        for (int position = end;; --position) {
            const int step = Next(state, position > 0 ? Column(subject[position - 1]) : EdgeColumn());
            if (step < 0)
                return std::nullopt;
            if (step & kMatches)
                beginning = position;
            if (states[state].dead || position == from)
                break;
            state = step >> 1;
        }
        return beginning;
    }

private:
    static constexpr size_t kWorkPerCharacter = 16;
    static constexpr size_t kWorkPerInstruction = 1024;
    static constexpr size_t kMostTableEntries = size_t{1} << 18;
    static constexpr int kMostStates = 0x7FFE;
    // What the states may hold together, their lists, their keys and their rows of the table.
    static constexpr size_t kMostBytes = size_t{16} << 20;
    static constexpr size_t kIndexEntryBytes = 64;
    static constexpr size_t kMostReductions = 4096;
    static constexpr uint16_t kProvisional = 0x8000;
    // A step of the table: the state gone into, shifted by one, and whether a match ends before the character.
    static constexpr int kMatches = 1;
    // The kinds of character on either side of a place, as the assertions see them.
    static constexpr int kEdge = 0, kOther = 1, kWord = 2;
    // An entry of a state's list: the instruction, and for an assertion the checked loops whose turn began here.
    static constexpr int kFlagsShift = 16;

    struct State {
        std::vector<int> waiting;  // the ways' entries, by priority
        bool seeking = false;      // new ways began here, and begin at the next place too when no match is found
        bool idle = false;         // the ways began here alone
        bool dead = false;
        bool notEmpty = false;                // the match isn't taken here, where the search began
        int before = kEdge;                   // the kind of the character before the place, when an assertion waits
        int lastDead = -1, lastWithout = -1;  // the last state whose ways were dropped from this one, and the result
    };

    int KindOf(wchar_t c) const { return words && IsWordCharacter(c) ? kWord : kOther; }

    static bool IsAssertion(const Instruction& instruction) {
        switch (instruction.op) {
        case Instruction::kBegin:
        case Instruction::kEnd:
        case Instruction::kWordBoundary:
        case Instruction::kNotWordBoundary:
            return true;
        default:
            return false;
        }
    }

    // Whether an assertion holds between characters of these kinds, `before` the place as the automaton goes and
    // `after` it.
    bool Holds(const Instruction& instruction, int before, int after) const {
        const int left = forward ? before : after, right = forward ? after : before;
        switch (instruction.op) {
        case Instruction::kBegin:
            return left == kEdge;
        case Instruction::kEnd:
            return right == kEdge;
        case Instruction::kWordBoundary:
            return (left == kWord) != (right == kWord);
        default:
            return (left == kWord) == (right == kWord);
        }
    }

    // The characters that every instruction takes alike, and that are alike to the assertions, belong to one class,
    // and a state's table has a column for each and one for the text's edge: the ASCII ones by a map, the others by
    // the ranges that the instructions' sets and characters bound.
    void MakeClasses() {
        std::vector<int> bounds{0, 0x10000};
        std::vector<int> consuming;
        for (int pc = 0; pc < static_cast<int>(code.size()); ++pc) {
            const Instruction& instruction = code[pc];
            words = words || instruction.op == Instruction::kWordBoundary ||
                    instruction.op == Instruction::kNotWordBoundary;
            if (instruction.op == Instruction::kCharacter) {
                bounds.push_back(instruction.character);
                bounds.push_back(instruction.character + 1);
            } else if (instruction.op == Instruction::kSet) {
                for (const auto& [first, last] : program.Set(instruction.x).Ranges()) {
                    bounds.push_back(first);
                    bounds.push_back(last + 1);
                }
            } else {
                continue;
            }
            consuming.push_back(pc);
        }
        if (words) {
            for (const auto& [first, last] :
                 {std::pair(L'0', L'9'), std::pair(L'A', L'Z'), std::pair(L'_', L'_'), std::pair(L'a', L'z')}) {
                bounds.push_back(first);
                bounds.push_back(last + 1);
            }
        }
        std::ranges::sort(bounds);
        bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
        bounds.pop_back();
        work += bounds.size() * (consuming.size() + 1);
        if (bounds.size() * (consuming.size() + 1) > kMostTableEntries) {
            gaveUp = true;
            return;
        }
        std::map<std::vector<bool>, int> classOf;
        for (const int first : bounds) {
            std::vector<bool> takes;
            for (const int pc : consuming)
                takes.push_back(program.Accepts(code[pc], static_cast<wchar_t>(first)));
            takes.push_back(KindOf(static_cast<wchar_t>(first)) == kWord);
            const auto [entry, added] = classOf.emplace(std::move(takes), static_cast<int>(classOf.size()));
            if (added)
                representative.push_back(static_cast<wchar_t>(first));
            starts.push_back(static_cast<wchar_t>(first));
            rangeClass.push_back(entry->second);
        }
        for (int c = 0; c < 128; ++c)
            ascii[c] = ClassOf(static_cast<wchar_t>(c));
    }

    int ClassOf(wchar_t c) const {
        return rangeClass[std::upper_bound(starts.begin(), starts.end(), c) - starts.begin() - 1];
    }

    int Column(wchar_t c) const { return c < 128 ? ascii[c] : ClassOf(c); }
    int EdgeColumn() const { return static_cast<int>(representative.size()); }
    size_t Columns() const { return representative.size() + 1; }

    // The step from `state` by the character of `column`, or at the text's edge; -1 when the automaton gives up.
    int Next(int state, int column) {
        if (++work > mostWork) {
            gaveUp = true;
            return -1;
        }
        const size_t entry = static_cast<size_t>(state) * Columns() + column;
        if (table[entry] < 0)
            table[entry] = Step(state, column);
        return table[entry];
    }

    // What the ways of `state` come to with the character of `column` after the place, or the text's edge: the
    // assertions resolved, whether a match ends here, and the state that taking the character goes into.
    int Step(int state, int column) {
        const bool edge = column == EdgeColumn();
        const int after = edge ? kEdge : KindOf(representative[column]);
        const State& from = states[state];
        std::vector<int> ways;
        ++stamp;
        for (const int entry : from.waiting) {
            const int pc = entry & ((1 << kFlagsShift) - 1);
            if (Close(pc, static_cast<unsigned>(entry) >> kFlagsShift, ways, from.notEmpty, from.before, after) &&
                forward)
                break;
        }
        work += from.waiting.size() + ways.size();
        const bool matches = std::ranges::any_of(ways, [&](int pc) { return code[pc].op == Instruction::kMatch; });
        if (edge)
            return matches ? kMatches : 0;
        const wchar_t c = representative[column];
        const bool seeking = from.seeking && !matches;
        std::vector<int> next;
        ++stamp;
        bool matched = false;
        for (const int pc : ways) {
            if (code[pc].op == Instruction::kMatch)
                continue;
            if (program.Accepts(code[pc], c) && Close(pc + 1, 0, next, false, after, -1) && forward) {
                matched = true;
                break;
            }
        }
        const bool idle = seeking && !matched && next.empty();
        if (seeking && !matched)
            Close(0, 0, next, false, after, -1);
        const int made = Make(std::move(next), seeking && !matched, idle, false, after);
        return made < 0 ? -1 : (made << 1) | (matches ? kMatches : 0);
    }

    // The first state of a search: a forward one's where the ways begin, and go on beginning when `seeking`, or a
    // backward one's at the end of a match; `before` is the kind of the character before the place.
    int Begin(bool notEmpty, bool seeking, int before) {
        int& made = first[notEmpty][seeking][before];
        if (made < 0) {
            std::vector<int> waiting;
            ++stamp;
            Close(0, 0, waiting, notEmpty, before, -1);
            made = Make(std::move(waiting), seeking, seeking, notEmpty, before);
        }
        return made;
    }

    // `state` without the ways of `dead`, which lead nowhere.
    int Without(int state, int dead) {
        if (states[state].lastDead == dead)
            return states[state].lastWithout;
        const auto key = (static_cast<uint32_t>(state) << 16) | static_cast<uint32_t>(dead);
        if (const auto found = without.find(key); found != without.end()) {
            states[state].lastDead = dead;
            states[state].lastWithout = found->second;
            return found->second;
        }
        if (work > mostWork) {
            gaveUp = true;
            return -1;
        }
        // Where the searches come to few states, few pairs of them meet; where they come to many, the dead ends
        // seldom end a search, and the searches go on without them.
        if (without.size() >= kMostReductions) {
            tailsGaveOut = true;
            return state;
        }
        std::vector<int> waiting;
        const std::vector<int>& drop = states[dead].waiting;
        for (const int entry : states[state].waiting) {
            if (std::ranges::find(drop, entry) == drop.end())
                waiting.push_back(entry);
        }
        work += states[state].waiting.size() * drop.size();
        const State& reducing = states[state];
        const int reduced = Make(std::move(waiting), reducing.seeking, false, reducing.notEmpty, reducing.before);
        if (reduced >= 0) {
            without.emplace(key, reduced);
            states[state].lastDead = dead;
            states[state].lastWithout = reduced;
        }
        return reduced;
    }

    // Adds to `waiting` what `start`, with the checked loops `flags`, leads to without taking a character, as
    // SideBySide::Add does, and, going forward, nothing past the match: true when the match was added. The
    // assertions are resolved by the kinds of the characters `before` and `after` the place, or wait in `waiting`
    // where the one after is yet to come (`after` -1).
    bool Close(int start, unsigned flags, std::vector<int>& waiting, bool notEmpty, int before, int after) {
        stack.clear();
        stack.emplace_back(start, flags);
        while (!stack.empty()) {
            const auto [pc, flags] = stack.back();
            stack.pop_back();
            const Instruction& instruction = code[pc];
            const bool waits = Consumes(instruction) || instruction.op == Instruction::kMatch;
            const size_t key = (static_cast<size_t>(pc) << flagBits) | (waits ? 0 : flags);
            if (visited[key] == stamp)
                continue;
            visited[key] = stamp;
            ++work;
            switch (instruction.op) {
            case Instruction::kJump:
                stack.emplace_back(instruction.x, flags);
                break;
            case Instruction::kSplit:
                stack.emplace_back(instruction.y, flags);
                stack.emplace_back(instruction.x, flags);
                break;
            case Instruction::kMark:
                stack.emplace_back(pc + 1, flags | (1u << instruction.x));
                break;
            case Instruction::kCheck:
                if (!(flags & (1u << instruction.x)))
                    stack.emplace_back(pc + 1, flags);
                break;
            case Instruction::kMatch:
                if (notEmpty)
                    break;
                waiting.push_back(pc);
                if (forward)
                    return true;
                break;
            case Instruction::kCharacter:
            case Instruction::kSet:
                waiting.push_back(pc);
                break;
            case Instruction::kBegin:
            case Instruction::kEnd:
            case Instruction::kWordBoundary:
            case Instruction::kNotWordBoundary:
                if (after < 0)
                    waiting.push_back(pc | static_cast<int>(flags << kFlagsShift));
                else if (Holds(instruction, before, after))
                    stack.emplace_back(pc + 1, flags);
                break;
            default:
                stack.emplace_back(pc + 1, flags);
            }
        }
        return false;
    }

    // The state of these ways, made when it is new; -1 when the automaton gives up. What the ways were begun
    // with, and the kind of the character before the place, make a state of their own only where an assertion
    // waits.
    int Make(std::vector<int> waiting, bool seeking, bool idle, bool notEmpty, int before) {
        const bool asserts = std::ranges::any_of(
            waiting, [&](int entry) { return IsAssertion(code[entry & ((1 << kFlagsShift) - 1)]); });
        if (!asserts) {
            notEmpty = false;
            before = kEdge;
        }
        std::string key(reinterpret_cast<const char*>(waiting.data()), waiting.size() * sizeof(int));
        key += static_cast<char>((seeking ? 1 : 0) | (idle ? 2 : 0) | (notEmpty ? 4 : 0) | (before << 3));
        work += waiting.size();
        const auto found = index.find(key);
        if (found != index.end())
            return found->second;
        // A state's own record, its list and its key, the index's entry for it, and its row of the table.
        const size_t bytes = sizeof(State) + 2 * key.size() + kIndexEntryBytes + Columns() * sizeof(int);
        if (states.size() >= kMostStates || (states.size() + 1) * Columns() > kMostTableEntries ||
            held + bytes > kMostBytes || work > mostWork) {
            gaveUp = true;
            return -1;
        }
        held += bytes;
        State state;
        state.dead = waiting.empty() && !seeking;
        state.seeking = seeking;
        state.idle = idle;
        state.notEmpty = notEmpty;
        state.before = before;
        state.waiting = std::move(waiting);
        states.push_back(std::move(state));
        table.resize(states.size() * Columns(), -1);
        index.emplace(std::move(key), static_cast<int>(states.size() - 1));
        return static_cast<int>(states.size() - 1);
    }

    // What a search noted at `position`: 1 + a state that leads nowhere from there, or 0; with kProvisional when
    // the search under way noted it.
    uint16_t Tail(int position) {
        if (position >= notedEnd || position < tails.front().from)
            return 0;
        if (cursor >= tails.size() || tails[cursor].from > position)
            cursor = std::upper_bound(tails.begin(), tails.end(), position,
                                      [](int position, const NotedTail& tail) { return position < tail.from; }) -
                     tails.begin() - 1;
        while (cursor + 1 < tails.size() && tails[cursor + 1].from <= position)
            ++cursor;
        const uint16_t tail = tails[cursor].state;
        return tail != 0 && cursor >= provisional ? tail | kProvisional : tail;
    }

    // Notes provisionally that `state` leads nowhere from `position`, where no search noted anything yet: the
    // searches go on from the end of a match, so what they note comes after what was noted before.
    void Note(int position, int state) {
        if (position < notedEnd)
            return;
        const auto tail = static_cast<uint16_t>(state + 1);
        const bool ownLast = tails.size() > provisional;
        if (position > notedEnd && !(ownLast && tails.back().state == 0))
            tails.push_back({notedEnd, 0});
        if (position > notedEnd || !ownLast || tails.back().state != tail)
            tails.push_back({position, tail});
        notedEnd = position + 1;
    }

    // Once a search has found its match, the states past its end lead nowhere: they are noted as such
    // provisionally, and then settled as dead ends when the search ends, or forgotten when a match further on shows
    // that they led to it.
    void Settle(bool dead) {
        if (dead) {
            settled = settled || tails.size() > provisional;
            provisional = tails.size();
            settledEnd = notedEnd;
        } else {
            tails.resize(provisional);
            notedEnd = settledEnd;
        }
    }

    const Program& program;
    const std::vector<Instruction>& code;
    const bool forward;
    const int flagBits;
    std::vector<uint64_t> visited;  // the step that each instruction was last gone into in
    uint64_t stamp = 0;
    std::vector<std::pair<int, unsigned>> stack;
    std::array<int, 128> ascii{};
    std::vector<wchar_t> starts;  // the first character of each range
    std::vector<int> rangeClass;
    std::vector<wchar_t> representative;  // a character of each class
    std::vector<State> states;
    std::unordered_map<std::string, int> index;
    std::vector<int> table;  // the state that each state goes into by a character of each class; -1 when not yet
    int first[2][2][3] = {{{-1, -1, -1}, {-1, -1, -1}}, {{-1, -1, -1}, {-1, -1, -1}}};
    bool words = false;  // whether the program asks whether a place is at a word's edge
    size_t held = 0;     // the bytes that the states hold
    std::unordered_map<uint32_t, int> without;
    // From each place on to the next one's, 1 + a state that leads nowhere from there, or 0; of the places before
    // `notedEnd`, those of the entries from `provisional` on noted by the search under way. Where the searches
    // come to the same state place after place, one entry stands for them all.
    struct NotedTail {
        int from;
        uint16_t state;
    };
    std::vector<NotedTail> tails;
    size_t provisional = 0, cursor = 0;
    int notedEnd = 0, settledEnd = 0;
    bool settled = false;  // whether any place has a dead end
    bool tailsGaveOut = false;
    size_t work = 0;
    const size_t mostWork;
    bool gaveUp = false;
};

// Every match, or the first: after an empty match, a match that isn't empty at the same place, or else the next
// match one character on. `search` finds the first match from a position, as SideBySide::Search does. The groups are
// kept with `groups`.
template <class Search>
void AllMatches(std::wstring_view subject, bool firstOnly, DeadEnds* deadEnds, Search search,
                const std::function<void(const Captures&)>& each) {
    Captures match;
    bool afterEmpty = false;
    for (int start = 0;;) {
        if (deadEnds)
            deadEnds->Forget(start);
        bool found;
        if (afterEmpty) {
            if (start == static_cast<int>(subject.size()))
                break;
            found = search(start, true, true, match);
            if (!found)
                found = search(++start, false, false, match);
        } else {
            found = search(start, false, false, match);
        }
        if (!found)
            break;
        afterEmpty = match[0] == match[1];
        start = match[1];
        each(match);
        if (firstOnly)
            break;
    }
}

// Gives `each` every match, or the first, as the start and end of the whole match and then of each group with
// `groups`, or of the whole match alone.
void Matches(const OString& subject, const OString& pattern, int options, bool firstOnly, bool groups,
             const std::function<void(const Captures&)>& each) {
    std::optional<Program> program;
    try {
        program.emplace(pattern, options);
    } catch (const Invalid&) {
        return;
    }
    const std::wstring_view text(subject.begin(), subject.end());
    const size_t length = text.size();
    if (program->Backtracks()) {
        size_t budget = std::max(kFewestBacktrackingSteps,
                                 (length + 2) * (program->Size() + 1) * kBacktrackingStepsPerCharacterAndInstruction);
        Backtracker backtracker(*program, text, budget);
        return AllMatches(
            text, firstOnly, nullptr,
            [&](int start, bool anchored, bool notEmpty, Captures& match) {
                return backtracker.Search(start, anchored, notEmpty, match);
            },
            each);
    }
    size_t budget = (length + 2) * program->Size() * kStepsPerCharacterAndInstruction;
    if (program->Straight()) {
        StraightRun straight(*program, text, budget);
        return AllMatches(
            text, firstOnly, nullptr,
            [&](int start, bool anchored, bool notEmpty, Captures& match) {
                return straight.Search(start, anchored, notEmpty, match);
            },
            each);
    }
    SideBySide sideBySide(*program, groups);
    std::optional<DeadEnds> deadEnds;
    if (!program->Automatic()) {
        if (!firstOnly)
            deadEnds.emplace(length, program->Size());
        DeadEnds* const passOver = deadEnds ? &*deadEnds : nullptr;
        return AllMatches(
            text, firstOnly, passOver,
            [&](int start, bool anchored, bool notEmpty, Captures& match) {
                return sideBySide.Search(text, start, anchored, notEmpty, budget, passOver, match);
            },
            each);
    }
    // The automata find where each match ends and begins, and the side-by-side run works out its groups over it
    // alone. Once they give up, the side-by-side run searches on by itself.
    Automaton ends(*program, program->Code(), true, length), beginnings(*program, program->Reversed(), false, length);
    const auto search = [&](int start, bool anchored, bool notEmpty, Captures& match) {
        int end = 0, from = 0;
        if (const std::optional<bool> found = ends.Search(text, start, anchored, notEmpty, !firstOnly, end, from)) {
            if (!*found)
                return false;
            const std::optional<int> begin = anchored ? start : beginnings.Beginning(text, end, from);
            // A match that the backward automaton finds no beginning for is looked for again without the automata.
            if (begin && *begin >= 0) {
                if (!groups) {
                    match.assign({*begin, end});
                    return true;
                }
                return sideBySide.Search(text, *begin, true, notEmpty, budget, nullptr, match, end);
            }
        }
        if (!firstOnly && !deadEnds)
            deadEnds.emplace(length, program->Size());
        DeadEnds* const passOver = deadEnds ? &*deadEnds : nullptr;
        if (passOver)
            passOver->Forget(start);
        return sideBySide.Search(text, start, anchored, notEmpty, budget, passOver, match);
    };
    AllMatches(text, firstOnly, nullptr, search, each);
}

}  // namespace

int RegEx::Count(const OString& subject, const OString& pattern, int options) {
    int count = 0;
    Matches(subject, pattern, options, false, false, [&](const Captures&) { ++count; });
    return count;
}

bool RegEx::Match(const OString& subject, const OString& pattern, int options) {
    bool found = false;
    Matches(subject, pattern, options, true, false, [&](const Captures&) { found = true; });
    return found;
}

bool RegEx::Match(const OString& subject, const OString& pattern, OStringArray& groups, int options) {
    groups.RemoveAll();
    bool found = false;
    Matches(subject, pattern, options, true, true, [&](const Captures& match) {
        found = true;
        for (size_t group = 0; group < match.size(); group += 2)
            groups.Add(match[group] < 0 ? OString() : subject.Mid(match[group], match[group + 1] - match[group]));
    });
    return found;
}

int RegEx::Split(const OString& subject, const OString& pattern, OStringArray& parts, int options) {
    parts.RemoveAll();
    int rest = 0;
    Matches(subject, pattern, options, false, false, [&](const Captures& match) {
        parts.Add(subject.Mid(rest, match[0] - rest));
        rest = match[1];
    });
    if (subject.IsEmpty()) {
        // As JavaScript splits an empty text: into no piece when the pattern matches it, else into one empty piece.
        const bool matched = !parts.IsEmpty();
        parts.RemoveAll();
        if (!matched)
            parts.Add(subject);
        return parts.GetSize();
    }
    parts.Add(subject.Mid(rest));
    return parts.GetSize();
}
