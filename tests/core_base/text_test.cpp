#include <gtest/gtest.h>

#include "core/base/exception.h"
#include "core/base/file_version_info.h"
#include "core/base/handles.h"
#include "core/base/measurement.h"
#include "core/base/ostring_array.h"
#include "core/base/process_utility.h"
#include "core/base/regex.h"

TEST(OString, KeepsEmbeddedNulsAndNarrowBytes) {
    OString text("a\0\xE9", 3);
    text << "\x81" << 42 << '!';
    EXPECT_TRUE(text.IsNarrow());
    EXPECT_EQ(text.Narrow(), std::string("a\0\xE9\x81"
                                         "42!",
                                         7));

    text << L'\x20AC' << text;
    EXPECT_TRUE(text.IsWide());
    EXPECT_EQ(text.GetLength(), 16);
    EXPECT_STREQ(OString(L"\x65E5\xE9").SetUTF8(), "\xE6\x97\xA5\xC3\xA9");
}

TEST(OString, LengthFollowsWhatWasWrittenToTheBuffer) {
    OString text = "a longer start";
    wchar_t* buffer = text.GetBuffer(20);
    EXPECT_STREQ(text, "a longer start");
    wcscpy(buffer, L"exactly twenty chars");
    EXPECT_EQ(text.GetLength(), 20);
    wcscpy(buffer, L"short");
    EXPECT_STREQ(text, "short");
    EXPECT_EQ(OString(text) + "er", "shorter");
}

TEST(OString, ClampsPositionsOutsideTheText) {
    const OString text = "label";
    EXPECT_EQ(text.Mid(9), "");
    EXPECT_EQ(text.Left(-1), "");
    EXPECT_EQ(text.Right(9), "label");
    EXPECT_EQ(text[5], 0);
    EXPECT_EQ(OString(text).Delete(3, 99).Insert(99, "s").PadRight(5, L'_').PadLeft(2), "labs_");
    EXPECT_EQ(OString(" \t ").Trim(), "");
    EXPECT_EQ(OString(L"\xC4"
                      "b")
                  .CompareNoCase(L"\xE4"
                                 "B"),
              0);
}

TEST(OString, CountsNamesUp) {
    const std::tuple<const char*, bool, const char*> cases[] = {{"Label", true, "Label (2)"},
                                                                {"Label (9)", true, "Label (10)"},
                                                                {"4 x 6", true, "4 x 6 (2)"},
                                                                {"LOGO.BMP", false, "LOGO2.BMP"},
                                                                {"LOGO2.BMP", false, "LOGO3.BMP"}};
    for (const auto& [name, isTitle, next] : cases)
        EXPECT_EQ(OString(name).NextUnique(isTitle), next);
}

// A file's text in UTF-8 or in UTF-16 of either order, with or without its byte-order mark, reads as the same text.
TEST(OString, ReadsUtf8AndUtf16AsTheSameText) {
    const std::wstring text = L"<stock>\r\nName=Caf\u00E9 \u20AC\r\n";
    std::string little, big;
    for (const wchar_t character : text) {
        little += {static_cast<char>(character & 0xFF), static_cast<char>(character >> 8)};
        big += {static_cast<char>(character >> 8), static_cast<char>(character & 0xFF)};
    }
    const std::string utf8 = OString(text).ToUTF8();
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, little, "\xFF\xFE" + little, big, "\xFE\xFF" + big})
        EXPECT_EQ(OString::FromUTF8OrUTF16(bytes).View(), text) << bytes.size();
}

// The system's description of an error has its blanks filled ("Bad EXE format for %1.").
TEST(OException, FillsTheBlanksOfTheSystemsDescription) {
    const OString text = OException::SystemText(ERROR_BAD_EXE_FORMAT, "Shelf.dll");
    EXPECT_NE(text.Find("Shelf.dll"), -1) << text.ToUTF8();
    EXPECT_EQ(text.Find("%1"), -1) << text.ToUTF8();
    // A path far longer than any description still fills it whole.
    const OString path = "C:\\" + OString("x").PadRight(4000, L'x') + ".dll";
    const OString described = OException::SystemText(ERROR_BAD_EXE_FORMAT, path);
    EXPECT_NE(described.Find(path), -1);
    EXPECT_GT(described.GetLength(), path.GetLength());
    EXPECT_FALSE(OException::SystemText(ERROR_ACCESS_DENIED, path).IsEmpty());
}

