/*
 * Tests the list controls: combo boxes, list boxes and list views, with and without a value on
 * each item. Items go in through the wrapper, choices and drags come from the simulated user, and
 * the tests check that text, value and selection stay together when items are sorted, replaced or
 * moved. No selection, or several where one is asked for, gives -1 as an index and 0 as a value.
 */
#include "ui/combo_box.h"
#include "ui/controls_fixture.h"
#include "ui/drag_drop_list_view.h"
#include "ui/list_box.h"

using testing::ElementsAre;

TEST_F(Controls, AComboBoxKeepsAValueWithEachItem) {
    const auto combo = Bound<UComboBox_Data<int>>(IDC_COMBO);
    EXPECT_TRUE(combo->RefreshContent() && combo->RefreshSelection());
    combo->Fill({{IDS_PEAR, -7}});
    combo->AddStringSorted("apple", 2);
    combo->AddStringSorted("Fig", 3);
    dialog.Refresh();
    EXPECT_FALSE(combo->RefreshContent() || combo->RefreshSelection());
    // Capitals sort before small letters, so "apple" comes last.
    EXPECT_THAT(user.Items(IDC_COMBO), ElementsAre("Fig", "Pear", "apple"));

    user.Choose(IDC_COMBO, "Pear");
    EXPECT_EQ(combo->GetCurSelData(), -7);
    // The new text sorts to index 0, and the selection moves there with it, so the current value
    // is now 4.
    EXPECT_EQ(combo->ReplaceStringSorted(1, "Date", 4), 0);
    EXPECT_EQ(combo->GetCurSelData(), 4);
    // The value -7 went away with "Pear". Asking for a value that is not in the list clears the
    // selection here.
    combo->SetCurSelData(-7);
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(Controls, TheEditFieldOfAComboBoxFilters) {
    const auto combo = Bound<UComboBox>(IDC_DROP_DOWN);
    combo->GetEditControl().FilterAllowed("0123456789");
    user.Type(IDC_DROP_DOWN, "1a2");
    EXPECT_EQ(combo->GetText(), "12");
}

TEST_F(Controls, SpeedsKeepTheirSelectors) {
    const auto combo = Bound<UComboBox_Speed>(IDC_COMBO);
    combo->AddSpeed(50800, 2);
    combo->AddSpeed(76200, 3);
    combo->InsertString(0, "Printer's own", -1);
    // Speeds are removed by their value in microns per second, not by index or selector.
    combo->DeleteData(50800);
    EXPECT_THAT(user.Items(IDC_COMBO), ElementsAre("Printer's own", "76.20 mm/s"));
    combo->SetCurSelSpeedSelector(3);
    EXPECT_EQ(combo->GetCurSelSpeed(), 76200);
    user.ChooseIndex(IDC_COMBO, 0);
    EXPECT_EQ(combo->GetCurSelSpeedSelector(), -1);
}

TEST_F(Controls, ListBoxesSelectOneOrSeveral) {
    const auto single = Bound<UListBox_Data<int>>(IDC_LIST);
    const auto several = Bound<UListBox_Data<int>>(IDC_MULTI_LIST);
    for (UListBox_Data<int>* list : {single.get(), several.get()}) {
        list->AddStrings({"a", "b", "c"});
        // A text that is not in the list is skipped. The single list ends up with the last one
        // found, "c", and the other list with both "a" and "c". Replacing the selected "c" then
        // keeps it selected as "z".
        list->SetSelStrings({"a", "missing", "c"});
        list->ReplaceString(2, "z", 26);
    }
    EXPECT_THAT(user.Selection(IDC_LIST), ElementsAre("z"));
    EXPECT_EQ(single->GetCurSelData(), 26);
    EXPECT_THAT(user.Selection(IDC_MULTI_LIST), ElementsAre("a", "z"));
    EXPECT_EQ(several->GetCurSel(), -1);
    user.ChooseValue(IDC_MULTI_LIST, 26);
    EXPECT_EQ(several->GetCurSelString(), "z");

    // Replacing another item keeps a multiple selection, but clears a single one.
    several->SetSelItems({0, 2});
    several->ReplaceString(1, "y", 25);
    EXPECT_THAT(user.Selection(IDC_MULTI_LIST), ElementsAre("a", "z"));
    single->ReplaceString(1, "y", 25);
    EXPECT_EQ(single->GetCurSel(), -1);
    EXPECT_EQ(single->GetItemData(1), 25);
}

TEST_F(Controls, AListViewSplitsRowsAtTabs) {
    const auto view = Bound<UListView_Data<unsigned long>>(IDC_VIEW);
    view->AddColumn("Twelve chars");
    view->AddColumn(IDS_PEAR, 40);
    // The value uses the top bit, so it must come back as unsigned to be found again.
    view->AddString("a\tb", 0xFFFFFFF0);
    // A leading tab does not split the row: the whole text stays in the first column.
    view->AddString("\tc", 5);
    view->InsertString(0, OString().PadRight(300, L'x'), 6);

    EXPECT_THAT(user.Row(IDC_VIEW, 1), ElementsAre("a", "b"));
    EXPECT_THAT(user.Row(IDC_VIEW, 2), ElementsAre("\tc", ""));
    // Text is cut to 255 characters.
    EXPECT_EQ(view->GetText(0).GetLength(), 255);
    EXPECT_EQ(view->FindData(0xFFFFFFF0), 1);
    OTypedArray<int> widths;
    view->GetColumnWidths(widths);
    // A column added without a width gets 10 for each character of its title: 12 * 10 = 120.
    EXPECT_THAT(std::vector(widths.begin(), widths.end()), ElementsAre(120, 40));

    user.ChooseSeveral(IDC_VIEW, {2, 0});
    OTypedArray<unsigned long> values;
    view->GetSelItemsData(values);
    // Values come in row order, 6 then 5, although row 2 was chosen first.
    EXPECT_THAT(std::vector(values.begin(), values.end()), ElementsAre(6, 5));
    EXPECT_EQ(view->GetCurSelData(), 0u);
}

TEST_F(Controls, ADraggedRowLandsWithItsColumnsDataAndCheck) {
    const auto view = Bound<UDragDropListView>(IDC_VIEW);
    view->MakeCheckBoxes();
    view->AddColumn("Name", 80);
    view->AddColumn("Size", 80);
    // The value of each row is its first letter, so a row can still be recognised after it has
    // moved.
    for (const char* row : {"a\t1", "b\t2", "c\t3", "d\t4"})
        view->SetItemData(view->AddString(row), row[0]);
    user.CheckRow(IDC_VIEW, 0);
    int drops = 0;
    dialog.onNotify = [&](const NMHDR& header) { drops += header.code == UDragDropListView::kRowDropped; };

    // The target is the gap before row 3 as counted before the move. Taking "a" out shifts the
    // others up, so it lands at index 2. Likewise a target of 4 below means the end.
    user.DragRow(IDC_VIEW, 0, 3);
    EXPECT_THAT(user.Values(IDC_VIEW), ElementsAre('b', 'c', 'a', 'd'));
    EXPECT_THAT(user.Row(IDC_VIEW, 2), ElementsAre("a", "1"));
    EXPECT_TRUE(user.IsRowChecked(IDC_VIEW, 2));
    EXPECT_EQ(view->GetCurSel(), 2);
    user.DragRow(IDC_VIEW, 3, 0);
    user.DragRow(IDC_VIEW, 1, 4);
    EXPECT_THAT(user.Items(IDC_VIEW), ElementsAre("d", "c", "a", "b"));
    EXPECT_EQ(drops, 3);
    // The handler refers to a local variable, and the dialog lives longer than this function.
    dialog.onNotify = nullptr;
}

TEST_F(Controls, ADragStaysPutUntilItMovesAndScrollsBeyondTheEdge) {
    const auto view = Bound<UDragDropListView>(IDC_VIEW);
    view->AddColumn("Number", 80);
    for (int row = 0; row < 40; ++row)
        view->AddString(OString::FromNumber(row));
    const auto pickUp = [&](int row) {
        user.ChooseIndex(IDC_VIEW, row);
        // The drag starts with the notification that a list view sends to its parent, which a test
        // can send without moving the real mouse.
        NMHDR begin{view->GetHwnd(), IDC_VIEW, LVN_BEGINDRAG};
        SendMessageW(dialog.GetDialog(), WM_NOTIFY, IDC_VIEW, reinterpret_cast<LPARAM>(&begin));
    };
    pickUp(1);
    // The button comes up without any movement, so nothing is dropped elsewhere.
    view->Send(WM_LBUTTONUP);
    EXPECT_EQ(view->FindString("1"), 1);

    pickUp(1);
    // The pointer stops 10 pixels below the view. Scrolling has to go on by itself from here, as
    // no further movement is sent while PumpUntil waits.
    view->Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, view->GetBounds().Height() + 10));
    EXPECT_TRUE(PumpUntil([&] { return view->GetTopIndex() > 0; }));
    view->Send(WM_LBUTTONUP);
    EXPECT_GT(view->FindString("1"), 1);
}
