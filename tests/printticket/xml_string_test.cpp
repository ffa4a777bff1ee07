/*
 * Pins down how the string class compares, converts, edits, encodes and formats text, and how the
 * keyword functions turn names into values and back. Many expectations are edge cases that callers
 * may depend on, such as clamped positions, half-finished numbers and names that don't survive a
 * round trip. The localized number checks depend on the German separators set up in their own
 * test.
 */
#include "printticket/regional_settings.h"
#include "printticket/xml/keywords.h"
#include "support/ticket_text.h"

#include <gmock/gmock.h>

using namespace Corvane::PrintTicketLib;
using namespace Types;
using testing::ElementsAre;

TEST(XmlString, NothingEqualsAStringWithoutBuffer) {
    const XmlString none, empty(L"");
    EXPECT_TRUE(none.IsEmpty() && empty.IsEmpty());
    EXPECT_EQ(none.GetWideString(), nullptr);
    // The comparison isn't symmetric: it fails whenever its argument has no buffer, even against
    // another such string, yet a string without a buffer equals an empty one passed in.
    EXPECT_TRUE(none.IsEqualTo(empty));
    EXPECT_FALSE(empty.IsEqualTo(none));
    EXPECT_FALSE(none.IsEqualTo(XmlString()));
    EXPECT_TRUE(XmlString("ABC").IsEqualTo_NoCase("abc"));
    // Ignoring case covers ASCII letters but not accented ones.
    EXPECT_FALSE(XmlString("É").IsEqualTo_NoCase("é"));
}

// ASCII is copied as it comes, and the system converts the rest from the first unit that isn't.
TEST(XmlString, ConvertsUtf8WhereverTheTextStopsBeingAscii) {
    for (const auto& [utf8, wide] : {std::pair{"", L""},
                                     {"plain", L"plain"},
                                     {"é", L"\xE9"},
                                     {"Café au lait", L"Caf\xE9 au lait"},
                                     {"a😀!", L"a\xD83D\xDE00!"}}) {
        EXPECT_EQ(XmlString(utf8).View(), wide);
        EXPECT_EQ(XmlString(wide).CreateNarrowStringCopy(), utf8);
    }
    // A byte that is invalid in UTF-8 becomes U+FFFD and the text after it survives. The other
    // way, a lone surrogate gives EF BF BD, the same character in UTF-8.
    EXPECT_EQ(XmlString("ab\xFF!").View(), L"ab\xFFFD!");
    EXPECT_EQ(XmlString(L"ab\xD800!").CreateNarrowStringCopy(), "ab\xEF\xBF\xBD!");
}

TEST(XmlString, EditsSurviveTheirOwnTextAndWildCounts) {
    XmlString text = "a long enough text ";
    // The source is the string's own buffer, which may have to grow during the append, so the old
    // text must stay readable until it is copied.
    text += text;
    EXPECT_EQ(text, L"a long enough text a long enough text ");

    text = "ab";
    // Position 10 in a text of two is taken as its end, and the count of 1000 is cut to the three
    // characters there are.
    text.Insert("xyz", 10, 1000);
    text.Remove(1, XmlString::kNotFound);
    EXPECT_EQ(text, L"abxyz");

    text = "aaa";
    // Replaced text isn't searched again: three letters become six and the call ends. Replacing an
    // empty string changes nothing, and trimming a text made up wholly of the given character
    // leaves it whole.
    text.Replace("a", "aa");
    text.Replace("", "b");
    text.TrimLeft(L'a');
    EXPECT_EQ(text, L"aaaaaa");

    // Empty parts are dropped by default. With true they are kept, including the one after the
    // last comma.
    EXPECT_THAT(XmlString("a,,b,").Explode(","), ElementsAre(L"a", L"b"));
    EXPECT_THAT(XmlString("a,,b,").Explode(",", true), ElementsAre(L"a", L"", L"b", L""));
}

TEST(XmlString, ConvertsNumbers) {
    // The nearest double to 1.005 lies slightly below it, so plain rounding of the binary value
    // would give 1.00. A negative half goes toward zero here: -2.5 gives -2.
    EXPECT_EQ(XmlString(1.005, 2), L"1.01");
    EXPECT_EQ(XmlString(-2.5, 0), L"-2");
    EXPECT_EQ(XmlString(" +12.5mm").GetAsDouble(), 12.5);
    EXPECT_EQ(XmlString("inf").GetAsDouble(), 0);
    EXPECT_EQ(XmlString(" -12x").GetAsInt(), -12);
    // This is 2^64, one more than an unsigned 64-bit number can hold, and it reads as -1.
    EXPECT_EQ(XmlString("18446744073709551616").GetAsInt64(), -1);
    // Only an empty text, "0" and "false" in capitals are shown as false; the rest counts as true,
    // even "00" and "no".
    for (const auto& [text, value] : {std::pair{"", false}, {"FALSE", false}, {"0", false}, {"00", true}, {"no", true}})
        EXPECT_EQ(XmlString(text).GetAsBool(), value) << text;

    // "3;0" means groups of three digits, repeated to the left.
    const RegionalSettings german({{LOCALE_SDECIMAL, L","}, {LOCALE_STHOUSAND, L"."}, {LOCALE_SGROUPING, L"3;0"}});
    EXPECT_EQ(XmlString(-1234567.5, 2, true), L"-1.234.567,50");
    EXPECT_EQ(XmlString("-1.234.567,50").GetAsDouble(true), -1234567.5);
    EXPECT_EQ(XmlString("2.5").GetAsDouble(true), 2) << "not twenty-five";
}