TEST(OStringArray, SplitsAndPacksWithoutLosingEmptyPieces) {
    EXPECT_EQ(OStringArray::FromSplit("", ";").GetSize(), 0);
    const OStringArray pieces = OStringArray::FromSplit(L";\x65E5;;", ";");
    EXPECT_EQ(pieces, (OStringArray{"", L"\x65E5", "", ""}));

    OBuffer<char> packed;
    pieces.Pack(packed);
    OStringArray unpacked{"stale"};
    unpacked.Unpack(packed);
    EXPECT_EQ(unpacked, pieces);
}

TEST(Measurement, ReadsBackWhatItShows) {
    const std::tuple<long, const char*, const char*, long> cases[] = {{101600, "0.2 in", "4.00 in", 101600},
                                                                      {-1270, "0.2 in", "-0.05 in", -1270},
                                                                      {-10, "0.1 mm", "0.0 mm", 0},
                                                                      {12345, "0.1 mm", "12.3 mm", 12300},
                                                                      {99996, "0.2 cm", "10.00 cm", 100000}};
    for (const auto& [microns, format, shown, parsed] : cases) {
        EXPECT_EQ(Measurement(microns).Text(format), shown);
        Measurement read(1);
        EXPECT_TRUE(read.SetText(shown, true));
        EXPECT_EQ(read.Microns(), parsed);
    }
}

TEST(Measurement, CopesWithWhatUsersType) {
    Measurement length;
    EXPECT_TRUE(length.SetText(" 1,5CM", true));
    for (const char* refused : {"", "mm", "3", "3 feet"})
        EXPECT_FALSE(length.SetText(refused, true)) << refused;
    EXPECT_EQ(length.MM(), 15);
    EXPECT_TRUE(length.SetText("99999999999 in"));
    EXPECT_EQ(length.Microns(), LONG_MAX);
}

TEST(MathUtility, MulDivRoundsAndSurvivesExtremes) {
    EXPECT_EQ(MathUtility::MulDivS(2000000000, 600, 25400), 47244094);
    EXPECT_EQ(MathUtility::MulDivS(-5, 1, 2), -3);
    EXPECT_EQ(MathUtility::MulDivS(5, 1, -2), -3);
    EXPECT_EQ(MathUtility::MulDivS(LONG_MIN, 1, -1), LONG_MAX);
    EXPECT_EQ(MathUtility::MulDivS(7, 7, 0), 0);
}

TEST(FileVersionInfo, ComparesVersionsAsNumbers) {
    EXPECT_EQ(FileVersionInfo::CompareVersions("7.0.10", "7.0.2"), 1);
    EXPECT_EQ(FileVersionInfo::CompareVersions("8.1", "8.1.0.0"), 0);
    EXPECT_EQ(FileVersionInfo::CompareVersions("", "7.0.2"), -1);
}

TEST(ProcessUtility, WindowsReadsBackEveryQuotedArgument) {
    const OStringArray words{"C:\\Program Files\\x.exe", "", "say \"hi\" -x", "folder with end\\", "a\\\"b", "plain"};
    int count = 0;
    const UniqueLocal<wchar_t*> parsed(CommandLineToArgvW(ProcessUtility::BuildCommandLine(words), &count));
    ASSERT_EQ(count, words.GetSize());
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(words[i], parsed.get()[i]);
}

