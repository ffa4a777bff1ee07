/*
 * Checks the typed print controls from a caller's side: a test sets up a control, feeds it text or
 * a normalized value, then compares what it holds with the ticket, capabilities or report that it
 * writes. The fixture's ImportOption and ImportValue return true when the control could not take
 * the input as given, so the bool in the case tables is the conflict expected. Where a table runs
 * over one control, each row starts from the value that the row before left, so the order of the
 * rows matters.
 */
#include "controls/binding/control_group.h"
#include "controls/control_fixture.h"
#include "controls/typed/measurement_box.h"

#include <climits>

using testing::EndsWith;
using testing::HasSubstr;
using Types::CommonValueType;

namespace {

// Folds the returned bool into the text, so that one comparison checks both, and reads the text
// only once the control has accepted the unit.
std::string Normalized(PrintPropertyControl& control, CommonValueType unit) {
    XmlString text;
    return control.GetNormalizedValue(text, unit) ? Text(text) : "refused";
}

// The items are native speeds in thousandths of a millimetre per second, so 140000 reads back as
// 140 in MmPerSec. A percentage is of the fastest item: 140000 of 200000 is 70.
struct SpeedList : PrintPropertyControl_DropList {
    SpeedList() {
        for (const int speed : {100000, 140000, 200000})
            AddListItem(speed, "speed");
        ConfigureValueTranslationProperties();
    }
};

TEST(DropList, NamesOptionsByKeywordOrNumberAndReadsThemBack) {
    PrintPropertyControl_DropList list;
    EXPECT_EQ(CapabilitiesOf(list), "");
    // An item added without a keyword is named opt and its number. One with a keyword is named str
    // and that word, and its display name stays separate from both.
    list.AddListItem(7, OString(L"Caf\u00E9"));
    list.AddListItem(3, XmlString("Fast"), XmlString("Quick"));
    EXPECT_EQ(TicketOf(list), "") << "nothing is selected";
    EXPECT_THAT(CapabilitiesOf(list), EndsWith("SelectionType=PickOne opt7{DisplayName=Caf&#xE9; OptValue=7} "
                                               "strFast{DisplayName=Quick OptValue=Fast}}"));

    // Names match in any case, and an item with a keyword still answers to its number, as opt3
    // does. An unknown name selects the first item added and reports a conflict: opt9 turns the 3
    // that opt3 left into 7.
    const std::tuple<const char*, int, bool> cases[] = {
        {"strFAST", 3, false}, {"Opt7", 7, false}, {"opt3", 3, false}, {"opt9", 7, true}, {"str", 7, true}};
    for (const auto& [option, selection, conflict] : cases) {
        EXPECT_EQ(ImportOption(list, option), conflict) << option;
        EXPECT_EQ(list.GetSelectedOption(), selection) << option;
    }
    // The ticket names the choice by its keyword, while the report gives the number and the
    // display name.
    list.SetSelectedOption(3);
    EXPECT_EQ(TicketOf(list), "controlName{strFast{}}");
    EXPECT_EQ(Text(list.GetReport()), "controlName: 3 [\"Quick\"]");
}

TEST(DropList, PicksTheOptionNearestToANormalizedValue) {
    // 120 mm/s is 120000, as far from 100000 as from 140000, and the lower item, added first, wins
    // the tie. 90 percent of 200000 is 180000, nearer to 200000 than to 140000. The lowest int
    // times 1000 would not fit an int, yet must still land on the slowest item.
    const std::tuple<const char*, CommonValueType, int> cases[] = {
        {"150", CommonValueType::MmPerSec, 140000},         {"120", CommonValueType::MmPerSec, 100000},
        {"-2147483648", CommonValueType::MmPerSec, 100000}, {"90", CommonValueType::Percent, 200000},
        {"140000", CommonValueType::Native, 140000},
    };
    for (const auto& [text, unit, selection] : cases) {
        // A new list for each case, so that no earlier selection can pass for a match.
        SpeedList list;
        EXPECT_TRUE(list.SetNormalizedValue(text, unit));
        EXPECT_EQ(list.GetSelectedOption(), selection) << text;
    }
    SpeedList list;
    list.SetSelectedOption(140000);
    EXPECT_EQ(Normalized(list, CommonValueType::MmPerSec), "140");
    EXPECT_EQ(Normalized(list, CommonValueType::Percent), "70");
    EXPECT_EQ(Normalized(list, CommonValueType::None), "refused");
}

TEST(Radio, WritesItsFeatureEvenWithoutASelectionAndValidatesToTheFirstOption) {
    PrintPropertyControl_Radio radio;
    radio.AddListItem(10, "Ten");
    radio.AddListItem(20, XmlString("A4"), XmlString("Twenty"));
    EXPECT_EQ(TicketOf(radio), "controlName{}");
    EXPECT_THAT(CapabilitiesOf(radio), EndsWith("opt20{DisplayName=Twenty OptValue=20}}"));
    // Validation fills a missing selection with the first item and reports that once; the second
    // call finds nothing left to resolve.
    EXPECT_EQ(radio.ValidateSettings(), Types::ValidationStatus::ConflictResolved);
    EXPECT_EQ(TicketOf(radio), "controlName{opt10{}}");
    EXPECT_EQ(radio.ValidateSettings(), Types::ValidationStatus::None);
}

TEST(CheckBox, ReadsEverySpellingOfItsOptionsAndFallsBackToItsDefault) {
    PrintPropertyControl_CheckBox box;
    box.SetDefaultValue(true);
    // The row with the unknown word follows one that left the box unchecked, so its true comes
    // from the default and not from the state before.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"OptNo", false, false}, {"OPTYES", true, false}, {"strNo", false, false}, {"maybe", true, true}};
    for (const auto& [option, checked, conflict] : cases) {
        EXPECT_EQ(ImportOption(box, option), conflict) << option;
        EXPECT_EQ(box.GetIsChecked(), checked) << option;
    }
    EXPECT_EQ(TicketOf(box), "controlName{OptYes{}}");
    EXPECT_THAT(CapabilitiesOf(box), EndsWith("OptYes{DisplayName=Yes OptValue=1} OptNo{DisplayName=No OptValue=0}}"));
}

TEST(Range, ClampsATicketsValueAndSaysSo) {
    PrintPropertyControl_Range range;
    range.SetMinimumValue(1);
    range.SetMaximumValue(999);
    range.SetDefaultValue(5);
    // Digits at the start are enough, so 12abc is 12 without a conflict. Text with no number ends
    // at the minimum, 1, while empty text takes the default, 5; both count as conflicts.
    const std::tuple<const char*, int, bool> cases[] = {
        {"12abc", 12, false}, {"5000", 999, true}, {"abc", 1, true}, {"", 5, true}};
    for (const auto& [text, value, conflict] : cases) {
        EXPECT_EQ(ImportValue(range, text), conflict) << text;
        EXPECT_EQ(range.GetCurrentValue(), value) << text;
    }
    EXPECT_EQ(TicketOf(range), "controlName=5");
    EXPECT_THAT(CapabilitiesOf(range), EndsWith("DataType=integer DefaultValue=5 MinValue=1 MaxValue=999 Multiple=1 "
                                                "UnitType=microns Mandatory=Optional}"));
}

TEST(Range, PercentagesSurviveEmptyAndHugeRanges) {
    struct Case {
        int minimum, maximum;
        const char* percent;
        int value;
        const char* readBack;
    };
    // A percentage is a place between the two ends: 25 of -100 to 100 is -100 + 50 = -50. In
    // doubles 0.29 * 100 falls just below 29, so cutting instead of rounding would give 28. A
    // range of no width must not divide by zero and reads back 0, the width from INT_MIN to
    // INT_MAX does not fit an int, and 900 percent stops at the maximum.
    for (const Case& c : {Case{0, 200, "50", 100, "50"}, Case{-100, 100, "25", -50, "25"}, Case{0, 100, "29", 29, "29"},
                          Case{7, 7, "50", 7, "0"}, Case{INT_MIN, INT_MAX, "100", INT_MAX, "100"},
                          Case{0, INT_MAX, "900", INT_MAX, "100"}}) {
        PrintPropertyControl_Range range;
        range.SetMinimumValue(c.minimum);
        range.SetMaximumValue(c.maximum);
        range.SetNormalizedValue(c.percent, CommonValueType::Percent);
        EXPECT_EQ(range.GetCurrentValue(), c.value);
        EXPECT_EQ(Normalized(range, CommonValueType::Percent), c.readBack);
    }
}

TEST(DecimalRange, KeepsTheWholeNumberButWritesTwoDecimals) {
    PrintPropertyControl_DecimalRange range;
    EXPECT_THAT(CapabilitiesOf(range),
                HasSubstr("DataType=decimal DefaultValue=0.00 MinValue=-100.00 MaxValue=100.00 Multiple=0.01"));
    // The third decimal stays in the value and only the written text is rounded, so a ticket can
    // carry less than the control holds.
    EXPECT_FALSE(ImportValue(range, "12.345"));
    EXPECT_EQ(range.GetCurrentValue(), 12.345);
    EXPECT_EQ(TicketOf(range), "controlName=12.35");
    range.SetMinimumValue(0);
    range.SetMaximumValue(10);
    range.SetNormalizedValue("25", CommonValueType::Percent);
    EXPECT_EQ(Text(range.GetReport()), "controlName: 2.50 [Range 0.00 to 10.00]");
}

TEST(TextBox, CutsAndPadsToItsLengths) {
    PrintPropertyControl_TextBox box;
    box.SetMinimumLength(3);
    box.SetMaximumLength(4);
    box.SetDefaultValue("default");
    // Text over four characters is cut and text under three is filled up with underscores. Empty
    // text takes the default, which is cut in its turn, from seven letters to defa.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"abc", "abc", false}, {"abcdef", "abcd", true}, {"a", "a__", true}, {"", "defa", true}};
    for (const auto& [given, text, conflict] : cases) {
        EXPECT_EQ(ImportValue(box, given), conflict) << given;
        EXPECT_EQ(box.GetText(), text);
    }
    // The capabilities state the default as it was set, not cut to the maximum length.
    EXPECT_THAT(CapabilitiesOf(box), EndsWith("DataType=string DefaultValue=default MinLength=3 MaxLength=4 "
                                              "UnitType=characters Mandatory=Optional}"));
}

TEST(MeasurementBox, ReadsLengthsInAnyUnitAndDoesNotDriftThroughItsOwnTicket) {
    const SamplePrinter printer;
    BareUi ui(printer);
    ui.GetLocale().SelectUnits(kUnitsInches);
    auto& box = ui.Declare<PrintPropertyControl_MeasurementBox>(Named("Gap"));

    // The value is held in microns, 3000 here, and written in the locale's unit: 3 / 25.4 is
    // 0.118, which rounds to 0.12 in.
    EXPECT_FALSE(ImportValue(box, "3 mm"));
    EXPECT_EQ(TicketOf(box), "Gap=0.12 in");
    EXPECT_THAT(CapabilitiesOf(box), HasSubstr("Mandatory=Optional ControlParams=10;"));
    // Read afresh, 0.12 in would be 3048 microns. The box must keep 3000 when it is given the very
    // text that it wrote, or each trip through a ticket would shift the value.
    ImportValue(box, "0.12 in");
    EXPECT_EQ(box.GetCurrentValue(), 3000);

    const PropertyBag state = box.Serialize();
    // Empty text sets the value to 0, so the 3000 in the report below can only come from the saved
    // state.
    EXPECT_TRUE(ImportValue(box, ""));
    EXPECT_EQ(box.GetCurrentValue(), 0);
    box.Deserialize(state);
    EXPECT_EQ(Text(box.GetReport()), "Gap: 3000.00 [\"0.12 in\"]");
}

}  // namespace
