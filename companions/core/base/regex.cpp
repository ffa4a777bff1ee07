#include "core/base/regex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <future>
#include <locale>
#include <regex>

#include "core/base/exception.h"
#include "core/base/handles.h"

// Patterns are compiled to a small program that runs over the subject once, with every way through the pattern kept
// side by side in the order that a backtracking matcher would try them. So a search costs the subject's length times
// the program's, whatever the text, and finds what the standard matcher would find, groups included. Counting and
// splitting search on from the end of each match, and skip the states that an earlier search saw lead nowhere, so
// finding every match costs no more than that either, while those states fit the few kept for each character and
// instruction. Every state gone into counts against a budget in proportion to the subject's and the program's
// lengths, which a search that would need more is refused with an exception for.
//
// Backreferences, lookaheads and the rarer corners of the syntax can't run that way. Such a pattern is left to the
// standard matcher, on a subject of at most a kibibyte, and each search of that matcher is given a number of steps in
// proportion to the subject's and the pattern's lengths, and all the searches of a count or a split sixteen times
// that: a search that needs more, as backtracking can on a short text, is refused with an exception, and so is a
// longer subject.

namespace {

// One match, as the start and end of the whole match and then of each group; -1 for a group that took no part.
using Captures = std::vector<int>;
using MatchList = std::vector<Captures>;

constexpr int kLongestShortSubject = 128;
constexpr int kLongestBacktrackedSubject = 1024;
constexpr size_t kBaseStack = size_t{1} << 20;
constexpr size_t kStackPerCharacter = 4096;
constexpr size_t kLargestProgram = 20000;
// What all the searches of one call may cost together, in steps per character and instruction.
constexpr size_t kStepsPerCharacterAndInstruction = 64;
// The standard matcher's steps, as it looks at and moves over the subject, for each character and pattern character,
// and at least.
constexpr size_t kBacktrackingStepsPerCharacter = 64;
constexpr size_t kFewestBacktrackingSteps = size_t{1} << 17;
// What all the searches of one count or split may spend together, in the steps that one search may spend.
constexpr size_t kBacktrackingSearchesPerCall = 16;

// A construct that only the standard matcher handles, or that isn't a pattern at all.
struct Unsupported {};

const std::ctype<wchar_t>& Ctype() {
    static const std::locale locale;
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

// The classes that \d, \s and \w stand for. They are the same in every locale, and with or without ignoring case: a
// digit is 0 to 9 alone, a word character a Latin letter, a digit or _, and a space one of the fixed list below.
enum class Shorthand { kDigit, kSpace, kWord };

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsWordCharacter(wchar_t c) {
    return IsDigit(c) || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}

// White space and line ends: tab, vertical tab, form feed, the space separators, the byte order mark, line feed,
// carriage return and the line and paragraph separators.
bool IsSpace(wchar_t c) {
    switch (c) {
    case L'\t':
    case L'\n':
    case L'\v':
    case L'\f':
    case L'\r':
    case L' ':
    case L'\u00A0':
    case L'\u1680':
    case L'\u2028':
    case L'\u2029':
    case L'\u202F':
    case L'\u205F':
    case L'\u3000':
    case L'\uFEFF':
        return true;
    default:
        return c >= L'\u2000' && c <= L'\u200A';
    }
}

bool IsIn(Shorthand shorthand, wchar_t c) {
    switch (shorthand) {
    case Shorthand::kDigit:
        return IsDigit(c);
    case Shorthand::kSpace:
        return IsSpace(c);
    default:
        return IsWordCharacter(c);
    }
}

struct CharacterClass {
    bool negated = false;
    std::vector<wchar_t> characters;
    std::vector<std::pair<wchar_t, wchar_t>> ranges;
    // \d, \s, \w, and whether each is negated.
    std::vector<std::pair<Shorthand, bool>> shorthands;

    bool Contains(wchar_t c, bool ignoreCase) const {
        const auto& ctype = Ctype();
        const wchar_t folded = ignoreCase ? ctype.tolower(c) : c;
        const bool inside = [&] {
            if (std::ranges::find(characters, folded) != characters.end())
                return true;
            for (const auto& [first, last] : ranges) {
                if (ignoreCase ? (first <= ctype.tolower(c) && ctype.tolower(c) <= last) ||
                                     (first <= ctype.toupper(c) && ctype.toupper(c) <= last)
                               : first <= c && c <= last)
                    return true;
            }
            return std::ranges::any_of(
                shorthands, [c](const auto& shorthand) { return IsIn(shorthand.first, c) != shorthand.second; });
        }();
        return inside != negated;
    }
};

struct Node {
    enum Kind {
        kSequence,
        kAlternatives,
        kCharacter,
        kAny,
        kClass,
        kBegin,
        kEnd,
        kWordBoundary,
        kNotWordBoundary,
        kGroup,
        kRepeat
    };
    Kind kind = kSequence;
    wchar_t character = 0;
    int index = 0;            // of the class, or of the group (-1 for one that doesn't capture)
    int least = 0, most = 0;  // most -1 for no limit
    bool lazy = false;
    std::vector<Node> children = {};
};

struct Instruction {
    enum Op { kCharacter, kAny, kClass, kSplit, kJump, kSave, kBegin, kEnd, kWordBoundary, kNotWordBoundary, kMatch };
    Op op;
    wchar_t character = 0;
    int x = 0, y = 0;  // a split's targets by priority; a jump's target, a save's slot or a class's index in x
};

class Parser {
public:
    explicit Parser(std::wstring_view pattern) : rest(pattern) {}

    Node Pattern() {
        Node node = Alternatives();
        if (!rest.empty())
            throw Unsupported();
        return node;
    }

    bool ignoreCase = false;
    int groups = 0;
    std::vector<CharacterClass> classes;

private:
    bool Take(wchar_t c) {
        const bool there = !rest.empty() && rest.front() == c;
        if (there)
            rest.remove_prefix(1);
        return there;
    }

    wchar_t Next() {
        if (rest.empty())
            throw Unsupported();
        const wchar_t c = rest.front();
        rest.remove_prefix(1);
        return c;
    }

    Node Alternatives() {
        Node alternatives{Node::kAlternatives};
        do
            alternatives.children.push_back(Sequence());
        while (Take(L'|'));
        return alternatives.children.size() == 1 ? std::move(alternatives.children.front()) : alternatives;
    }

    Node Sequence() {
        Node sequence{Node::kSequence};
        while (!rest.empty() && rest.front() != L'|' && rest.front() != L')')
            sequence.children.push_back(Quantified());
        return sequence;
    }

    Node Quantified() {
        Node atom = Atom();
        int least = 0, most = 0;
        if (Take(L'*'))
            least = 0, most = -1;
        else if (Take(L'+'))
            least = 1, most = -1;
        else if (Take(L'?'))
            least = 0, most = 1;
        else if (Take(L'{'))
            Bounds(least, most);
        else
            return atom;
        // The standard matcher lets a loop go round once more on nothing, which changes its groups: such a loop is
        // left to it.
        if ((atom.kind >= Node::kBegin && atom.kind <= Node::kNotWordBoundary) || (most == -1 && MatchesNothing(atom)))
            throw Unsupported();
        Node repeat{Node::kRepeat};
        repeat.least = least;
        repeat.most = most;
        repeat.lazy = Take(L'?');
        repeat.children.push_back(std::move(atom));
        if (!rest.empty() && std::wstring_view(L"*+?{").find(rest.front()) != std::wstring_view::npos)
            throw Unsupported();
        return repeat;
    }

    // Whether the node can match without taking a character.
    static bool MatchesNothing(const Node& node) {
        switch (node.kind) {
        case Node::kSequence:
            return std::ranges::all_of(node.children, MatchesNothing);
        case Node::kAlternatives:
            return std::ranges::any_of(node.children, MatchesNothing);
        case Node::kCharacter:
        case Node::kAny:
        case Node::kClass:
            return false;
        case Node::kGroup:
            return MatchesNothing(node.children.front());
        case Node::kRepeat:
            return node.least == 0 || MatchesNothing(node.children.front());
        default:
            return true;
        }
    }

    int Number() {
        int number = 0, digits = 0;
        for (; !rest.empty() && rest.front() >= L'0' && rest.front() <= L'9'; ++digits) {
            number = number * 10 + (Next() - L'0');
            if (number > 1000)
                throw Unsupported();
        }
        if (digits == 0)
            throw Unsupported();
        return number;
    }

    void Bounds(int& least, int& most) {
        least = most = Number();
        if (Take(L','))
            most = !rest.empty() && rest.front() == L'}' ? -1 : Number();
        if (!Take(L'}') || (most != -1 && most < least))
            throw Unsupported();
    }

    Node Atom() {
        const wchar_t c = Next();
        switch (c) {
        case L'(': {
            Node group{Node::kGroup};
            if (Take(L'?')) {
                if (!Take(L':'))
                    throw Unsupported();
                group.index = -1;
            } else {
                group.index = ++groups;
            }
            group.children.push_back(Alternatives());
            if (!Take(L')'))
                throw Unsupported();
            return group;
        }
        case L'.':
            return {Node::kAny};
        case L'^':
            return {Node::kBegin};
        case L'$':
            return {Node::kEnd};
        case L'[':
            return Class();
        case L'\\':
            return Escape();
        default:
            if (std::wstring_view(L")]{}*+?").find(c) != std::wstring_view::npos)
                throw Unsupported();
            return Character(c);
        }
    }

    static Node Character(wchar_t c) {
        Node node{Node::kCharacter};
        node.character = c;
        return node;
    }

    Node ClassNode(CharacterClass characterClass) {
        Node node{Node::kClass};
        node.index = static_cast<int>(classes.size());
        classes.push_back(std::move(characterClass));
        return node;
    }

    // \d, \s, \w and their negations; nothing for any other letter.
    static std::optional<std::pair<Shorthand, bool>> ShorthandEscape(wchar_t c) {
        const wchar_t lower = c | 0x20;
        if (c > 0x7F || (lower != L'd' && lower != L's' && lower != L'w'))
            return std::nullopt;
        const Shorthand shorthand = lower == L'd'   ? Shorthand::kDigit
                                    : lower == L's' ? Shorthand::kSpace
                                                    : Shorthand::kWord;
        return std::pair(shorthand, c != lower);
    }

    wchar_t Hex(int digits) {
        wchar_t value = 0;
        for (int i = 0; i < digits; ++i) {
            const wchar_t c = Next();
            const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                              : c >= L'a' && c <= L'f' ? c - L'a' + 10
                              : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                       : -1;
            if (digit < 0)
                throw Unsupported();
            value = static_cast<wchar_t>(value * 16 + digit);
        }
        return value;
    }

    // An escape that stands for one character, inside a class or outside it.
    std::optional<wchar_t> CharacterEscape(wchar_t c, bool inClass) {
        constexpr std::pair<wchar_t, wchar_t> kControls[] = {{L'0', L'\0'}, {L'f', L'\f'}, {L'n', L'\n'},
                                                             {L'r', L'\r'}, {L't', L'\t'}, {L'v', L'\v'}};
        for (const auto& [letter, value] : kControls) {
            if (c == letter)
                return value;
        }
        if (c == L'b' && inClass)
            return L'\b';
        if (c == L'x')
            return Hex(2);
        if (c == L'u')
            return Hex(4);
        // Backreferences, control letters and identity escapes of letters are left alone.
        if (c < 0x80 && (std::isalnum(static_cast<int>(c)) || c == L'_'))
            return std::nullopt;
        return c;
    }

    Node Escape() {
        const wchar_t c = Next();
        if (c == L'b')
            return {Node::kWordBoundary};
        if (c == L'B')
            return {Node::kNotWordBoundary};
        if (const auto shorthand = ShorthandEscape(c)) {
            CharacterClass characterClass;
            characterClass.shorthands.push_back(*shorthand);
            return ClassNode(std::move(characterClass));
        }
        const auto character = CharacterEscape(c, false);
        if (!character)
            throw Unsupported();
        return Character(*character);
    }

    // A character of a class, or nothing for a class escape, which `characterClass` then has.
    std::optional<wchar_t> ClassMember(CharacterClass& characterClass) {
        const wchar_t c = Next();
        if (c == L'[')
            throw Unsupported();
        if (c != L'\\')
            return c;
        const wchar_t escaped = Next();
        if (const auto shorthand = ShorthandEscape(escaped)) {
            characterClass.shorthands.push_back(*shorthand);
            return std::nullopt;
        }
        const auto character = CharacterEscape(escaped, true);
        if (!character)
            throw Unsupported();
        return character;
    }

    Node Class() {
        CharacterClass characterClass;
        characterClass.negated = Take(L'^');
        while (!Take(L']')) {
            const auto low = ClassMember(characterClass);
            if (rest.size() >= 2 && rest.front() == L'-' && rest[1] != L']') {
                rest.remove_prefix(1);
                const auto high = ClassMember(characterClass);
                if (!low || !high || *high < *low || (!rest.empty() && rest.front() == L'-'))
                    throw Unsupported();
                characterClass.ranges.emplace_back(*low, *high);
            } else if (low) {
                characterClass.characters.push_back(ignoreCase ? Ctype().tolower(*low) : *low);
            } else if (!rest.empty() && rest.front() == L'-' && rest.size() >= 2 && rest[1] != L']') {
                throw Unsupported();
            }
        }
        return ClassNode(std::move(characterClass));
    }

    std::wstring_view rest;
};

// The states of the program, at positions in one subject, from which no match can be reached. What follows from a
// state depends only on the subject and where in it the state is, so once a search has seen a way fail from there, a
// later search may drop any way that comes to it. The searches of one subject thus together go into each state at
// each position at most once past the matches' ends, and cost time linear in the subject. A state is looked up only
// when a way comes to it, so the lookups follow the states that the searches go into. The store holds at most eight
// states for each character and instruction, or two million for a short subject: once full, it keeps what it has and
// takes no more, and the searches that follow go where they must within their budget of steps.
class DeadEnds {
public:
    DeadEnds(size_t length, size_t instructions)
        : counts(length + 2),
          most(std::max(kFewestEntries, kEntriesPerCharacterAndInstruction * (length + instructions))) {}

    // The states that may still be added.
    size_t Room() const { return most - std::min(most, entries); }

    void Add(int position, int pc) {
        if (Room() == 0)
            return;
        if (4 * (entries + unused + 1) > 3 * table.size())
            Rebuild(SlotsFor(entries + 1));
        if (Insert(Key(position, pc))) {
            ++entries;
            ++counts[position];
        }
    }

    bool Contains(int position, int pc) const {
        if (table.empty() || position < behind)
            return false;
        const uint64_t key = Key(position, pc);
        for (size_t slot = Slot(key);; slot = (slot + 1) & (table.size() - 1)) {
            if (table[slot] == key)
                return true;
            if (table[slot] == kEmpty)
                return false;
        }
    }

    // Lets go of the states before `position`, where no later search goes, once they are most of those kept.
    void Forget(int position) {
        for (; behind < position && behind < static_cast<int>(counts.size()); ++behind) {
            entries -= counts[behind];
            unused += counts[behind];
            counts[behind] = 0;
        }
        if (unused >= kFewestSlots && unused > entries)
            Rebuild(SlotsFor(entries + 1));
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    static constexpr size_t kFewestSlots = 1024;
    static constexpr size_t kEntriesPerCharacterAndInstruction = 8;
    static constexpr size_t kFewestEntries = size_t{1} << 21;

    static uint64_t Key(int position, int pc) {
        return (static_cast<uint64_t>(position) << 32) | static_cast<uint32_t>(pc);
    }
    int PositionOf(uint64_t key) const { return static_cast<int>(key >> 32); }
    size_t Slot(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(table.size())));
    }

    bool Insert(uint64_t key) {
        for (size_t slot = Slot(key);; slot = (slot + 1) & (table.size() - 1)) {
            if (table[slot] == key)
                return false;
            if (table[slot] == kEmpty) {
                table[slot] = key;
                return true;
            }
        }
    }

    // A table that holds `count` states at most three quarters full.
    static size_t SlotsFor(size_t count) { return std::max(kFewestSlots, std::bit_ceil(count + count / 3 + 1)); }

    // Moves the states at `behind` and after into a table of `slots`, a power of two.
    void Rebuild(size_t slots) {
        std::vector<uint64_t> old(slots, kEmpty);
        std::swap(old, table);
        for (const uint64_t key : old) {
            if (key != kEmpty && PositionOf(key) >= behind)
                Insert(key);
        }
        unused = 0;
    }

    std::vector<int> counts;  // the states kept for each position
    std::vector<uint64_t> table;
    size_t most;
    size_t entries = 0;  // the states kept at `behind` and after
    size_t unused = 0;   // the states in the table before `behind`
    int behind = 0;      // where the states before are no longer looked at
};

class Program {
public:
    Program(const OString& pattern, int options) : ignoreCase(options & RegEx::kIgnoreCase) {
        Parser parser({pattern.begin(), pattern.end()});
        parser.ignoreCase = ignoreCase;
        const Node root = parser.Pattern();
        slots = 2 * (parser.groups + 1);
        classes = std::move(parser.classes);
        Emit({Instruction::kSave, 0, 0});
        Emit(root);
        Emit({Instruction::kSave, 0, 1});
        Emit({Instruction::kMatch});
        if (code[1].op == Instruction::kCharacter && !ignoreCase)
            firstCharacter = code[1].character;
        current.Resize(code.size(), slots);
        next.Resize(code.size(), slots);
    }

