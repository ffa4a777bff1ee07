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
#include <span>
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

// The code points that may begin a group's name, and those besides that may follow the first:
// scripts/regex_name_table.js makes the tables from what JavaScript's engine takes in a name.
struct NameRange {
    char32_t first, last;
};

constexpr NameRange kNameStart[] = {
    {0x0024, 0x0024},   {0x0041, 0x005A},   {0x005F, 0x005F},   {0x0061, 0x007A},   {0x00AA, 0x00AA},
    {0x00B5, 0x00B5},   {0x00BA, 0x00BA},   {0x00C0, 0x00D6},   {0x00D8, 0x00F6},   {0x00F8, 0x02C1},
    {0x02C6, 0x02D1},   {0x02E0, 0x02E4},   {0x02EC, 0x02EC},   {0x02EE, 0x02EE},   {0x0370, 0x0374},
    {0x0376, 0x0377},   {0x037A, 0x037D},   {0x037F, 0x037F},   {0x0386, 0x0386},   {0x0388, 0x038A},
    {0x038C, 0x038C},   {0x038E, 0x03A1},   {0x03A3, 0x03F5},   {0x03F7, 0x0481},   {0x048A, 0x052F},
    {0x0531, 0x0556},   {0x0559, 0x0559},   {0x0560, 0x0588},   {0x05D0, 0x05EA},   {0x05EF, 0x05F2},
    {0x0620, 0x064A},   {0x066E, 0x066F},   {0x0671, 0x06D3},   {0x06D5, 0x06D5},   {0x06E5, 0x06E6},
    {0x06EE, 0x06EF},   {0x06FA, 0x06FC},   {0x06FF, 0x06FF},   {0x0710, 0x0710},   {0x0712, 0x072F},
    {0x074D, 0x07A5},   {0x07B1, 0x07B1},   {0x07CA, 0x07EA},   {0x07F4, 0x07F5},   {0x07FA, 0x07FA},
    {0x0800, 0x0815},   {0x081A, 0x081A},   {0x0824, 0x0824},   {0x0828, 0x0828},   {0x0840, 0x0858},
    {0x0860, 0x086A},   {0x0870, 0x0887},   {0x0889, 0x088F},   {0x08A0, 0x08C9},   {0x0904, 0x0939},
    {0x093D, 0x093D},   {0x0950, 0x0950},   {0x0958, 0x0961},   {0x0971, 0x0980},   {0x0985, 0x098C},
    {0x098F, 0x0990},   {0x0993, 0x09A8},   {0x09AA, 0x09B0},   {0x09B2, 0x09B2},   {0x09B6, 0x09B9},
    {0x09BD, 0x09BD},   {0x09CE, 0x09CE},   {0x09DC, 0x09DD},   {0x09DF, 0x09E1},   {0x09F0, 0x09F1},
    {0x09FC, 0x09FC},   {0x0A05, 0x0A0A},   {0x0A0F, 0x0A10},   {0x0A13, 0x0A28},   {0x0A2A, 0x0A30},
    {0x0A32, 0x0A33},   {0x0A35, 0x0A36},   {0x0A38, 0x0A39},   {0x0A59, 0x0A5C},   {0x0A5E, 0x0A5E},
    {0x0A72, 0x0A74},   {0x0A85, 0x0A8D},   {0x0A8F, 0x0A91},   {0x0A93, 0x0AA8},   {0x0AAA, 0x0AB0},
    {0x0AB2, 0x0AB3},   {0x0AB5, 0x0AB9},   {0x0ABD, 0x0ABD},   {0x0AD0, 0x0AD0},   {0x0AE0, 0x0AE1},
    {0x0AF9, 0x0AF9},   {0x0B05, 0x0B0C},   {0x0B0F, 0x0B10},   {0x0B13, 0x0B28},   {0x0B2A, 0x0B30},
    {0x0B32, 0x0B33},   {0x0B35, 0x0B39},   {0x0B3D, 0x0B3D},   {0x0B5C, 0x0B5D},   {0x0B5F, 0x0B61},
    {0x0B71, 0x0B71},   {0x0B83, 0x0B83},   {0x0B85, 0x0B8A},   {0x0B8E, 0x0B90},   {0x0B92, 0x0B95},
    {0x0B99, 0x0B9A},   {0x0B9C, 0x0B9C},   {0x0B9E, 0x0B9F},   {0x0BA3, 0x0BA4},   {0x0BA8, 0x0BAA},
    {0x0BAE, 0x0BB9},   {0x0BD0, 0x0BD0},   {0x0C05, 0x0C0C},   {0x0C0E, 0x0C10},   {0x0C12, 0x0C28},
    {0x0C2A, 0x0C39},   {0x0C3D, 0x0C3D},   {0x0C58, 0x0C5A},   {0x0C5C, 0x0C5D},   {0x0C60, 0x0C61},
    {0x0C80, 0x0C80},   {0x0C85, 0x0C8C},   {0x0C8E, 0x0C90},   {0x0C92, 0x0CA8},   {0x0CAA, 0x0CB3},
    {0x0CB5, 0x0CB9},   {0x0CBD, 0x0CBD},   {0x0CDC, 0x0CDE},   {0x0CE0, 0x0CE1},   {0x0CF1, 0x0CF2},
    {0x0D04, 0x0D0C},   {0x0D0E, 0x0D10},   {0x0D12, 0x0D3A},   {0x0D3D, 0x0D3D},   {0x0D4E, 0x0D4E},
    {0x0D54, 0x0D56},   {0x0D5F, 0x0D61},   {0x0D7A, 0x0D7F},   {0x0D85, 0x0D96},   {0x0D9A, 0x0DB1},
    {0x0DB3, 0x0DBB},   {0x0DBD, 0x0DBD},   {0x0DC0, 0x0DC6},   {0x0E01, 0x0E30},   {0x0E32, 0x0E33},
    {0x0E40, 0x0E46},   {0x0E81, 0x0E82},   {0x0E84, 0x0E84},   {0x0E86, 0x0E8A},   {0x0E8C, 0x0EA3},
    {0x0EA5, 0x0EA5},   {0x0EA7, 0x0EB0},   {0x0EB2, 0x0EB3},   {0x0EBD, 0x0EBD},   {0x0EC0, 0x0EC4},
    {0x0EC6, 0x0EC6},   {0x0EDC, 0x0EDF},   {0x0F00, 0x0F00},   {0x0F40, 0x0F47},   {0x0F49, 0x0F6C},
    {0x0F88, 0x0F8C},   {0x1000, 0x102A},   {0x103F, 0x103F},   {0x1050, 0x1055},   {0x105A, 0x105D},
    {0x1061, 0x1061},   {0x1065, 0x1066},   {0x106E, 0x1070},   {0x1075, 0x1081},   {0x108E, 0x108E},
    {0x10A0, 0x10C5},   {0x10C7, 0x10C7},   {0x10CD, 0x10CD},   {0x10D0, 0x10FA},   {0x10FC, 0x1248},
    {0x124A, 0x124D},   {0x1250, 0x1256},   {0x1258, 0x1258},   {0x125A, 0x125D},   {0x1260, 0x1288},
    {0x128A, 0x128D},   {0x1290, 0x12B0},   {0x12B2, 0x12B5},   {0x12B8, 0x12BE},   {0x12C0, 0x12C0},
    {0x12C2, 0x12C5},   {0x12C8, 0x12D6},   {0x12D8, 0x1310},   {0x1312, 0x1315},   {0x1318, 0x135A},
    {0x1380, 0x138F},   {0x13A0, 0x13F5},   {0x13F8, 0x13FD},   {0x1401, 0x166C},   {0x166F, 0x167F},
    {0x1681, 0x169A},   {0x16A0, 0x16EA},   {0x16EE, 0x16F8},   {0x1700, 0x1711},   {0x171F, 0x1731},
    {0x1740, 0x1751},   {0x1760, 0x176C},   {0x176E, 0x1770},   {0x1780, 0x17B3},   {0x17D7, 0x17D7},
    {0x17DC, 0x17DC},   {0x1820, 0x1878},   {0x1880, 0x18A8},   {0x18AA, 0x18AA},   {0x18B0, 0x18F5},
    {0x1900, 0x191E},   {0x1950, 0x196D},   {0x1970, 0x1974},   {0x1980, 0x19AB},   {0x19B0, 0x19C9},
    {0x1A00, 0x1A16},   {0x1A20, 0x1A54},   {0x1AA7, 0x1AA7},   {0x1B05, 0x1B33},   {0x1B45, 0x1B4C},
    {0x1B83, 0x1BA0},   {0x1BAE, 0x1BAF},   {0x1BBA, 0x1BE5},   {0x1C00, 0x1C23},   {0x1C4D, 0x1C4F},
    {0x1C5A, 0x1C7D},   {0x1C80, 0x1C8A},   {0x1C90, 0x1CBA},   {0x1CBD, 0x1CBF},   {0x1CE9, 0x1CEC},
    {0x1CEE, 0x1CF3},   {0x1CF5, 0x1CF6},   {0x1CFA, 0x1CFA},   {0x1D00, 0x1DBF},   {0x1E00, 0x1F15},
    {0x1F18, 0x1F1D},   {0x1F20, 0x1F45},   {0x1F48, 0x1F4D},   {0x1F50, 0x1F57},   {0x1F59, 0x1F59},
    {0x1F5B, 0x1F5B},   {0x1F5D, 0x1F5D},   {0x1F5F, 0x1F7D},   {0x1F80, 0x1FB4},   {0x1FB6, 0x1FBC},
    {0x1FBE, 0x1FBE},   {0x1FC2, 0x1FC4},   {0x1FC6, 0x1FCC},   {0x1FD0, 0x1FD3},   {0x1FD6, 0x1FDB},
    {0x1FE0, 0x1FEC},   {0x1FF2, 0x1FF4},   {0x1FF6, 0x1FFC},   {0x2071, 0x2071},   {0x207F, 0x207F},
    {0x2090, 0x209C},   {0x2102, 0x2102},   {0x2107, 0x2107},   {0x210A, 0x2113},   {0x2115, 0x2115},
    {0x2118, 0x211D},   {0x2124, 0x2124},   {0x2126, 0x2126},   {0x2128, 0x2128},   {0x212A, 0x2139},
    {0x213C, 0x213F},   {0x2145, 0x2149},   {0x214E, 0x214E},   {0x2160, 0x2188},   {0x2C00, 0x2CE4},
    {0x2CEB, 0x2CEE},   {0x2CF2, 0x2CF3},   {0x2D00, 0x2D25},   {0x2D27, 0x2D27},   {0x2D2D, 0x2D2D},
    {0x2D30, 0x2D67},   {0x2D6F, 0x2D6F},   {0x2D80, 0x2D96},   {0x2DA0, 0x2DA6},   {0x2DA8, 0x2DAE},
    {0x2DB0, 0x2DB6},   {0x2DB8, 0x2DBE},   {0x2DC0, 0x2DC6},   {0x2DC8, 0x2DCE},   {0x2DD0, 0x2DD6},
    {0x2DD8, 0x2DDE},   {0x3005, 0x3007},   {0x3021, 0x3029},   {0x3031, 0x3035},   {0x3038, 0x303C},
    {0x3041, 0x3096},   {0x309B, 0x309F},   {0x30A1, 0x30FA},   {0x30FC, 0x30FF},   {0x3105, 0x312F},
    {0x3131, 0x318E},   {0x31A0, 0x31BF},   {0x31F0, 0x31FF},   {0x3400, 0x4DBF},   {0x4E00, 0xA48C},
    {0xA4D0, 0xA4FD},   {0xA500, 0xA60C},   {0xA610, 0xA61F},   {0xA62A, 0xA62B},   {0xA640, 0xA66E},
    {0xA67F, 0xA69D},   {0xA6A0, 0xA6EF},   {0xA717, 0xA71F},   {0xA722, 0xA788},   {0xA78B, 0xA7DC},
    {0xA7F1, 0xA801},   {0xA803, 0xA805},   {0xA807, 0xA80A},   {0xA80C, 0xA822},   {0xA840, 0xA873},
    {0xA882, 0xA8B3},   {0xA8F2, 0xA8F7},   {0xA8FB, 0xA8FB},   {0xA8FD, 0xA8FE},   {0xA90A, 0xA925},
    {0xA930, 0xA946},   {0xA960, 0xA97C},   {0xA984, 0xA9B2},   {0xA9CF, 0xA9CF},   {0xA9E0, 0xA9E4},
    {0xA9E6, 0xA9EF},   {0xA9FA, 0xA9FE},   {0xAA00, 0xAA28},   {0xAA40, 0xAA42},   {0xAA44, 0xAA4B},
    {0xAA60, 0xAA76},   {0xAA7A, 0xAA7A},   {0xAA7E, 0xAAAF},   {0xAAB1, 0xAAB1},   {0xAAB5, 0xAAB6},
    {0xAAB9, 0xAABD},   {0xAAC0, 0xAAC0},   {0xAAC2, 0xAAC2},   {0xAADB, 0xAADD},   {0xAAE0, 0xAAEA},
    {0xAAF2, 0xAAF4},   {0xAB01, 0xAB06},   {0xAB09, 0xAB0E},   {0xAB11, 0xAB16},   {0xAB20, 0xAB26},
    {0xAB28, 0xAB2E},   {0xAB30, 0xAB5A},   {0xAB5C, 0xAB69},   {0xAB70, 0xABE2},   {0xAC00, 0xD7A3},
    {0xD7B0, 0xD7C6},   {0xD7CB, 0xD7FB},   {0xF900, 0xFA6D},   {0xFA70, 0xFAD9},   {0xFB00, 0xFB06},
    {0xFB13, 0xFB17},   {0xFB1D, 0xFB1D},   {0xFB1F, 0xFB28},   {0xFB2A, 0xFB36},   {0xFB38, 0xFB3C},
    {0xFB3E, 0xFB3E},   {0xFB40, 0xFB41},   {0xFB43, 0xFB44},   {0xFB46, 0xFBB1},   {0xFBD3, 0xFD3D},
    {0xFD50, 0xFD8F},   {0xFD92, 0xFDC7},   {0xFDF0, 0xFDFB},   {0xFE70, 0xFE74},   {0xFE76, 0xFEFC},
    {0xFF21, 0xFF3A},   {0xFF41, 0xFF5A},   {0xFF66, 0xFFBE},   {0xFFC2, 0xFFC7},   {0xFFCA, 0xFFCF},
    {0xFFD2, 0xFFD7},   {0xFFDA, 0xFFDC},   {0x10000, 0x1000B}, {0x1000D, 0x10026}, {0x10028, 0x1003A},
    {0x1003C, 0x1003D}, {0x1003F, 0x1004D}, {0x10050, 0x1005D}, {0x10080, 0x100FA}, {0x10140, 0x10174},
    {0x10280, 0x1029C}, {0x102A0, 0x102D0}, {0x10300, 0x1031F}, {0x1032D, 0x1034A}, {0x10350, 0x10375},
    {0x10380, 0x1039D}, {0x103A0, 0x103C3}, {0x103C8, 0x103CF}, {0x103D1, 0x103D5}, {0x10400, 0x1049D},
    {0x104B0, 0x104D3}, {0x104D8, 0x104FB}, {0x10500, 0x10527}, {0x10530, 0x10563}, {0x10570, 0x1057A},
    {0x1057C, 0x1058A}, {0x1058C, 0x10592}, {0x10594, 0x10595}, {0x10597, 0x105A1}, {0x105A3, 0x105B1},
    {0x105B3, 0x105B9}, {0x105BB, 0x105BC}, {0x105C0, 0x105F3}, {0x10600, 0x10736}, {0x10740, 0x10755},
    {0x10760, 0x10767}, {0x10780, 0x10785}, {0x10787, 0x107B0}, {0x107B2, 0x107BA}, {0x10800, 0x10805},
    {0x10808, 0x10808}, {0x1080A, 0x10835}, {0x10837, 0x10838}, {0x1083C, 0x1083C}, {0x1083F, 0x10855},
    {0x10860, 0x10876}, {0x10880, 0x1089E}, {0x108E0, 0x108F2}, {0x108F4, 0x108F5}, {0x10900, 0x10915},
    {0x10920, 0x10939}, {0x10940, 0x10959}, {0x10980, 0x109B7}, {0x109BE, 0x109BF}, {0x10A00, 0x10A00},
    {0x10A10, 0x10A13}, {0x10A15, 0x10A17}, {0x10A19, 0x10A35}, {0x10A60, 0x10A7C}, {0x10A80, 0x10A9C},
    {0x10AC0, 0x10AC7}, {0x10AC9, 0x10AE4}, {0x10B00, 0x10B35}, {0x10B40, 0x10B55}, {0x10B60, 0x10B72},
    {0x10B80, 0x10B91}, {0x10C00, 0x10C48}, {0x10C80, 0x10CB2}, {0x10CC0, 0x10CF2}, {0x10D00, 0x10D23},
    {0x10D4A, 0x10D65}, {0x10D6F, 0x10D85}, {0x10E80, 0x10EA9}, {0x10EB0, 0x10EB1}, {0x10EC2, 0x10EC7},
    {0x10F00, 0x10F1C}, {0x10F27, 0x10F27}, {0x10F30, 0x10F45}, {0x10F70, 0x10F81}, {0x10FB0, 0x10FC4},
    {0x10FE0, 0x10FF6}, {0x11003, 0x11037}, {0x11071, 0x11072}, {0x11075, 0x11075}, {0x11083, 0x110AF},
    {0x110D0, 0x110E8}, {0x11103, 0x11126}, {0x11144, 0x11144}, {0x11147, 0x11147}, {0x11150, 0x11172},
    {0x11176, 0x11176}, {0x11183, 0x111B2}, {0x111C1, 0x111C4}, {0x111DA, 0x111DA}, {0x111DC, 0x111DC},
    {0x11200, 0x11211}, {0x11213, 0x1122B}, {0x1123F, 0x11240}, {0x11280, 0x11286}, {0x11288, 0x11288},
    {0x1128A, 0x1128D}, {0x1128F, 0x1129D}, {0x1129F, 0x112A8}, {0x112B0, 0x112DE}, {0x11305, 0x1130C},
    {0x1130F, 0x11310}, {0x11313, 0x11328}, {0x1132A, 0x11330}, {0x11332, 0x11333}, {0x11335, 0x11339},
    {0x1133D, 0x1133D}, {0x11350, 0x11350}, {0x1135D, 0x11361}, {0x11380, 0x11389}, {0x1138B, 0x1138B},
    {0x1138E, 0x1138E}, {0x11390, 0x113B5}, {0x113B7, 0x113B7}, {0x113D1, 0x113D1}, {0x113D3, 0x113D3},
    {0x11400, 0x11434}, {0x11447, 0x1144A}, {0x1145F, 0x11461}, {0x11480, 0x114AF}, {0x114C4, 0x114C5},
    {0x114C7, 0x114C7}, {0x11580, 0x115AE}, {0x115D8, 0x115DB}, {0x11600, 0x1162F}, {0x11644, 0x11644},
    {0x11680, 0x116AA}, {0x116B8, 0x116B8}, {0x11700, 0x1171A}, {0x11740, 0x11746}, {0x11800, 0x1182B},
    {0x118A0, 0x118DF}, {0x118FF, 0x11906}, {0x11909, 0x11909}, {0x1190C, 0x11913}, {0x11915, 0x11916},
    {0x11918, 0x1192F}, {0x1193F, 0x1193F}, {0x11941, 0x11941}, {0x119A0, 0x119A7}, {0x119AA, 0x119D0},
    {0x119E1, 0x119E1}, {0x119E3, 0x119E3}, {0x11A00, 0x11A00}, {0x11A0B, 0x11A32}, {0x11A3A, 0x11A3A},
    {0x11A50, 0x11A50}, {0x11A5C, 0x11A89}, {0x11A9D, 0x11A9D}, {0x11AB0, 0x11AF8}, {0x11BC0, 0x11BE0},
    {0x11C00, 0x11C08}, {0x11C0A, 0x11C2E}, {0x11C40, 0x11C40}, {0x11C72, 0x11C8F}, {0x11D00, 0x11D06},
    {0x11D08, 0x11D09}, {0x11D0B, 0x11D30}, {0x11D46, 0x11D46}, {0x11D60, 0x11D65}, {0x11D67, 0x11D68},
    {0x11D6A, 0x11D89}, {0x11D98, 0x11D98}, {0x11DB0, 0x11DDB}, {0x11EE0, 0x11EF2}, {0x11F02, 0x11F02},
    {0x11F04, 0x11F10}, {0x11F12, 0x11F33}, {0x11FB0, 0x11FB0}, {0x12000, 0x12399}, {0x12400, 0x1246E},
    {0x12480, 0x12543}, {0x12F90, 0x12FF0}, {0x13000, 0x1342F}, {0x13441, 0x13446}, {0x13460, 0x143FA},
    {0x14400, 0x14646}, {0x16100, 0x1611D}, {0x16800, 0x16A38}, {0x16A40, 0x16A5E}, {0x16A70, 0x16ABE},
    {0x16AD0, 0x16AED}, {0x16B00, 0x16B2F}, {0x16B40, 0x16B43}, {0x16B63, 0x16B77}, {0x16B7D, 0x16B8F},
    {0x16D40, 0x16D6C}, {0x16E40, 0x16E7F}, {0x16EA0, 0x16EB8}, {0x16EBB, 0x16ED3}, {0x16F00, 0x16F4A},
    {0x16F50, 0x16F50}, {0x16F93, 0x16F9F}, {0x16FE0, 0x16FE1}, {0x16FE3, 0x16FE3}, {0x16FF2, 0x16FF6},
    {0x17000, 0x18CD5}, {0x18CFF, 0x18D1E}, {0x18D80, 0x18DF2}, {0x1AFF0, 0x1AFF3}, {0x1AFF5, 0x1AFFB},
    {0x1AFFD, 0x1AFFE}, {0x1B000, 0x1B122}, {0x1B132, 0x1B132}, {0x1B150, 0x1B152}, {0x1B155, 0x1B155},
    {0x1B164, 0x1B167}, {0x1B170, 0x1B2FB}, {0x1BC00, 0x1BC6A}, {0x1BC70, 0x1BC7C}, {0x1BC80, 0x1BC88},
    {0x1BC90, 0x1BC99}, {0x1D400, 0x1D454}, {0x1D456, 0x1D49C}, {0x1D49E, 0x1D49F}, {0x1D4A2, 0x1D4A2},
    {0x1D4A5, 0x1D4A6}, {0x1D4A9, 0x1D4AC}, {0x1D4AE, 0x1D4B9}, {0x1D4BB, 0x1D4BB}, {0x1D4BD, 0x1D4C3},
    {0x1D4C5, 0x1D505}, {0x1D507, 0x1D50A}, {0x1D50D, 0x1D514}, {0x1D516, 0x1D51C}, {0x1D51E, 0x1D539},
    {0x1D53B, 0x1D53E}, {0x1D540, 0x1D544}, {0x1D546, 0x1D546}, {0x1D54A, 0x1D550}, {0x1D552, 0x1D6A5},
    {0x1D6A8, 0x1D6C0}, {0x1D6C2, 0x1D6DA}, {0x1D6DC, 0x1D6FA}, {0x1D6FC, 0x1D714}, {0x1D716, 0x1D734},
    {0x1D736, 0x1D74E}, {0x1D750, 0x1D76E}, {0x1D770, 0x1D788}, {0x1D78A, 0x1D7A8}, {0x1D7AA, 0x1D7C2},
    {0x1D7C4, 0x1D7CB}, {0x1DF00, 0x1DF1E}, {0x1DF25, 0x1DF2A}, {0x1E030, 0x1E06D}, {0x1E100, 0x1E12C},
    {0x1E137, 0x1E13D}, {0x1E14E, 0x1E14E}, {0x1E290, 0x1E2AD}, {0x1E2C0, 0x1E2EB}, {0x1E4D0, 0x1E4EB},
    {0x1E5D0, 0x1E5ED}, {0x1E5F0, 0x1E5F0}, {0x1E6C0, 0x1E6DE}, {0x1E6E0, 0x1E6E2}, {0x1E6E4, 0x1E6E5},
    {0x1E6E7, 0x1E6ED}, {0x1E6F0, 0x1E6F4}, {0x1E6FE, 0x1E6FF}, {0x1E7E0, 0x1E7E6}, {0x1E7E8, 0x1E7EB},
    {0x1E7ED, 0x1E7EE}, {0x1E7F0, 0x1E7FE}, {0x1E800, 0x1E8C4}, {0x1E900, 0x1E943}, {0x1E94B, 0x1E94B},
    {0x1EE00, 0x1EE03}, {0x1EE05, 0x1EE1F}, {0x1EE21, 0x1EE22}, {0x1EE24, 0x1EE24}, {0x1EE27, 0x1EE27},
    {0x1EE29, 0x1EE32}, {0x1EE34, 0x1EE37}, {0x1EE39, 0x1EE39}, {0x1EE3B, 0x1EE3B}, {0x1EE42, 0x1EE42},
    {0x1EE47, 0x1EE47}, {0x1EE49, 0x1EE49}, {0x1EE4B, 0x1EE4B}, {0x1EE4D, 0x1EE4F}, {0x1EE51, 0x1EE52},
    {0x1EE54, 0x1EE54}, {0x1EE57, 0x1EE57}, {0x1EE59, 0x1EE59}, {0x1EE5B, 0x1EE5B}, {0x1EE5D, 0x1EE5D},
    {0x1EE5F, 0x1EE5F}, {0x1EE61, 0x1EE62}, {0x1EE64, 0x1EE64}, {0x1EE67, 0x1EE6A}, {0x1EE6C, 0x1EE72},
    {0x1EE74, 0x1EE77}, {0x1EE79, 0x1EE7C}, {0x1EE7E, 0x1EE7E}, {0x1EE80, 0x1EE89}, {0x1EE8B, 0x1EE9B},
    {0x1EEA1, 0x1EEA3}, {0x1EEA5, 0x1EEA9}, {0x1EEAB, 0x1EEBB}, {0x20000, 0x2A6DF}, {0x2A700, 0x2B81D},
    {0x2B820, 0x2CEAD}, {0x2CEB0, 0x2EBE0}, {0x2EBF0, 0x2EE5D}, {0x2F800, 0x2FA1D}, {0x30000, 0x3134A},
    {0x31350, 0x33479},
};
constexpr NameRange kNameFollow[] = {
    {0x0030, 0x0039},   {0x00B7, 0x00B7},   {0x0300, 0x036F},   {0x0387, 0x0387},   {0x0483, 0x0487},
    {0x0591, 0x05BD},   {0x05BF, 0x05BF},   {0x05C1, 0x05C2},   {0x05C4, 0x05C5},   {0x05C7, 0x05C7},
    {0x0610, 0x061A},   {0x064B, 0x0669},   {0x0670, 0x0670},   {0x06D6, 0x06DC},   {0x06DF, 0x06E4},
    {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x06F0, 0x06F9},   {0x0711, 0x0711},   {0x0730, 0x074A},
    {0x07A6, 0x07B0},   {0x07C0, 0x07C9},   {0x07EB, 0x07F3},   {0x07FD, 0x07FD},   {0x0816, 0x0819},
    {0x081B, 0x0823},   {0x0825, 0x0827},   {0x0829, 0x082D},   {0x0859, 0x085B},   {0x0897, 0x089F},
    {0x08CA, 0x08E1},   {0x08E3, 0x0903},   {0x093A, 0x093C},   {0x093E, 0x094F},   {0x0951, 0x0957},
    {0x0962, 0x0963},   {0x0966, 0x096F},   {0x0981, 0x0983},   {0x09BC, 0x09BC},   {0x09BE, 0x09C4},
    {0x09C7, 0x09C8},   {0x09CB, 0x09CD},   {0x09D7, 0x09D7},   {0x09E2, 0x09E3},   {0x09E6, 0x09EF},
    {0x09FE, 0x09FE},   {0x0A01, 0x0A03},   {0x0A3C, 0x0A3C},   {0x0A3E, 0x0A42},   {0x0A47, 0x0A48},
    {0x0A4B, 0x0A4D},   {0x0A51, 0x0A51},   {0x0A66, 0x0A71},   {0x0A75, 0x0A75},   {0x0A81, 0x0A83},
    {0x0ABC, 0x0ABC},   {0x0ABE, 0x0AC5},   {0x0AC7, 0x0AC9},   {0x0ACB, 0x0ACD},   {0x0AE2, 0x0AE3},
    {0x0AE6, 0x0AEF},   {0x0AFA, 0x0AFF},   {0x0B01, 0x0B03},   {0x0B3C, 0x0B3C},   {0x0B3E, 0x0B44},
    {0x0B47, 0x0B48},   {0x0B4B, 0x0B4D},   {0x0B55, 0x0B57},   {0x0B62, 0x0B63},   {0x0B66, 0x0B6F},
    {0x0B82, 0x0B82},   {0x0BBE, 0x0BC2},   {0x0BC6, 0x0BC8},   {0x0BCA, 0x0BCD},   {0x0BD7, 0x0BD7},
    {0x0BE6, 0x0BEF},   {0x0C00, 0x0C04},   {0x0C3C, 0x0C3C},   {0x0C3E, 0x0C44},   {0x0C46, 0x0C48},
    {0x0C4A, 0x0C4D},   {0x0C55, 0x0C56},   {0x0C62, 0x0C63},   {0x0C66, 0x0C6F},   {0x0C81, 0x0C83},
    {0x0CBC, 0x0CBC},   {0x0CBE, 0x0CC4},   {0x0CC6, 0x0CC8},   {0x0CCA, 0x0CCD},   {0x0CD5, 0x0CD6},
    {0x0CE2, 0x0CE3},   {0x0CE6, 0x0CEF},   {0x0CF3, 0x0CF3},   {0x0D00, 0x0D03},   {0x0D3B, 0x0D3C},
    {0x0D3E, 0x0D44},   {0x0D46, 0x0D48},   {0x0D4A, 0x0D4D},   {0x0D57, 0x0D57},   {0x0D62, 0x0D63},
    {0x0D66, 0x0D6F},   {0x0D81, 0x0D83},   {0x0DCA, 0x0DCA},   {0x0DCF, 0x0DD4},   {0x0DD6, 0x0DD6},
    {0x0DD8, 0x0DDF},   {0x0DE6, 0x0DEF},   {0x0DF2, 0x0DF3},   {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},
    {0x0E47, 0x0E4E},   {0x0E50, 0x0E59},   {0x0EB1, 0x0EB1},   {0x0EB4, 0x0EBC},   {0x0EC8, 0x0ECE},
    {0x0ED0, 0x0ED9},   {0x0F18, 0x0F19},   {0x0F20, 0x0F29},   {0x0F35, 0x0F35},   {0x0F37, 0x0F37},
    {0x0F39, 0x0F39},   {0x0F3E, 0x0F3F},   {0x0F71, 0x0F84},   {0x0F86, 0x0F87},   {0x0F8D, 0x0F97},
    {0x0F99, 0x0FBC},   {0x0FC6, 0x0FC6},   {0x102B, 0x103E},   {0x1040, 0x1049},   {0x1056, 0x1059},
    {0x105E, 0x1060},   {0x1062, 0x1064},   {0x1067, 0x106D},   {0x1071, 0x1074},   {0x1082, 0x108D},
    {0x108F, 0x109D},   {0x135D, 0x135F},   {0x1369, 0x1371},   {0x1712, 0x1715},   {0x1732, 0x1734},
    {0x1752, 0x1753},   {0x1772, 0x1773},   {0x17B4, 0x17D3},   {0x17DD, 0x17DD},   {0x17E0, 0x17E9},
    {0x180B, 0x180D},   {0x180F, 0x1819},   {0x18A9, 0x18A9},   {0x1920, 0x192B},   {0x1930, 0x193B},
    {0x1946, 0x194F},   {0x19D0, 0x19DA},   {0x1A17, 0x1A1B},   {0x1A55, 0x1A5E},   {0x1A60, 0x1A7C},
    {0x1A7F, 0x1A89},   {0x1A90, 0x1A99},   {0x1AB0, 0x1ABD},   {0x1ABF, 0x1ADD},   {0x1AE0, 0x1AEB},
    {0x1B00, 0x1B04},   {0x1B34, 0x1B44},   {0x1B50, 0x1B59},   {0x1B6B, 0x1B73},   {0x1B80, 0x1B82},
    {0x1BA1, 0x1BAD},   {0x1BB0, 0x1BB9},   {0x1BE6, 0x1BF3},   {0x1C24, 0x1C37},   {0x1C40, 0x1C49},
    {0x1C50, 0x1C59},   {0x1CD0, 0x1CD2},   {0x1CD4, 0x1CE8},   {0x1CED, 0x1CED},   {0x1CF4, 0x1CF4},
    {0x1CF7, 0x1CF9},   {0x1DC0, 0x1DFF},   {0x200C, 0x200D},   {0x203F, 0x2040},   {0x2054, 0x2054},
    {0x20D0, 0x20DC},   {0x20E1, 0x20E1},   {0x20E5, 0x20F0},   {0x2CEF, 0x2CF1},   {0x2D7F, 0x2D7F},
    {0x2DE0, 0x2DFF},   {0x302A, 0x302F},   {0x3099, 0x309A},   {0x30FB, 0x30FB},   {0xA620, 0xA629},
    {0xA66F, 0xA66F},   {0xA674, 0xA67D},   {0xA69E, 0xA69F},   {0xA6F0, 0xA6F1},   {0xA802, 0xA802},
    {0xA806, 0xA806},   {0xA80B, 0xA80B},   {0xA823, 0xA827},   {0xA82C, 0xA82C},   {0xA880, 0xA881},
    {0xA8B4, 0xA8C5},   {0xA8D0, 0xA8D9},   {0xA8E0, 0xA8F1},   {0xA8FF, 0xA909},   {0xA926, 0xA92D},
    {0xA947, 0xA953},   {0xA980, 0xA983},   {0xA9B3, 0xA9C0},   {0xA9D0, 0xA9D9},   {0xA9E5, 0xA9E5},
    {0xA9F0, 0xA9F9},   {0xAA29, 0xAA36},   {0xAA43, 0xAA43},   {0xAA4C, 0xAA4D},   {0xAA50, 0xAA59},
    {0xAA7B, 0xAA7D},   {0xAAB0, 0xAAB0},   {0xAAB2, 0xAAB4},   {0xAAB7, 0xAAB8},   {0xAABE, 0xAABF},
    {0xAAC1, 0xAAC1},   {0xAAEB, 0xAAEF},   {0xAAF5, 0xAAF6},   {0xABE3, 0xABEA},   {0xABEC, 0xABED},
    {0xABF0, 0xABF9},   {0xFB1E, 0xFB1E},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},   {0xFE33, 0xFE34},
    {0xFE4D, 0xFE4F},   {0xFF10, 0xFF19},   {0xFF3F, 0xFF3F},   {0xFF65, 0xFF65},   {0x101FD, 0x101FD},
    {0x102E0, 0x102E0}, {0x10376, 0x1037A}, {0x104A0, 0x104A9}, {0x10A01, 0x10A03}, {0x10A05, 0x10A06},
    {0x10A0C, 0x10A0F}, {0x10A38, 0x10A3A}, {0x10A3F, 0x10A3F}, {0x10AE5, 0x10AE6}, {0x10D24, 0x10D27},
    {0x10D30, 0x10D39}, {0x10D40, 0x10D49}, {0x10D69, 0x10D6D}, {0x10EAB, 0x10EAC}, {0x10EFA, 0x10EFF},
    {0x10F46, 0x10F50}, {0x10F82, 0x10F85}, {0x11000, 0x11002}, {0x11038, 0x11046}, {0x11066, 0x11070},
    {0x11073, 0x11074}, {0x1107F, 0x11082}, {0x110B0, 0x110BA}, {0x110C2, 0x110C2}, {0x110F0, 0x110F9},
    {0x11100, 0x11102}, {0x11127, 0x11134}, {0x11136, 0x1113F}, {0x11145, 0x11146}, {0x11173, 0x11173},
    {0x11180, 0x11182}, {0x111B3, 0x111C0}, {0x111C9, 0x111CC}, {0x111CE, 0x111D9}, {0x1122C, 0x11237},
    {0x1123E, 0x1123E}, {0x11241, 0x11241}, {0x112DF, 0x112EA}, {0x112F0, 0x112F9}, {0x11300, 0x11303},
    {0x1133B, 0x1133C}, {0x1133E, 0x11344}, {0x11347, 0x11348}, {0x1134B, 0x1134D}, {0x11357, 0x11357},
    {0x11362, 0x11363}, {0x11366, 0x1136C}, {0x11370, 0x11374}, {0x113B8, 0x113C0}, {0x113C2, 0x113C2},
    {0x113C5, 0x113C5}, {0x113C7, 0x113CA}, {0x113CC, 0x113D0}, {0x113D2, 0x113D2}, {0x113E1, 0x113E2},
    {0x11435, 0x11446}, {0x11450, 0x11459}, {0x1145E, 0x1145E}, {0x114B0, 0x114C3}, {0x114D0, 0x114D9},
    {0x115AF, 0x115B5}, {0x115B8, 0x115C0}, {0x115DC, 0x115DD}, {0x11630, 0x11640}, {0x11650, 0x11659},
    {0x116AB, 0x116B7}, {0x116C0, 0x116C9}, {0x116D0, 0x116E3}, {0x1171D, 0x1172B}, {0x11730, 0x11739},
    {0x1182C, 0x1183A}, {0x118E0, 0x118E9}, {0x11930, 0x11935}, {0x11937, 0x11938}, {0x1193B, 0x1193E},
    {0x11940, 0x11940}, {0x11942, 0x11943}, {0x11950, 0x11959}, {0x119D1, 0x119D7}, {0x119DA, 0x119E0},
    {0x119E4, 0x119E4}, {0x11A01, 0x11A0A}, {0x11A33, 0x11A39}, {0x11A3B, 0x11A3E}, {0x11A47, 0x11A47},
    {0x11A51, 0x11A5B}, {0x11A8A, 0x11A99}, {0x11B60, 0x11B67}, {0x11BF0, 0x11BF9}, {0x11C2F, 0x11C36},
    {0x11C38, 0x11C3F}, {0x11C50, 0x11C59}, {0x11C92, 0x11CA7}, {0x11CA9, 0x11CB6}, {0x11D31, 0x11D36},
    {0x11D3A, 0x11D3A}, {0x11D3C, 0x11D3D}, {0x11D3F, 0x11D45}, {0x11D47, 0x11D47}, {0x11D50, 0x11D59},
    {0x11D8A, 0x11D8E}, {0x11D90, 0x11D91}, {0x11D93, 0x11D97}, {0x11DA0, 0x11DA9}, {0x11DE0, 0x11DE9},
    {0x11EF3, 0x11EF6}, {0x11F00, 0x11F01}, {0x11F03, 0x11F03}, {0x11F34, 0x11F3A}, {0x11F3E, 0x11F42},
    {0x11F50, 0x11F5A}, {0x13440, 0x13440}, {0x13447, 0x13455}, {0x1611E, 0x16139}, {0x16A60, 0x16A69},
    {0x16AC0, 0x16AC9}, {0x16AF0, 0x16AF4}, {0x16B30, 0x16B36}, {0x16B50, 0x16B59}, {0x16D70, 0x16D79},
    {0x16F4F, 0x16F4F}, {0x16F51, 0x16F87}, {0x16F8F, 0x16F92}, {0x16FE4, 0x16FE4}, {0x16FF0, 0x16FF1},
    {0x1BC9D, 0x1BC9E}, {0x1CCF0, 0x1CCF9}, {0x1CF00, 0x1CF2D}, {0x1CF30, 0x1CF46}, {0x1D165, 0x1D169},
    {0x1D16D, 0x1D172}, {0x1D17B, 0x1D182}, {0x1D185, 0x1D18B}, {0x1D1AA, 0x1D1AD}, {0x1D242, 0x1D244},
    {0x1D7CE, 0x1D7FF}, {0x1DA00, 0x1DA36}, {0x1DA3B, 0x1DA6C}, {0x1DA75, 0x1DA75}, {0x1DA84, 0x1DA84},
    {0x1DA9B, 0x1DA9F}, {0x1DAA1, 0x1DAAF}, {0x1E000, 0x1E006}, {0x1E008, 0x1E018}, {0x1E01B, 0x1E021},
    {0x1E023, 0x1E024}, {0x1E026, 0x1E02A}, {0x1E08F, 0x1E08F}, {0x1E130, 0x1E136}, {0x1E140, 0x1E149},
    {0x1E2AE, 0x1E2AE}, {0x1E2EC, 0x1E2F9}, {0x1E4EC, 0x1E4F9}, {0x1E5EE, 0x1E5EF}, {0x1E5F1, 0x1E5FA},
    {0x1E6E3, 0x1E6E3}, {0x1E6E6, 0x1E6E6}, {0x1E6EE, 0x1E6EF}, {0x1E6F5, 0x1E6F5}, {0x1E8D0, 0x1E8D6},
    {0x1E944, 0x1E94A}, {0x1E950, 0x1E959}, {0x1FBF0, 0x1FBF9}, {0xE0100, 0xE01EF},
};

