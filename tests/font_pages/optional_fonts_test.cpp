/*
 * Declares optional fonts that the model knows and builds custom ones, down to the character sets
 * inside them, then checks the UI's managers, the registry and the tab. Dialogs open from within
 * dialogs here, from the font editor to the character sets to a single character, and the scripts
 * are nested the same way. Each script or message is queued just before the action that brings it
 * up.
 */
#include "core/fonts/custom_char_set.h"
#include "core/fonts/font_download.h"
#include "core/fonts/optional_font.h"
#include "font_pages/fonts_tab_fixture.h"
#include "pages/fonts/download/download_ids.h"
#include "pages/fonts/optional/optional_font_ids.h"
#include "support/temp_folder.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Gives the editor a name, a file name and an ID it accepts; 100 lies within the 80 to 255 that
// the ID check asks for.
void NameTheFont(DialogDriver& editor) {
    editor.Type(IDC_CUSTOM_NAME, " House ");
    editor.Type(IDC_CUSTOM_FILE_NAME, "house");
    editor.Type(IDC_CUSTOM_ID, "100");
}

class OptionalFonts : public FontsTabTest {
protected:
    void NewBitmapFont(DialogScript editCharacterSets) {
        // The script can capture by reference because the dialog is opened and closed before New
        // returns.
        New(IDM_FONTS_NEW_CUSTOM, [&](DialogDriver& editor) {
            NameTheFont(editor);
            editor.Check(IDC_CUSTOM_BITMAP);
            ExpectDialog(editCharacterSets);
            editor.Click(IDC_CUSTOM_MODIFY);
            editor.Ok();
        });
    }

    static void ChangeLetterA(DialogDriver& sets, const OString& to) {
        ExpectMenu(IDM_CHARACTER_SET_CHANGE);
        ExpectDialog([&](DialogDriver& character) {
            character.Type(IDC_CHARACTER_TEXT, to);
            character.Ok();
        });
        // 'A' is position 65, so column 1 and row 4. Cell counts the header column and row as well
        // and gives 5/34 of the width and 7/30 of the height, the middle of that cell.
        sets.RightClick(IDC_CHARACTER_SET_GRID, Cell(sets, IDC_CHARACTER_SET_GRID, 'A'));
    }
};

}  // namespace

TEST_F(OptionalFonts, ModelFontIsDeclaredOnceWithItsStorage) {
    New(IDM_FONTS_NEW_OPTIONAL, [](DialogDriver& dialog) {
        EXPECT_THAT(dialog.Items(IDC_OPTIONAL_FONTS), ElementsAre("Corvane OCR-A", "Corvane OCR-B"));
        dialog.Choose(IDC_OPTIONAL_PROVIDERS, "Other");
        // This provider has no font selected that could be declared, so the dialog cannot be
        // accepted.
        EXPECT_FALSE(dialog.IsEnabled(IDOK));
        dialog.Choose(IDC_OPTIONAL_PROVIDERS, "Northgate Type");
        EXPECT_THAT(dialog.Text(IDC_OPTIONAL_DETAILS).Narrow(), HasSubstr("Flash"));
        dialog.CheckLayout("font_optional");
        dialog.Ok();
    });
    Edit(0, [](DialogDriver& storage) {
        storage.Type(IDC_STORAGE_ID, "120");
        storage.Ok();
    });
    Reopen();
    EXPECT_EQ(UI().GetOptionalFontManager().GetAt(0)->FontID, "120");
    OStringArray groups;
    Printer().Registry().GetMultiString("Settings:Fonts/Expansion Font Groups", groups);
    EXPECT_THAT(groups, ElementsAre("World", "Unicode"));
    New(IDM_FONTS_NEW_OPTIONAL, [](DialogDriver& dialog) {
        // Northgate Type had a single font to offer. Once that is declared, the provider is no
        // longer listed.
        EXPECT_THAT(dialog.Items(IDC_OPTIONAL_PROVIDERS), ElementsAre("Corvane", "Other"));
    });
}

TEST_F(OptionalFonts, AModelFontIsDescribedInTheModelsWords) {
    UsePrinter("Label", {{"Northgate Type/Northgate World.Description", ""},
                         {"Northgate Type/Northgate World.Type", "TrueType outline"}});
    New(IDM_FONTS_NEW_OPTIONAL, [](DialogDriver& dialog) {
        dialog.Choose(IDC_OPTIONAL_PROVIDERS, "Northgate Type");
        // An empty text from the model is shown as it is: the description line stays, with nothing
        // after its tab.
        EXPECT_THAT(dialog.Text(IDC_OPTIONAL_DETAILS).Narrow(),
                    testing::StartsWith("Description:\t\r\nType:\tTrueType outline\r\n"));
        dialog.Cancel();
    });
}