    // The first match that starts at `start` or later (at `start` alone when `anchored`), which must not be empty
    // when `notEmpty`; nothing when there is none. Each state that the search goes into, and each way that it moves on
    // by a character, counts against `budget`. With `deadEnds`, the search passes over the states that an earlier
    // search of the subject found to lead to no match, and adds those that it finds itself while there is room.
    std::optional<Captures> Search(std::wstring_view subject, int start, bool anchored, bool notEmpty, size_t& budget,
                                   DeadEnds* deadEnds = nullptr) const {
        std::optional<Captures> found;
        visited.assign(code.size(), -1);
        current.count = next.count = 0;
        explored.clear();
        dead = deadEnds;
        recording = deadEnds != nullptr;
        room = deadEnds ? deadEnds->Room() : 0;
        explorations = 0;
        Captures scratch(slots, -1);
        const int length = static_cast<int>(subject.size());
        for (int position = start;; ++position) {
            if (current.count == 0 && !found && !anchored && firstCharacter)
                position = Skip(subject, position);
            // What was seen before the match is found lies before its end, and leads on to it.
            if (!found && !anchored) {
                explored.clear();
                recording = deadEnds != nullptr;
            }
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
                const Instruction& instruction = code[pc];
                if (instruction.op == Instruction::kMatch) {
                    if (notEmpty && position == start)
                        continue;
                    found.emplace(current.Of(thread), current.Of(thread) + slots);
                    break;
                }
                if (position < length && Accepts(instruction, subject[position])) {
                    std::copy_n(current.Of(thread), slots, scratch.begin());
                    Add(next, pc + 1, subject, position + 1, scratch);
                }
            }
            std::swap(current, next);
            if (position >= length)
                break;
        }
        Spend(budget, 0);
        // Past the end of the match, only the ways that came before it in priority went on, and each of them failed.
        if (deadEnds && recording) {
            const int end = found ? (*found)[1] : start;
            for (const auto& [position, pc] : explored) {
                if (position > end)
                    deadEnds->Add(position, pc);
            }
        }
        return found;
    }