bool InRanges(std::span<const NameRange> ranges, char32_t c) {
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](char32_t c, const NameRange& range) { return c < range.first; });
    return after != ranges.begin() && c <= (after - 1)->last;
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
                    const auto name = end == rest.npos ? std::nullopt : GroupName(rest.substr(2, end - 2));
                    if (name)
                        names.emplace_back(std::move(*name), totalGroups);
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
                    const auto name = end == pattern.npos ? std::nullopt : GroupName(pattern.substr(at, end - at));
                    if (!name || std::ranges::count(names, *name, &std::pair<std::wstring, int>::first) > 1)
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

    // How a code point of a group's name is written. Surrogates pair only with one written as they are, and those
    // written \u{X...} with none, as JavaScript reads them.
    enum class NameSpelling { kRaw, kFourDigits, kBraced };

    // One code point of a group's name at `i`, taken: a character, \uXXXX or \u{X...}, with how it was written.
    // Nothing for a broken escape.
    static std::optional<std::pair<char32_t, NameSpelling>> NameUnit(std::wstring_view text, size_t& i) {
        if (text[i] != L'\\')
            return std::pair(static_cast<char32_t>(text[i++]), NameSpelling::kRaw);
        if (i + 1 >= text.size() || text[i + 1] != L'u')
            return std::nullopt;
        size_t next = i + 2;
        char32_t value = 0;
        if (next < text.size() && text[next] == L'{') {
            const size_t close = text.find(L'}', next);
            if (close == text.npos || close == next + 1)
                return std::nullopt;
            for (size_t j = next + 1; j < close; ++j) {
                const int digit = HexDigit(text[j]);
                if (digit < 0 || (value = value * 16 + digit) > 0x10FFFF)
                    return std::nullopt;
            }
            i = close + 1;
            return std::pair(value, NameSpelling::kBraced);
        }
        if (next + 4 > text.size())
            return std::nullopt;
        for (size_t j = next; j < next + 4; ++j) {
            const int digit = HexDigit(text[j]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        i = next + 4;
        return std::pair(value, NameSpelling::kFourDigits);
    }

    // A group's name with its escapes read, as UTF-16, where JavaScript takes it: a code point that may begin a
    // name, then ones that may follow, each a character, an escape of one, or a pair of surrogates.
    static std::optional<std::wstring> GroupName(std::wstring_view text) {
        std::wstring name;
        for (size_t i = 0; i < text.size();) {
            const auto unit = NameUnit(text, i);
            if (!unit)
                return std::nullopt;
            char32_t c = unit->first;
            if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
                size_t after = i;
                const auto trail = NameUnit(text, after);
                if (trail && trail->second == unit->second && unit->second != NameSpelling::kBraced &&
                    trail->first >= 0xDC00 && trail->first <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (trail->first - 0xDC00);
                    i = after;
                }
            }
            if (!InRanges(kNameStart, c) && (name.empty() || !InRanges(kNameFollow, c)))
                return std::nullopt;
            if (c >= 0x10000) {
                name += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
                name += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                name += static_cast<wchar_t>(c);
            }
        }
        if (name.empty())
            return std::nullopt;
        return name;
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
            const auto name = GroupName(pattern.substr(at, end - at));
            if (!name)
                throw Invalid();
            const auto group = std::ranges::find(names, *name, &std::pair<std::wstring, int>::first);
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
    std::vector<std::pair<std::wstring, int>> names;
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
        // What the new state's list and key hold, with the index's entry for it, besides those of the states before;
        // the records of the states, the table and the index's buckets as they will be allocated, spare room and
        // all, for they grow by doubling here, not as the library would; and the marks of the instructions.
        const auto room = [](size_t needed, size_t capacity) {
            return needed <= capacity ? capacity : std::max(needed, 2 * capacity);
        };
        const size_t listBytes = waiting.capacity() * sizeof(int) + key.capacity() + 1 + kIndexEntryBytes;
        const size_t stateRoom = room(states.size() + 1, std::max<size_t>(states.capacity(), 16));
        const size_t tableRoom = room((states.size() + 1) * Columns(), table.capacity());
        const size_t bytes = lists + listBytes + stateRoom * sizeof(State) + tableRoom * sizeof(int) +
                             std::max(index.bucket_count(), 2 * (index.size() + 1)) * sizeof(void*) +
                             visited.capacity() * sizeof(uint64_t);
        if (states.size() >= kMostStates || (states.size() + 1) * Columns() > kMostTableEntries || bytes > kMostBytes ||
            work > mostWork) {
            gaveUp = true;
            return -1;
        }
        lists += listBytes;
        states.reserve(stateRoom);
        table.reserve(tableRoom);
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
    size_t lists = 0;    // the bytes that the states' lists and keys hold, with their entries in the index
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
            // A match that the backward automaton finds no beginning for, or whose groups the side-by-side run finds
            // no way to, is looked for again without the automata.
            if (begin && *begin >= 0) {
                if (!groups) {
                    match.assign({*begin, end});
                    return true;
                }
                if (sideBySide.Search(text, *begin, true, notEmpty, budget, nullptr, match, end))
                    return true;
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