TEST(RegEx, ALongSubjectDoesNotOverflowTheStack) {
    const OString filler = OString().PadRight(50'000, L'x');
    OStringArray groups;
    ASSERT_TRUE(RegEx::Match("<" + filler + ">", "<((x|y)*)>", groups));
    EXPECT_EQ(groups[1].GetLength(), filler.GetLength());
}

// Digits, letters and spaces of other scripts are none of \\d, \\w and \\s, whatever the locale says of them.
TEST(RegEx, ClassEscapesAreTheSameInEveryLocale) {
    struct Case {
        wchar_t character;
        bool digit, word, space;
    };
    const Case cases[] = {
        {L'7', true, true, false},        {L'_', false, true, false},       {L'q', false, true, false},
        {L'Q', false, true, false},       {L'\u00B2', false, false, false}, {L'\u00B3', false, false, false},
        {L'\u0660', false, false, false}, {L'\u0967', false, false, false}, {L'\uFF11', false, false, false},
        {L'\u00E9', false, false, false}, {L'\u00DF', false, false, false}, {L'\u03A9', false, false, false},
        {L'\u017F', false, false, false}, {L'\u212A', false, false, false}, {L'\u0131', false, false, false},
        {L' ', false, false, true},       {L'\t', false, false, true},      {L'\v', false, false, true},
        {L'\n', false, false, true},      {L'\r', false, false, true},      {L'\u00A0', false, false, true},
        {L'\u1680', false, false, true},  {L'\u2003', false, false, true},  {L'\u2028', false, false, true},
        {L'\u202F', false, false, true},  {L'\u3000', false, false, true},  {L'\uFEFF', false, false, true},
        {L'\u0085', false, false, false}, {L'\u180E', false, false, false}, {L'\u200B', false, false, false}};
    const std::pair<const char*, bool Case::*> classes[] = {
        {"d", &Case::digit}, {"w", &Case::word}, {"s", &Case::space}};
    for (const Case& c : cases) {
        const OString subject(&c.character, 1);
        const auto which = [&](const OString& pattern, int options) {
            return pattern.ToUTF8() + " on U+" + std::to_string(c.character) + (options ? " ignoring case" : "");
        };
        for (const char* boundary : {"\\b", "(?=[^])\\b"}) {
            for (const int options : {0, RegEx::kIgnoreCase})
                EXPECT_EQ(RegEx::Match(subject, boundary, options), c.word) << which(boundary, options);
        }
        for (const auto& [letter, member] : classes) {
            const bool inside = c.*member;
            const OString upper = OString(letter).MakeUpper();
            const std::pair<OString, bool> patterns[] = {
                {OString("^\\") + letter + "$", inside},   {OString("^\\") + upper + "$", !inside},
                {OString("^[\\") + letter + "]$", inside}, {OString("^[^\\") + letter + "]$", !inside},
                {OString("^[\\") + upper + "]$", !inside}, {OString("^[^\\") + upper + "]$", inside},
                {OString("^[.\\") + letter + "]$", inside}};
            // A lookahead has the backtracking matcher run the pattern, which reads the classes the same way.
            for (const auto& [pattern, expected] : patterns) {
                for (const OString& either : {pattern, "(?=[^])" + pattern}) {
                    for (const int options : {0, RegEx::kIgnoreCase})
                        EXPECT_EQ(RegEx::Match(subject, either, options), expected) << which(either, options);
                }
            }
        }
    }
    // A reply whose status is a superscript two is no reply of the printer's.
    EXPECT_FALSE(RegEx::Match(L"\x02\u00B2,5,7,3,job\x03", L"\x02(\\d+),(\\d+),(\\d+),(\\d+),([^\\x03]*)\x03"));
}

// Each match is looked for from the end of the one before, and no search goes again where an earlier one found
// that every way failed: with a budget of steps in proportion to the text, these threw after a few hundred matches.
TEST(RegEx, CountingAndSplittingCostTimeInProportionToTheText) {
    const OString as = OString().PadRight(5'000, L'a');
    EXPECT_EQ(RegEx::Count(as, ".*b|a"), as.GetLength());
    EXPECT_EQ(RegEx::Count(as + "b", ".*b|a"), 1);
    EXPECT_EQ(RegEx::Count(as, "(a|ab)(c|bcd)?|x*$"), as.GetLength() + 1);
    OStringArray parts;
    const OString stx = OString().PadRight(5'000, L'\x02');
    EXPECT_EQ(RegEx::Split(stx, L"\\x02[^\\x03]*\\x03|\\x02", parts), stx.GetLength() + 1);
    EXPECT_EQ(parts[0], "");
    EXPECT_EQ(RegEx::Split(stx + "x\x03y", L"\\x02[^\\x03]*\\x03|\\x02", parts), 2);
    EXPECT_EQ(parts[1], "y");
    EXPECT_EQ(RegEx::Count(as + " " + as, "\\b"), 4);

    // Each search here leaves a hundred states that lead nowhere, until those behind the searches are let go of.
    OString ab;
    for (int i = 0; i < 20'000; ++i)
        ab += i % 7 == 0 ? 'b' : 'a';
    EXPECT_EQ(RegEx::Count(ab, "(?:a|b){0,30}c|(a)"), 20'000 - 20'000 / 7 - 1);

    // Every search here leaves a state for most of the program at every character ahead of it, more than the states
    // kept for each character and instruction; a short reply's fit all the same.
    const OString nine = OString().PadRight(900, L'a');
    EXPECT_EQ(RegEx::Count(nine, "(?:.{0,100}){9}x|a"), nine.GetLength());
}

// A pattern that the backtracking matcher runs has enough steps for a count of searches that each run on to the end
// of the text, but not for a count whose searches each go back and forth over the rest of it.
TEST(RegEx, CountingWithTheBacktrackingMatcherKeepsToItsBudget) {
    const OString as = OString().PadRight(600, L'a');
    EXPECT_EQ(RegEx::Count(as, "(?=.)(?:.*b|a)"), as.GetLength());
    OStringArray parts;
    EXPECT_EQ(RegEx::Split(as, "(?=.)(?:.*b|a)", parts), as.GetLength() + 1);
    // The searches together still have a bound: here each runs on to the end of the text and back.
    EXPECT_THROW(RegEx::Count(as, "(?=.)(?:.*.*b|a)"), OException);
}

// A pattern that the backtracking matcher runs is searched once for a match, not once for every match there is.
TEST(RegEx, MatchingWithTheBacktrackingMatcherSearchesOnce) {
    OString subject = "c";
    for (int i = 0; i < 250; ++i)
        subject += "ab";
    OStringArray groups;
    ASSERT_TRUE(RegEx::Match(subject, "(?=[abc])[ab]*c", groups));
    EXPECT_EQ(groups, OStringArray{"c"});
}

namespace {

// The processor time that this process has used, in ms: a long search runs on a thread of its own.
uint64_t ProcessorTime() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return (ULARGE_INTEGER{{user.dwLowDateTime, user.dwHighDateTime}}.QuadPart +
            ULARGE_INTEGER{{kernel.dwLowDateTime, kernel.dwHighDateTime}}.QuadPart) /
           10000;
}

}  // namespace

// A printer that never ends its reply makes the matcher look at it once, not once for every place it could start.
TEST(RegEx, ALongUnendedReplyCostsTimeInProportionToItsLength) {
    const OString reply = "\x02"
                          "1,2,3,4," +
                          OString().PadRight(1 << 18, L'x');
    const auto before = ProcessorTime();
    OStringArray groups;
    EXPECT_FALSE(RegEx::Match(reply, L"\\x02(\\d+),(\\d+),(\\d+),(\\d+),([^\\x03]*)\\x03", groups));
    EXPECT_TRUE(RegEx::Match(reply + "\x03", L"\\x02(\\d+),(\\d+),(\\d+),(\\d+),([^\\x03]*)\\x03", groups));
    EXPECT_EQ(groups[5].GetLength(), 1 << 18);
    // A backtracking matcher took a minute for a fourteenth of this, and would take hours for all of it.
    EXPECT_LT(ProcessorTime() - before, 10000u);

    // So does a pattern that only backtracking can match, where each place fails at once.
    EXPECT_FALSE(RegEx::Match(reply, "(x)\\1\\x03"));
    EXPECT_EQ(RegEx::Count(reply, "(x)\\1\\x03"), 0);
    EXPECT_TRUE(RegEx::Match("axxb", "(x)\\1"));
}

// Backtracking takes minutes over these, and would take years over a little more; the lookahead has the first and the
// last run by the backtracking matcher. Without it, the first is a pattern that runs side by side in no time.
TEST(RegEx, APatternThatNeedsBacktrackingIsRefusedWhenItWouldCostMoreThanItsShare) {
    EXPECT_FALSE(RegEx::Match(OString().PadRight(24, L'a'), L"(a*)*b"));
    const std::pair<const wchar_t*, OString> hostile[] = {{L"(?=a)(a*)*b", OString().PadRight(24, L'a')},
                                                          {L"(a|aa)*\\1b", OString().PadRight(40, L'a')},
                                                          {L"(?=a)((a|a)|(a|a))*c", OString().PadRight(200, L'a')}};
    const auto before = ProcessorTime();
    for (const auto& [pattern, subject] : hostile) {
        EXPECT_THROW(RegEx::Match(subject, pattern), OException) << OString(pattern).ToUTF8();
        EXPECT_THROW(RegEx::Count(subject, pattern), OException) << OString(pattern).ToUTF8();
    }
    EXPECT_LT(ProcessorTime() - before, 3000u);
    // Such patterns still match where backtracking is cheap, and so does a long repeat.
    OStringArray groups;
    EXPECT_TRUE(RegEx::Match("aaab", L"(a*)*b", groups));
    EXPECT_EQ(groups[0], "aaab");
    EXPECT_TRUE(RegEx::Match(OString().PadRight(1000, L'a') + "b", L"(?=a)a{990}b"));
}