    size_t Size() const { return code.size(); }

private:
    struct Step {
        int pc;
        int slot = -1;  // for a step that puts a capture back as it was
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
        const int* Of(size_t thread) const { return captures.data() + thread * slots; }
    };

    // Takes the states gone into since the last time, and `moves`, from `budget`.
    void Spend(size_t& budget, size_t moves) const {
        const size_t steps = moves + explorations;
        explorations = 0;
        if (budget < steps)
            throw OException("The text is too long to search with this pattern");
        budget -= steps;
    }

    // Where a match that must begin with `firstCharacter` can next begin; the end when it can't.
    int Skip(std::wstring_view subject, int position) const {
        const size_t found = subject.find(*firstCharacter, position);
        return found == std::wstring_view::npos ? static_cast<int>(subject.size()) : static_cast<int>(found);
    }

    void Emit(const Instruction& instruction) {
        if (code.size() >= kLargestProgram)
            throw Unsupported();
        code.push_back(instruction);
    }

    int Here() const { return static_cast<int>(code.size()); }

    void Emit(const Node& node) {
        switch (node.kind) {
        case Node::kSequence:
            for (const Node& child : node.children)
                Emit(child);
            break;
        case Node::kAlternatives: {
            std::vector<int> jumps;
            for (size_t i = 0; i < node.children.size(); ++i) {
                const bool last = i + 1 == node.children.size();
                const int split = Here();
                if (!last)
                    Emit({Instruction::kSplit, 0, split + 1});
                Emit(node.children[i]);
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
            Emit({Instruction::kCharacter, ignoreCase ? Ctype().tolower(node.character) : node.character});
            break;
        case Node::kAny:
            Emit({Instruction::kAny});
            break;
        case Node::kClass:
            Emit({Instruction::kClass, 0, node.index});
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
            if (node.index >= 0)
                Emit({Instruction::kSave, 0, 2 * node.index});
            Emit(node.children.front());
            if (node.index >= 0)
                Emit({Instruction::kSave, 0, 2 * node.index + 1});
            break;
        case Node::kRepeat:
            EmitRepeat(node);
            break;
        }
    }

    // A split that prefers going on into the body, or past it when lazy; its target past the body comes later.
    int EmitChoice() {
        const int split = Here();
        Emit({Instruction::kSplit, 0, split + 1, split + 1});
        return split;
    }

    void Leave(int split, bool lazy) { (lazy ? code[split].x : code[split].y) = Here(); }

    void EmitRepeat(const Node& node) {
        const Node& body = node.children.front();
        for (int i = 0; i < node.least; ++i)
            Emit(body);
        if (node.most == -1) {
            const int split = EmitChoice();
            Emit(body);
            Emit({Instruction::kJump, 0, split});
            Leave(split, node.lazy);
            return;
        }
        std::vector<int> splits;
        for (int i = node.least; i < node.most; ++i) {
            splits.push_back(EmitChoice());
            Emit(body);
        }
        for (const int split : splits)
            Leave(split, node.lazy);
    }

    bool Accepts(const Instruction& instruction, wchar_t c) const {
        switch (instruction.op) {
        case Instruction::kCharacter:
            return (ignoreCase ? Ctype().tolower(c) : c) == instruction.character;
        case Instruction::kAny:
            return c != L'\n' && c != L'\r' && c != L'\u2028' && c != L'\u2029';
        case Instruction::kClass:
            return classes[instruction.x].Contains(c, ignoreCase);
        default:
            return false;
        }
    }

    static bool AtWordBoundary(std::wstring_view subject, int position) {
        const bool before = position > 0 && IsWordCharacter(subject[position - 1]);
        const bool after = position < static_cast<int>(subject.size()) && IsWordCharacter(subject[position]);
        return before != after;
    }

    // Follows every jump, split, save and assertion from `pc`, in the order of priority, and adds the threads that
    // wait for a character or match. Each instruction is added once for a position: a later way to it has a lower
    // priority and would find nothing new.
    void Add(Threads& threads, int pc, std::wstring_view subject, int position, Captures& captures) const {
        stack.clear();
        stack.push_back({pc});
        while (!stack.empty()) {
            const Step step = stack.back();
            stack.pop_back();
            if (step.slot >= 0) {
                captures[step.slot] = step.value;
                continue;
            }
            if (visited[step.pc] == position)
                continue;
            visited[step.pc] = position;
            ++explorations;
            if (dead && dead->Contains(position, step.pc))
                continue;
            // A search notes the states nearest its start that the store has room for: any of them may be dropped.
            if (recording && explored.size() < room)
                explored.emplace_back(position, step.pc);
            const Instruction& instruction = code[step.pc];
            switch (instruction.op) {
            case Instruction::kJump:
                stack.push_back({instruction.x});
                break;
            case Instruction::kSplit:
                stack.push_back({instruction.y});
                stack.push_back({instruction.x});
                break;
            case Instruction::kSave:
                stack.push_back({0, instruction.x, captures[instruction.x]});
                captures[instruction.x] = position;
                stack.push_back({step.pc + 1});
                break;
            case Instruction::kBegin:
                if (position == 0)
                    stack.push_back({step.pc + 1});
                break;
            case Instruction::kEnd:
                if (position == static_cast<int>(subject.size()))
                    stack.push_back({step.pc + 1});
                break;
            case Instruction::kWordBoundary:
            case Instruction::kNotWordBoundary:
                if (AtWordBoundary(subject, position) == (instruction.op == Instruction::kWordBoundary))
                    stack.push_back({step.pc + 1});
                break;
            default:
                threads.pcs[threads.count] = step.pc;
                std::copy(captures.begin(), captures.end(), threads.Of(threads.count));
                ++threads.count;
            }
        }
    }

    bool ignoreCase;
    std::optional<wchar_t> firstCharacter;
    int slots = 2;
    std::vector<CharacterClass> classes;
    std::vector<Instruction> code;
    mutable std::vector<int> visited;
    mutable std::vector<Step> stack;
    mutable Threads current, next;
    // The states that the search has gone into, by position, when it notes its dead ends, and how many it may note.
    mutable const DeadEnds* dead = nullptr;
    mutable bool recording = false;
    mutable size_t room = 0;
    mutable size_t explorations = 0;  // the states gone into since they were last counted
    mutable std::vector<std::pair<int, int>> explored;
};

// Every match, found as the standard iterator over matches finds them: after an empty match, a match that isn't
// empty at the same place, or else the next match one character on.
MatchList AllMatches(const Program& program, std::wstring_view subject, bool firstOnly) {
    MatchList matches;
    size_t budget = (subject.size() + 2) * program.Size() * kStepsPerCharacterAndInstruction;
    std::optional<DeadEnds> deadEnds;
    if (!firstOnly)
        deadEnds.emplace(subject.size(), program.Size());
    DeadEnds* const passOver = deadEnds ? &*deadEnds : nullptr;
    int start = 0;
    for (;;) {
        if (deadEnds)
            deadEnds->Forget(start);
        std::optional<Captures> match;
        if (!matches.empty() && matches.back()[0] == matches.back()[1]) {
            if (start == static_cast<int>(subject.size()))
                break;
            match = program.Search(subject, start, true, true, budget, passOver);
            if (!match)
                match = program.Search(subject, ++start, false, false, budget, passOver);
        } else {
            match = program.Search(subject, start, false, false, budget, passOver);
        }
        if (!match)
            break;
        start = (*match)[1];
        matches.push_back(std::move(*match));
        if (firstOnly)
            break;
    }
    return matches;
}

// The standard matcher's reading of the pattern, with \d, \s and \w, and so \b, the same classes as above rather
// than the locale's. The classes by name, such as [[:alpha:]], stay the locale's.
class Traits : public std::regex_traits<wchar_t> {
public:
    using char_class_type = uint32_t;

    template <class Iterator>
    char_class_type lookup_classname(Iterator first, Iterator last, bool icase = false) const {
        std::string name;
        for (; first != last; ++first)
            name += static_cast<char>(*first < 0x80 ? *first | 0x20 : 0);
        if (name == "d" || name == "s" || name == "w")
            return Bit(name == "d" ? Shorthand::kDigit : name == "s" ? Shorthand::kSpace : Shorthand::kWord);
        if (icase && (name == "lower" || name == "upper"))
            name = "alpha";
        const auto named = std::ranges::find(kNames, name);
        return named == std::end(kNames) ? 0 : 1u << (kFirstNamed + (named - std::begin(kNames)));
    }

    bool isctype(wchar_t c, char_class_type classes) const {
        static const auto masks = [] {
            const std::regex_traits<wchar_t> locale;
            std::array<std::regex_traits<wchar_t>::char_class_type, std::size(kNames)> masks;
            for (size_t i = 0; i < masks.size(); ++i)
                masks[i] = locale.lookup_classname(kNames[i].begin(), kNames[i].end());
            return masks;
        }();
        for (const Shorthand shorthand : {Shorthand::kDigit, Shorthand::kSpace, Shorthand::kWord}) {
            if ((classes & Bit(shorthand)) && IsIn(shorthand, c))
                return true;
        }
        for (size_t i = 0; i < masks.size(); ++i) {
            if ((classes & (1u << (kFirstNamed + i))) && std::regex_traits<wchar_t>::isctype(c, masks[i]))
                return true;
        }
        return false;
    }

private:
    static constexpr char_class_type Bit(Shorthand shorthand) { return 1u << static_cast<int>(shorthand); }

    static constexpr int kFirstNamed = 3;
    static constexpr std::string_view kNames[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                                  "lower", "print", "punct", "space", "upper", "xdigit"};
};

using Expression = std::basic_regex<wchar_t, Traits>;

// A position in the subject that counts each look and move of the standard matcher against a budget, and throws
// StepsSpent once it is gone.
struct StepsSpent {};

class CountedPosition {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    CountedPosition() = default;
    CountedPosition(const wchar_t* at, size_t* budget) : at(at), budget(budget) {}

    reference operator*() const { return Spend(), *at; }
    CountedPosition& operator++() { return Spend(), ++at, *this; }
    CountedPosition operator++(int) {
        CountedPosition before = *this;
        ++*this;
        return before;
    }
    CountedPosition& operator--() { return Spend(), --at, *this; }
    CountedPosition operator--(int) {
        CountedPosition before = *this;
        --*this;
        return before;
    }
    bool operator==(const CountedPosition& other) const { return Spend(), at == other.at; }
    const wchar_t* Get() const { return at; }

private:
    void Spend() const {
        if (budget) {
            if (*budget == 0)
                throw StepsSpent();
            --*budget;
        }
    }

    const wchar_t* at = nullptr;
    size_t* budget = nullptr;
};

// Every match, or the first, found as AllMatches finds them. The standard iterator over matches would look for a match
// that isn't empty after an empty one as if the text began there, until it first found one that isn't, so that a ^ or
// a \B could match where the text doesn't begin: each search here has the character before it in view. Each search
// may spend `share` steps, and all of them together `budget`.
MatchList Backtracked(const OString& subject, const Expression& expression, size_t share, size_t budget,
                      bool firstOnly) {
    using namespace std::regex_constants;
    MatchList matches;
    const wchar_t* const begin = subject.begin();
    std::match_results<CountedPosition> match;
    size_t steps = 0;  // what the search under way may still spend
    const auto search = [&](const wchar_t* from, match_flag_type flags) {
        const size_t given = steps = std::min(share, budget);
        const bool found =
            std::regex_search(CountedPosition(from, &steps), CountedPosition(subject.end(), &steps), match, expression,
                              flags | (from == begin ? match_default : match_prev_avail));
        budget -= given - steps;
        return found;
    };
    for (bool found = search(begin, match_default); found;) {
        Captures captures;
        for (const auto& group : match) {
            captures.push_back(group.matched ? static_cast<int>(group.first.Get() - begin) : -1);
            captures.push_back(group.matched ? static_cast<int>(group.second.Get() - begin) : -1);
        }
        matches.push_back(std::move(captures));
        if (firstOnly)
            break;
        const wchar_t* from = match[0].second.Get();
        if (match[0].first.Get() == from) {
            if (from == subject.end())
                break;
            if (search(from, match_not_null | match_continuous))
                continue;
            ++from;
        }
        found = search(from, match_default);
    }
    return matches;
}

// The standard matcher recurses for each character, so a subject that isn't short is searched on a thread whose stack
// is reserved to suit it.
MatchList BacktrackedMatches(const OString& subject, const OString& pattern, int options, bool firstOnly) {
    std::optional<Expression> expression;
    try {
        const auto flags =
            options & RegEx::kIgnoreCase ? std::regex::ECMAScript | std::regex::icase : std::regex::ECMAScript;
        expression.emplace(pattern.begin(), pattern.end(), flags);
    } catch (const std::regex_error&) {
        return {};
    }
    if (subject.GetLength() > kLongestBacktrackedSubject)
        throw OException("The text is too long to search with a pattern that needs backtracking");
    const size_t share = std::max(kFewestBacktrackingSteps, (subject.GetLength() + 2) * (pattern.GetLength() + 1) *
                                                                kBacktrackingStepsPerCharacter);
    const auto search = [&] {
        try {
            return Backtracked(subject, *expression, share, share * kBacktrackingSearchesPerCall, firstOnly);
        } catch (const std::regex_error&) {
            return MatchList();
        } catch (const StepsSpent&) {
            throw OException("The text takes too long to search with a pattern that needs backtracking");
        }
    };
    if (subject.GetLength() <= kLongestShortSubject)
        return search();

    using Task = std::packaged_task<MatchList()>;
    Task task(search);
    const auto run = [](void* task) -> DWORD {
        (*static_cast<Task*>(task))();
        return 0;
    };
    const size_t stack = kBaseStack + subject.GetLength() * kStackPerCharacter;
    const UniqueHandle thread(CreateThread(nullptr, stack, run, &task, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread)
        throw OException::FromLastError("The text is too long to search");
    WaitForSingleObject(thread.get(), INFINITE);
    return task.get_future().get();
}

MatchList Matches(const OString& subject, const OString& pattern, int options, bool firstOnly = false) {
    std::optional<Program> program;
    try {
        program.emplace(pattern, options);
    } catch (const Unsupported&) {
        return BacktrackedMatches(subject, pattern, options, firstOnly);
    }
    return AllMatches(*program, {subject.begin(), subject.end()}, firstOnly);
}

}  // namespace

int RegEx::Count(const OString& subject, const OString& pattern, int options) {
    return static_cast<int>(Matches(subject, pattern, options).size());
}

bool RegEx::Match(const OString& subject, const OString& pattern, int options) {
    return !Matches(subject, pattern, options, true).empty();
}

bool RegEx::Match(const OString& subject, const OString& pattern, OStringArray& groups, int options) {
    const auto matches = Matches(subject, pattern, options, true);
    groups.RemoveAll();
    if (matches.empty())
        return false;
    const Captures& match = matches.front();
    for (size_t group = 0; group < match.size(); group += 2)
        groups.Add(match[group] < 0 ? OString() : subject.Mid(match[group], match[group + 1] - match[group]));
    return true;
}

int RegEx::Split(const OString& subject, const OString& pattern, OStringArray& parts, int options) {
    parts.RemoveAll();
    int rest = 0;
    for (const Captures& match : Matches(subject, pattern, options)) {
        parts.Add(subject.Mid(rest, match[0] - rest));
        rest = match[1];
    }
    if (!subject.IsEmpty())
        parts.Add(subject.Mid(rest));
    return parts.GetSize();
}
