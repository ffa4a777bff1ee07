/*
 * Drives the preset dialog from the page setup sheet and checks what it leaves in the preset list,
 * in a linked stock and in the working settings. The fixture prepares two presets, the link and
 * the copies before each test. A test then queues a script and clicks the button that opens the
 * dialog, so the script has to be queued before the click that runs it.
 */
#include "page_setup/setup_fixture.h"

class Presets : public PageSetup {
protected:
    // "Pairs" is selected when the dialog opens, and the stock "4 x 2" links to it.
    Presets() {
        AddPreset("Pairs", 2);
        AddPreset("Triples", 3);
        StockNamed("4 x 2").SetPresetName("Pairs");
        // Two copies are what "Pairs" holds, so the working settings match that preset.
        Working().SetCopies(2);
    }
    void Manage(DialogScript script) {
        ExpectDialog("Presets", std::move(script));
        Open().Click(IDC_SETUP_EDIT_PRESETS);
    }
    OString Link() { return StockNamed("4 x 2").GetPresetName(); }
};

TEST_F(Presets, LinksFollowThePresetThatWasReallyRenamed) {
    Manage([](DialogDriver& dialog) {
        dialog.CheckLayout("presets");
        dialog.Type(IDC_PRESETS_NAME, "Dropped");
    });
    // The script ended without Ok(), so the typed name reaches neither the preset nor the link.
    EXPECT_EQ(Link(), "Pairs");

    Manage([](DialogDriver& dialog) {
        dialog.Type(IDC_PRESETS_NAME, "Twos  ");
        dialog.Click(IDC_PRESETS_NEW);
        dialog.Type(IDC_PRESETS_NAME, "Pairs");
        dialog.Ok();
    });
    // The first preset became "Twos", its trailing spaces trimmed, and a new one took the freed
    // name. The link follows the renamed preset, not the old name.
    EXPECT_EQ(Link(), "Twos");
    EXPECT_EQ(Working().GetPresetName(), "Pairs");
}

TEST_F(Presets, DeletingClearsLinksAndSparesTheStandardPresets) {
    Manage([](DialogDriver& dialog) {
        // Row 1 is a standard preset, and one of those in the selection is enough to turn off both
        // controls. Rows 2 and 3 are the fixture's own, so deleting them leaves two of four.
        dialog.ChooseSeveral(IDC_PRESETS_LIST, {1, 2});
        EXPECT_FALSE(dialog.IsEnabled(IDC_PRESETS_DELETE) || dialog.IsEnabled(IDC_PRESETS_NAME));
        dialog.ChooseSeveral(IDC_PRESETS_LIST, {2, 3});
        dialog.Click(IDC_PRESETS_DELETE);
        dialog.Ok();
    });
    EXPECT_EQ(UI().GetPresets().GetCount(), 2);
    EXPECT_EQ(Link(), "");
}

TEST_F(Presets, DuplicateNamesAreRenamedOrRefused) {
    Manage([](DialogDriver& dialog) {
        // Differs from "Triples" in case alone, which already counts as a duplicate. No keeps the
        // dialog open at the name; Yes accepts the numbered name.
        dialog.Type(IDC_PRESETS_NAME, "triples");
        ExpectMessage("(2)", IDNO);
        dialog.Ok();
        EXPECT_TRUE(dialog.IsOpen() && dialog.HasFocus(IDC_PRESETS_NAME));
        ExpectMessage("(2)", IDYES);
        dialog.Ok();
    });
    EXPECT_TRUE(UI().GetPresets().FindName("Triples") && UI().GetPresets().FindName("Triples (2)"));
}

TEST_F(Presets, TheLatestSettingsSurviveOkAndCanBeStored) {
    TestSheet& page = Open();
    page.Click(IDC_SETUP_MIRROR);
    // Ok() with nothing changed in the dialog must not undo the mirror setting clicked on the page
    // just before.
    ExpectDialog([](DialogDriver& dialog) { dialog.Ok(); });
    page.Click(IDC_SETUP_EDIT_PRESETS);
    EXPECT_TRUE(Working().GetMirror());

    ExpectDialog([](DialogDriver& dialog) {
        dialog.Choose(IDC_PRESETS_LIST, "Triples");
        ExpectMessage("\"Triples\"");
        dialog.Click(IDC_PRESETS_UPDATE);
        dialog.Type(IDC_PRESETS_DESCRIPTION, "For windows");
        dialog.Ok();
    });
    page.Click(IDC_SETUP_EDIT_PRESETS);
    EXPECT_EQ(page.Text(IDC_SETUP_PRESETS), "Triples");
    page.Ok();
    const Preset* stored = NextUI().GetPresets().FindName("Triples");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->GetDevMode().GetMirror());
    EXPECT_EQ(stored->GetDescription(), "For windows");
}