TEST(XmlString, FormatsDisplayNumbers) {
    const struct {
        double value;
        bool leadingZero, grouping, trim;
        // Shows where digits interact: 0.999 carries into the whole part as 1,00, and -0.05 keeps
        // its sign though its whole part is zero. Trimming removes the separator too when no
        // decimals remain, so 30 has no comma.
        const wchar_t* text;
    } cases[] = {{1234.5, true, true, false, L"1.234,50"}, {0.5, false, false, false, L",50"},
                 {-0.05, true, false, false, L"-0,05"},    {0.999, true, false, false, L"1,00"},
                 {30, true, false, true, L"30"},           {2.5, true, false, true, L"2,5"}};
    for (const auto& c : cases)
        EXPECT_EQ(XmlString::CreateLocalizedDouble(c.value, 2, c.leadingZero, ",", ".", c.grouping, c.trim), c.text);
}

TEST(XmlString, EncodesBytesAndBoundsFormatting) {
    EXPECT_EQ(XmlString::FromDWORD(0x1A2B), L"00001A2B");
    // The second argument skips the "x" in front.
    EXPECT_EQ(XmlString::ToDWORD("x12345aF8", 1), 0x12345AF8u);

    XmlString text = "a";
    text.ToBase64();
    EXPECT_EQ(text, L"YQ==");
    // Blanks and line breaks are skipped, and the missing padding after "ZA" is accepted.
    text.FromBase64("YW Jj\nZA");
    EXPECT_EQ(text, L"abcd");

    char small[] = "-----";
    // The text decodes to six bytes, but the buffer size given is five. Only whole groups of three
    // are written, so "abc" fits, the rest stays as it was, and no terminator is added.
    XmlString("YWJjZGVm").DecodeFromBase64(small, 5);
    EXPECT_STREQ(small, "abc--");

    EXPECT_FALSE(text.Format(L"%s", std::wstring(5000, L'x').c_str()));
    // Formatting that doesn't fit returns false but still leaves the first 4095 characters in the
    // string.
    EXPECT_EQ(text.GetLength(), 4095u);
}

TEST(Keywords, KeepTheirOddities) {
    EXPECT_EQ(ElementTypeToString(ElementType::Any), L"Any [Invalid]");
    EXPECT_EQ(ElementTypeFromString("scoredproperty"), ElementType::ScoredProperty);
    EXPECT_EQ(MandatoryTypeFromString("conditional"), MandatoryType::Optional);
    EXPECT_EQ(UnitTypeToString(UnitType::Points), L"point");
    EXPECT_EQ(UnitTypeFromString("point"), UnitType::Points);
    EXPECT_EQ(UnitTypeFromString("Points"), UnitType::Points);
    EXPECT_EQ(PrintTicketCommandToString(PrintTicketCommand::ReloadStockList), L"ReloadStockList");
    // Writing and reading are no mirror images here: the command is written as "ReloadStockList"
    // but recognized only as "RefreshStockList".
    EXPECT_EQ(PrintTicketCommandFromString("ReloadStockList"), PrintTicketCommand::None);
    EXPECT_EQ(PrintTicketCommandFromString("RefreshStockList"), PrintTicketCommand::ReloadStockList);
    // Unknown groups are dropped, and the output follows a fixed order rather than that of the
    // input.
    EXPECT_EQ(PropertyGroupToString(PropertyGroupFromString("PrintPreferences,Other,PrinterConfiguration")),
              L"PrinterConfiguration,PrintPreferences");
    EXPECT_EQ(PropertyGroupFromString("pagesetup"), PropertyGroup::None);
}

TEST(Keywords, MakeAndReadNames) {
    bool isFreeText = true;
    // The round trip loses the space and the capitals. A name starting with "str" is free text
    // instead and keeps both.
    EXPECT_EQ(ParseOptionName(MakeOptionName("Letter Size"), isFreeText), L"lettersize");
    EXPECT_FALSE(isFreeText);
    EXPECT_EQ(ParseOptionName("strMy Label", isFreeText), L"My Label");
    EXPECT_TRUE(isFreeText);

    // Each character outside the plain set becomes one underscore, so " (Ā)" gives four. With
    // true, as below, "é" becomes a reference and "Ā" stays, but the control character is still
    // replaced.
    EXPECT_EQ(FilterNameCharacters("Café 4x6 (Ā)", false), L"Caf__4x6____");
    EXPECT_EQ(FilterNameCharacters("Café\x01Ā", true), L"Caf&#xE9;_Ā");

    XmlString value = "250 PCT";
    // The unit is cut from the string passed in, leaving "250". That is why the same call finds no
    // unit the second time.
    EXPECT_EQ(CommonValueTypeFromOptionName(value), CommonValueType::Percent);
    EXPECT_EQ(CommonValueTypeFromOptionName(value), CommonValueType::None);
    EXPECT_EQ(value, L"250");

    // The number is the distance from 0x80040200: 0x80041201 minus that is 0x1001, or 4097.
    EXPECT_EQ(TicketErrorMessage(0x80040201 + 0x1000), L"IDispatch error #4097");
    EXPECT_THAT(FormatCreationTime().GetAsStdString(),
                testing::MatchesRegex(R"(\d\d:\d\d:\d\d .M \w\w\w \d\d, \d\d\d\d)"));
}