TEST_F(OptionalFonts, NothingLeftToDeclareStoresNothing) {
    // Leaves one provider with one font and no custom fonts, so the first New uses up all there is
    // to declare.
    UsePrinter("Label", {{"FontProviders", "Northgate Type"},
                         {"SupportsCustomFonts_Scalable", "false"},
                         {"SupportsCustomFonts_Bitmap", "false"}});
    New(IDM_FONTS_NEW_OPTIONAL, Accept);
    New(IDM_FONTS_NEW_OPTIONAL, [](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(IDC_OPTIONAL_DETAILS), "");
        // OK still closes the dialog, but no second font may be added.
        dialog.Ok();
    });
    EXPECT_THAT(Names(), ElementsAre("Northgate World"));
}

TEST_F(OptionalFonts, CustomFontIsCheckedAndKept) {
    New(IDM_FONTS_NEW_CUSTOM, [](DialogDriver& editor) {
        // A refused OK leaves the editor open after the message, which is why the script can go on
        // and correct the input.
        ExpectMessage("Enter a name");
        editor.Ok();
        NameTheFont(editor);
        // Digits followed by a letter are refused with the same message as a number out of range.
        editor.Type(IDC_CUSTOM_ID, "1a");
        ExpectMessage("from 80 to 255");
        editor.Ok();
        editor.Type(IDC_CUSTOM_ID, "100");

        editor.Check(IDC_CUSTOM_BITMAP);
        editor.Enter(IDC_CUSTOM_POINT_SIZE, "100");
        // The point size is limited to 72 as soon as the input is finished.
        EXPECT_EQ(editor.Text(IDC_CUSTOM_POINT_SIZE), "72");
        editor.Choose(IDC_CUSTOM_CHARACTER_SET, "Greek (OEM 737)");
        ExpectDialog([](DialogDriver& chooser) {
            chooser.Choose(IDC_SCREEN_FONT_TYPEFACE, "Liberation Serif");
            chooser.Choose(IDC_SCREEN_FONT_STYLE, "Bold");
            chooser.Choose(IDC_SCREEN_FONT_WIDTH, "150%");
            chooser.CheckLayout("font_screen_font");
            chooser.Ok();
        });
        editor.Click(IDC_CUSTOM_CHOOSE);
        editor.CheckLayout("font_custom");
        editor.Ok();
    });
    Reopen().ChooseIndex(IDC_FONTS_LIST, 0);
    EXPECT_THAT(Description(),
                testing::AllOf(HasSubstr("HOUSE"), HasSubstr("Liberation Serif Bold"), HasSubstr("150%")));
    // Code page 737 has the Greek capital alpha, U+0391, at 0x80, so the chosen character set
    // reached the stored font.
    EXPECT_EQ(UI().GetOptionalFontManager().GetAt(0)->Encoding[0x80], 0x391);
    Edit(0, [](DialogDriver& editor) {
        EXPECT_EQ(editor.Text(IDC_CUSTOM_CHARACTER_SET), "Greek (OEM 737)");
        editor.Ok();
    });
    // Accepting the editor without a change must not mark the tab as changed.
    EXPECT_FALSE(Tab().CanApply());
}

