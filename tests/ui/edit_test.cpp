/*
 * Tests how edit controls filter, limit and interpret their text. Input comes through the
 * simulated user or as raw messages, and results are read both as the text shown and as the value
 * the wrapper makes of it, which can differ.
 */
#include "ui/edit.h"

#include "ui/controls_fixture.h"

TEST_F(Controls, AHexadecimalEditFiltersWhatIsTypedAndPasted) {
    const auto edit = Bound<UEdit>(IDC_EDIT);
    edit->FilterHexadecimal();
    user.Type(IDC_EDIT, "fg");
    EXPECT_EQ(edit->GetText(), "F");
    user.Paste(IDC_EDIT, "1a-g");
    EXPECT_EQ(edit->GetText(), "1A");
    EXPECT_EQ(edit->GetSel(), static_cast<DWORD>(MAKELONG(2, 2)));
}

TEST_F(Controls, ASpinLimitsWhatIsTypedAndClampsWhatIsRead) {
    UEdit edit;
    edit.BindSpin(&dialog, IDC_EDIT, 10, 100000);
    // The minimum is not negative, so the sign is refused, and the text stops at six digits, the
    // length of 100000. ClampInt then writes the limited value back to the field, while GetInt
    // below only returns it.
    user.Type(IDC_EDIT, "-9999999");
    EXPECT_EQ(edit.GetText(), "999999");
    EXPECT_EQ(edit.ClampInt(), 100000);
    EXPECT_EQ(edit.GetText(), "100000");

    edit.AddSpin(-5, 5);
    user.Type(IDC_EDIT, "-7");
    EXPECT_EQ(edit.GetInt(), -5);
    edit.Hide();
    EXPECT_FALSE(user.IsShown(IDC_EDIT | kSpinIdBit));
}

TEST_F(Controls, ALengthReadsBackExactlyUntilTheUserChangesIt) {
    const auto edit = Bound<UEdit_Measurement>(IDC_EDIT);
    edit->SetMicrons(12345);
    EXPECT_EQ(edit->GetText(), "12.3 mm");
    // The text is rounded to 12.3 mm, but the exact value is kept until the user types.
    EXPECT_EQ(edit->GetMicrons(), 12345);
    // A unit may be shortened: "2 i" is 2 * 25400. A missing or unknown unit means millimetres
    // here. Text without a number gives the value last set, 12345, and not the one read from the
    // row before. Empty text is 0.
    for (const auto& [typed, microns] : {std::pair{"2 i", 50800},
                                         {"2", 2000},
                                         {"1.5C", 15000},
                                         {"3 x", 3000},
                                         {"abc", 12345},
                                         {"-", 12345},
                                         {"", 0}}) {
        user.Type(IDC_EDIT, typed);
        EXPECT_EQ(edit->GetMicrons(), microns) << typed;
    }
    dialog.locale.units = kUnitsInches;
    EXPECT_EQ(edit->ClampMicrons(25400, 50800), 25400);
    EXPECT_EQ(edit->GetText(), "1.00 in");
}

TEST_F(Controls, AnAltEditTakesControlCharactersLiterally) {
    const auto edit = Bound<UEdit_Alt>(IDC_EDIT);
    user.Type(IDC_EDIT, "a");
    // The last parameter of WM_CHAR carries the repeat count, so one message enters three escape
    // characters.
    edit->Send(WM_CHAR, 27, 3);
    EXPECT_EQ(edit->GetText(), "a\x1B\x1B\x1B");
}

TEST_F(Controls, ARichEditTakesTheFirst32TabStops) {
    const auto edit = Bound<UEdit>(IDC_RICH);
    edit->SetText("one\r\ntwo");
    OTypedArray<int> stops;
    for (int i = 1; i <= 40; ++i)
        stops.Add(i * 10);
    edit->SetTabStops(stops);
    PARAFORMAT format{};
    format.cbSize = sizeof(format);
    edit->Send(EM_GETPARAFORMAT, 0, &format);
    EXPECT_EQ(format.cTabCount, 32);
    // Stop 32 was given as 320, and 320 * 20 = 6400 twips.
    EXPECT_EQ(format.rgxTabs[31], 6400);
    EXPECT_EQ(edit->GetLine(1), "two");
}

TEST_F(Controls, TheRightMarginIsTheRightOne) {
    const auto edit = Bound<UEdit>(IDC_EDIT);
    edit->SetLeftMargin(3);
    edit->SetRightMargin(9);
    EXPECT_EQ(edit->Send(EM_GETMARGINS), MAKELONG(3, 9));
}
