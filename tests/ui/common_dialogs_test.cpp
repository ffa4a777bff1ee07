/*
 * Runs the file, folder and colour choosers against scripted answers. An Expect call queues one
 * answer and returns a reference to a record that Choose fills in, so it comes before the Choose
 * it answers and its record is read afterwards. An Expect call without an answer stands for a
 * cancelled dialog. What a chooser remembers has to outlive the object, because the tests read it
 * back through a second one.
 */
#include "ui/common_dialogs.h"

#include "ui/controls_fixture.h"

#include <objbase.h>

#include <thread>

using testing::ElementsAre;

namespace {

// Every call gives a new chooser with the same type and filters, so a folder or name that turns up
// in a later one cannot have come from the object itself.
UChooseFile ReportChooser(UDialog* owner) {
    UChooseFile chooser(owner);
    chooser.SetType("Report");
    chooser.AddFilter(IDS_PEAR, "*.txt");
    chooser.AddFilter("All files", "*.*");
    return chooser;
}

}  // namespace

TEST_F(Controls, AFileChooserRemembersOnlyAChoiceThatWasMade) {
    ExpectFileChooser({"*.txt"});
    ExpectFileChooser();
    const SeenFileChooser& fresh = ExpectFileChooser({"C:\\reports\\may.txt"}, 2);
    const SeenFileChooser& later = ExpectFileChooser();
    // The four passes use up the four answers in order. The first answer is a bare pattern and not
    // a file, so it counts as no choice, like the cancelled second. The third chooser therefore
    // still opens empty, and the fourth opens with what the third chose.
    for (const bool chosen : {false, false, true, false})
        EXPECT_EQ(ReportChooser(&dialog).Choose(UChooseFile::kSave), chosen);

    EXPECT_THAT(fresh.filters, ElementsAre("Pear (*.txt)", "*.txt", "All files (*.*)", "*.*"));
    EXPECT_EQ(fresh.folder + fresh.name, "");
    EXPECT_EQ(later.folder, "C:\\reports\\");
    EXPECT_EQ(later.name, "may.txt");
    EXPECT_EQ(later.filterIndex, 2u);
}

TEST_F(Controls, AFileChooserGivesEveryPathAndSurvivesLongTexts) {
    const OString tooLong = OString().PadRight(6000, L'x');
    UChooseFile chooser = ReportChooser(&dialog);
    chooser.SetFileName(tooLong);
    chooser.AddFilter(tooLong, "*.x");
    chooser.AllowSeveral();
    const SeenFileChooser& seen = ExpectFileChooser({"C:\\in\\a.txt", "C:\\in\\b.txt"});
    ASSERT_TRUE(chooser.Choose(UChooseFile::kOpen));
    OStringArray paths;
    chooser.GetFileNames(paths);
    EXPECT_THAT(paths, ElementsAre("C:\\in\\a.txt", "C:\\in\\b.txt"));
    EXPECT_EQ(seen.name, "");
    // Each filter takes two entries, label then pattern, so the pattern of the third filter is at
    // 2 * 2 + 1 = 5.
    EXPECT_EQ(seen.filters[5], "*.x");
    EXPECT_TRUE(seen.several);

    // Only a caller that handles several files is offered several.
    UChooseFile single = ReportChooser(&dialog);
    const SeenFileChooser& one = ExpectFileChooser({"C:\\in\\a.txt"});
    ASSERT_TRUE(single.Choose(UChooseFile::kOpen));
    EXPECT_FALSE(one.several);
}

TEST_F(Controls, AModulesPageCanTakeTheStepsOfAFileChoiceItself) {
    UChooseFile chosen = ReportChooser(&dialog);
    chosen.SetFileName("june.txt");
    chosen.SetFilterIndex(2);
    chosen.SaveDefaults();

    UChooseFile next = ReportChooser(&dialog);
    next.LoadDefaults();
    EXPECT_EQ(next.GetFileName(), "june.txt");
    EXPECT_EQ(next.GetFilterIndex(), 2);
    next.UpdateFilters();
    const wchar_t* const list = next.GetFilterList();
    EXPECT_EQ(std::wstring_view(list), L"Pear (*.txt)");
    // The list is a run of null-terminated strings, so the pattern starts one past the terminator
    // of its label.
    EXPECT_EQ(std::wstring_view(list + wcslen(list) + 1), L"*.txt");
}

TEST_F(Controls, AFolderChooserIgnoresAnOverlongStart) {
    UChooseDirectory chooser(&dialog);
    // MAX_PATH counts the terminator, so this text is one character too long and the chooser opens
    // with no start folder.
    chooser.SetPath(OString().PadRight(MAX_PATH, L'x'));
    const OString& start = ExpectFolderChooser("C:\\windows");
    EXPECT_TRUE(chooser.Choose());
    EXPECT_EQ(start, "");
    EXPECT_EQ(chooser.GetPath(), "C:\\windows");
}

TEST_F(Controls, AFolderChooserLeavesTheCallersComAlone) {
    std::thread([] {
        // With this threading model the chooser's own attempt to start COM fails.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ExpectFolderChooser();
        EXPECT_FALSE(UChooseDirectory(nullptr).Choose());
        // This fails only while the thread is still multithreaded. Had the chooser closed COM
        // after its own failed start, the call would succeed instead. Being a failure, it needs no
        // CoUninitialize of its own.
        EXPECT_EQ(CoInitialize(nullptr), RPC_E_CHANGED_MODE);
        CoUninitialize();
    }).join();
}

TEST_F(Controls, AColourChooserOpensAtTheLastChoice) {
    ExpectColorChooser(RGB(1, 2, 3));
    const COLORREF& start = ExpectColorChooser();
    EXPECT_TRUE(UChooseColor(&dialog).Choose());
    EXPECT_FALSE(UChooseColor(&dialog).Choose());
    EXPECT_EQ(start, RGB(1, 2, 3));
}