TEST_F(OptionalFonts, StorageThatAnotherTypeDoesNotUseIsKept) {
    // Bitmap fonts of this printer are known by their ID alone.
    struct IdForBitmapsUI : SampleUI {
        void OptionalFont_GetParameters(FontDownloadParameters& parameters) override {
            // The base class fills in the parameters first; otherwise it could overwrite the
            // choice made in the next line.
            SampleUI::OptionalFont_GetParameters(parameters);
            parameters.UseFileName = parameters.Type != kBitmapFont;
        }
        bool OptionalFont_ValidateParameters(FontDownloadValidateParameters& parameters) override {
            // Without a file name only the ID is checked; otherwise the usual validation applies.
            return parameters.FileName.IsEmpty() ? OptionalFont_ValidateFontIDRange(parameters, 80, 255)
                                                 : SampleUI::OptionalFont_ValidateParameters(parameters);
        }
    };
    // Has to come before New, which opens the tab on the current UI.
    NextUI<IdForBitmapsUI>();
    New(IDM_FONTS_NEW_CUSTOM, [](DialogDriver& editor) {
        NameTheFont(editor);
        editor.Ok();
    });
    // A copy, because the font is edited below and the old name is compared with the new state.
    const OString fileName = UI().GetOptionalFontManager().GetAt(0)->FileName;
    ASSERT_FALSE(fileName.IsEmpty());
    Edit(0, [](DialogDriver& editor) {
        editor.Check(IDC_CUSTOM_BITMAP);
        // The disabled field still holds the name from before, and accepting the editor must not
        // clear it.
        EXPECT_FALSE(editor.IsEnabled(IDC_CUSTOM_FILE_NAME));
        editor.Type(IDC_CUSTOM_ID, "101");
        editor.Ok();
    });
    const OptionalFontInfo& font = *UI().GetOptionalFontManager().GetAt(0);
    EXPECT_EQ(font.FileName, fileName);
    EXPECT_EQ(font.FontID, "101");
}

TEST_F(OptionalFonts, ChangedCharacterSetIsSavedUnderAName) {
    // Only queues the answers: the question whether to save, the prompt for a name and, for a name
    // in use, the question whether to replace it. They are used later, when another set is chosen
    // or the dialog is accepted with unsaved changes. The script captures by value because it runs
    // after this function has returned.
    const auto saveAs = [](const char* name, bool exists) {
        ExpectMessage("save", IDYES);
        ExpectDialog([=](DialogDriver& prompt) {
            EXPECT_FALSE(prompt.IsEnabled(IDOK));
            prompt.Type(IDC_NEW_CHARACTER_SET_NAME, name);
            prompt.CheckLayout("font_character_set_name");
            if (exists)
                ExpectMessage("already exists", IDYES);
            prompt.Ok();
        });
    };
    NewBitmapFont([&](DialogDriver& sets) {
        ChangeLetterA(sets, "x");
        EXPECT_EQ(sets.Text(IDC_CHARACTER_SET_LIST), "Unsaved changes [Custom]");
        sets.CheckLayout("font_character_set");
        saveAs("Mine", false);
        sets.Choose(IDC_CHARACTER_SET_LIST, "Western (OEM 850)");
        ChangeLetterA(sets, "y");
        // The list's suffix is typed along with the name and must not be added twice; this names
        // the same set as "Mine".
        saveAs("Mine [Custom]", true);
        sets.Ok();
    });
    Reopen();
    const OptionalFontInfo& font = *UI().GetOptionalFontManager().GetAt(0);
    EXPECT_EQ(font.CharacterSetName, "Mine [Custom]");
    // The second set replaced the first, so its code page and its 'y' are kept, and the manager
    // holds one set.
    EXPECT_EQ(font.SourceCodepage, 850);
    EXPECT_EQ(font.Encoding['A'], 'y');
    EXPECT_EQ(UI().GetCustomCharSetManager().GetCount(), 1);
}

TEST_F(OptionalFonts, CharacterSetsAreExportedImportedAndDeleted) {
    const TempFolder folder;
    NewBitmapFont([&](DialogDriver& sets) {
        ChangeLetterA(sets, "x");
        ExpectFileChooser({folder.Path("house.kcs")});
        sets.ChooseFromMenu(IDC_CHARACTER_SET_MANAGE, IDM_CHARACTER_SET_EXPORT);
        // Exporting also saves the set, named after the file.
        EXPECT_EQ(sets.Text(IDC_CHARACTER_SET_LIST), "house [Custom]");

        ExpectMessage("house [Custom]", IDYES);
        sets.ChooseFromMenu(IDC_CHARACTER_SET_MANAGE, IDM_CHARACTER_SET_DELETE);
        // With its set deleted, the list falls back to the standard one. The exported file
        // remains, so the import below can bring the 'x' back.
        EXPECT_EQ(sets.Text(IDC_CHARACTER_SET_LIST), "Western (ANSI 1252)");

        ExpectFileChooser({folder.Path("house.kcs")});
        sets.ChooseFromMenu(IDC_CHARACTER_SET_MANAGE, IDM_CHARACTER_SET_IMPORT);
        sets.Ok();
    });
    EXPECT_EQ(UI().GetOptionalFontManager().GetAt(0)->Encoding['A'], 'x');
}
