/*
 * Drives the logging page through its dialogs and checks the outcome mostly in the stored
 * definitions. A test usually saves a definition with Store, acts on the sheet, and then reads the
 * definition back through Stored or Titles, so that a change held only by a control doesn't count.
 * A dialog, message, menu or launched program has to be announced with an Expect call before the
 * action that brings it up, because its script runs while that action is still in progress. Log
 * files go into the fixture's folder, where the tests look for what was kept and what was deleted.
 */
#include "core/base/ofile.h"
#include "core/logging/log.h"
#include "core/registry/printer_registry.h"
#include "pages/tools/logging/log_file_names.h"
#include "pages/tools/logging/logging_ids.h"
#include "support/page_test.h"
#include "support/temp_folder.h"

using testing::HasSubstr;

namespace {

// Definitions belong to a printer, so the helpers that store or read one use the fixture's
// printer. A test with a printer of its own, such as the legacy one, has to build its Log and its
// sheet itself.
class Logs : public PageTest {
protected:
    TestSheet& Open() { return OpenPage("*:TOOLS/^LOGGING/LOGGING"); }
    Log Stored(const OString& name) { return Log(Printer().Name(), name); }
    // Lists the registry keys and not the rows of the page, so a definition that a cancelled
    // wizard left behind would show up here.
    OStringArray StoredNames() {
        OStringArray names;
        PrinterRegistry(Printer().Name()).EnumKeys("Settings:Logging", names);
        return names;
    }

    // The two lists pair up by position: Port is titled Where, UserName is titled Who and
    // PrinterName is titled Size. Later tests address these fields by index 0, 1 and 2, and tell a
    // title from a field name by their being different, so a change here reaches many
    // expectations.
    Log Store(const OString& name, int type = Log::kJobLog, int format = Log::kCsv) {
        Log definition(Printer().Name());
        definition.SetLogName(name);
        definition.SetLogType(type);
        definition.SetLogFormat(format);
        definition.SetLoggingDirectory(folder.Path());
        definition.AddFieldsFromUI({"Port", "UserName", "PrinterName"}, {"Where", "Who", "Size"});
        // Not ASSERT_TRUE, which returns without a value and so doesn't compile in a function that
        // has to return a Log.
        EXPECT_TRUE(definition.SaveToRegistry());
        return definition;
    }

    // Walks the fields in index order, so one comparison covers their titles, their number and
    // their sequence.
    OStringArray Titles(const OString& name) {
        OStringArray titles;
        const Log definition = Stored(name);
        for (int index = 0; index < definition.GetLogFieldCount(); ++index)
            titles.Add(definition.GetLogField(index).title);
        return titles;
    }

    // Runs the script on the sheet of the first log.
    void Edit(DialogScript script) {
        // The sheet lives inside ChooseFromMenu, so Edit returns after the script has ended and
        // callers can check the stored result at once.
        ExpectDialog("Edit Log", script);
        Open().ChooseFromMenu(IDC_LOGS_CONTEXT, IDM_LOG_EDIT);
    }

    TempFolder folder;
};

TEST(LogFileNames, LoseWhatAPathCannotHold) {
    OString name = R"(\\srv\Label: A<1>)", path = R"(C:\a:b:c)";
    // Backslashes and colons turn into dashes and angle brackets into parentheses, one for one, so
    // the length stays the same.
    EXPECT_EQ(MakeValidFileName(name), "--srv-Label- A(1)");
    // Within a path, colons are dropped and not replaced. The one after the drive letter stays,
    // while the two in a:b:c go.
    EXPECT_EQ(StripColonsAfterDrive(path), R"(C:\abc)");
    // The printer on a server gets a single folder level: the leading backslashes go and the one
    // between server and printer becomes a dash.
    EXPECT_EQ(DefaultLogFolder(R"(\\server\Label A)"), R"(C:\Log Files\server-Label A)");
}

TEST_F(Logs, TheWizardMakesALogOfEachTypeAndOpensIt) {
    TestSheet& page = Open();
    // Makes one log on the sheet that is already open. The welcome and type pages are the same for
    // each type, and rest plays what follows up to Finish. Then the edit sheet of the new log
    // opens by itself, which is why a second dialog is expected before the menu is used.
    const auto make = [&](int type, DialogScript rest, OStringArray tabs) {
        ExpectDialog([=](DialogDriver& wizard) {
            wizard.CheckLayout("log_wizard_welcome");
            wizard.Next();
            wizard.Check(type);
            wizard.CheckLayout("log_wizard_type");
            wizard.Next();
            // Going without a file is offered for an event log alone, whose events can go
            // elsewhere, so the button has to be hidden for the job and page types.
            EXPECT_EQ(wizard.IsShown(IDC_LOG_FORMAT_NO_FILE), type == IDC_LOG_TYPE_EVENT);
            rest(wizard);
            wizard.Finish();
        });
        ExpectDialog("Edit Log", [=](DialogDriver& sheet) { EXPECT_EQ(sheet.Tabs(), tabs); });
        page.ChooseFromMenu(IDC_LOGS_TOOLS, IDM_LOG_NEW);
    };
    make(IDC_LOG_TYPE_JOB,
         [](DialogDriver& wizard) {
             wizard.Next();
             EXPECT_EQ(wizard.Items(IDC_LOG_ORGANIZATION).GetSize(), 3);
         },
         {"Options", "Fields"});
    make(IDC_LOG_TYPE_PAGE,
         [](DialogDriver& wizard) {
             wizard.Check(IDC_LOG_FORMAT_LINEAR);
             wizard.Next();
             wizard.ChooseValue(IDC_LOG_ORGANIZATION, Log::kFilePerJob);
             // A colon past the drive can't stay in a path: the stored path below begins with
             // C:\Dock4.
             wizard.Type(IDC_LOG_FOLDER, "C:\\Dock:4");
             wizard.CheckLayout("log_wizard_files");
         },
         {"Options", "Fields"});
    make(IDC_LOG_TYPE_EVENT,
         [](DialogDriver& wizard) {
             wizard.Check(IDC_LOG_FORMAT_NO_FILE);
             wizard.CheckLayout("log_wizard_format");
         },
         {"Events", "Fields"});

    page.CheckLayout("logs");
    // The rows come in name order, not in the order of making, which was job, page, event. That
    // puts the page log in row 2.
    EXPECT_EQ(page.Items(IDC_LOGS_LIST), (OStringArray{"Event Log", "Job Log", "Page Log"}));
    EXPECT_EQ(page.Row(IDC_LOGS_LIST, 2), (OStringArray{"Page Log", "Page log", "Linear text"}));
    // With a file per job, the job number is part of the file name, and linear text gives it the
    // ending .log.
    EXPECT_EQ(Stored("Page Log").GetLogFilePath(), "C:\\Dock4\\Page Log Job 1.log");
    EXPECT_EQ(Stored("Page Log").GetDataOffset(), 40);
    EXPECT_EQ(Stored("Event Log").GetLogFormat(), Log::kNoFile);
}

TEST_F(Logs, TheWizardGoesOnOnlyWithAUsableNameAndStoresNothingWhenCancelled) {
    Store("Job Log");
    ExpectDialog([](DialogDriver& wizard) {
        wizard.Next();
        // Job Log is taken by the stored definition, so the wizard proposes the name with a number
        // added.
        EXPECT_EQ(wizard.Text(IDC_LOG_NAME), "Job Log (2)");
        wizard.Type(IDC_LOG_NAME, "Job Log/Old");
        ExpectMessage("can't contain");
        wizard.Next();
        // Names are compared without regard to letter case. Leaving the field is enough to bring
        // the question, and answering it with Cancel puts the proposed name back.
        wizard.Type(IDC_LOG_NAME, "job log");
        ExpectMessage("already has a log", IDCANCEL);
        wizard.TabAway();
        EXPECT_EQ(wizard.Text(IDC_LOG_NAME), "Job Log (2)");
        wizard.Next();
        EXPECT_TRUE(wizard.IsChecked(IDC_LOG_FORMAT_CSV));
    });
    Open().ChooseFromMenu(IDC_LOGS_TOOLS, IDM_LOG_NEW);
    // The script ends without Finish, which counts as cancelling, so just the log from Store is
    // there.
    EXPECT_EQ(StoredNames(), OStringArray{"Job Log"});
}

TEST_F(Logs, RenamingKeepsTheDefinitionWhateverIsTyped) {
    Store("Daily");
    TestSheet& page = Open();
    // Each call opens the dialog anew on the same page, so the later calls also check that the
    // earlier ones left the list usable.
    const auto rename = [&](DialogScript script) {
        ExpectDialog("Rename", script);
        page.ChooseFromMenu(IDC_LOGS_CONTEXT, IDM_LOG_RENAME);
    };
    rename([](DialogDriver& dialog) {
        dialog.CheckLayout("log_rename");
        // Slash, backslash, colon and square brackets are refused one after the other. The dialog
        // stays open after each message, so the next name can be typed, and each message needs an
        // expectation of its own.
        for (const char* name : {"Daily/B", "Daily\\B", "Debug:", "[PRINTER]"}) {
            dialog.Type(IDC_LOG_NAME, name);
            ExpectMessage("can't contain");
            dialog.Ok();
        }
        // The name in use is the log's own in other letters. Agreeing to replace it must not make
        // the log delete itself: the list still has Daily afterwards.
        dialog.Type(IDC_LOG_NAME, "DAILY");
        ExpectMessage("already has a log", IDOK);
        dialog.Ok();
    });
    // An empty name closes the dialog and changes nothing.
    rename([](DialogDriver& dialog) {
        dialog.Type(IDC_LOG_NAME, "");
        dialog.Ok();
        EXPECT_FALSE(dialog.IsOpen());
    });
    EXPECT_EQ(page.Items(IDC_LOGS_LIST), OStringArray{"Daily"});
    rename([](DialogDriver& dialog) {
        dialog.Type(IDC_LOG_NAME, "Weekly");
        dialog.Ok();
    });
    EXPECT_EQ(page.Items(IDC_LOGS_LIST), OStringArray{"Weekly"});
    // The fields came along under the new name, so the definition was carried over and not made
    // afresh.
    EXPECT_EQ(Titles("Weekly"), (OStringArray{"Where", "Who", "Size"}));
}

TEST_F(Logs, DeletingTakesTheSelectedLogAndLeavesItsFiles) {
    const OString file = Store("A").GetLogFilePath();
    // Store saves a definition and no log file, so the test writes an empty one to see whether
    // deleting the log touches it.
    OFile::WriteAll(file, {});
    Store("B", Log::kEventLog, Log::kNoFile);
    TestSheet& page = Open();
    // The reference is filled in when the page starts a program, so it has to be bound before the
    // command and read after it.
    const OString& opened = ExpectProgram();
    page.ChooseFromMenu(IDC_LOGS_CONTEXT, IDM_LOG_EXPLORE);
    EXPECT_EQ(opened, folder.Path());

    // With no row selected, the command is sent straight to the page, past the menu, and must
    // delete nothing.
    page.ChooseSeveral(IDC_LOGS_LIST, {});
    SendMessageW(page.Page(), WM_COMMAND, IDM_LOG_DELETE, 0);
    EXPECT_EQ(StoredNames(), (OStringArray{"A", "B"}));

    // The right click selects row 0, which is A, and the menu's command then deletes it. B moves
    // up into row 0 and becomes the selection.
    ExpectMenu(IDM_LOG_DELETE);
    page.RightClickRow(IDC_LOGS_LIST, 0);
    EXPECT_EQ(page.Selection(IDC_LOGS_LIST), OStringArray{"B"});
    EXPECT_TRUE(OFile::Exists(file));
    // Without a command, ExpectMenu chooses nothing and just records the menu. Row 0 is now B,
    // which was stored with no file, so there is no folder to explore.
    const SeenMenu& menu = ExpectMenu();
    page.RightClickRow(IDC_LOGS_LIST, 0);
    EXPECT_FALSE(menu.IsEnabled(IDM_LOG_EXPLORE));
}

TEST_F(Logs, ALegacyLogIsLinearAndKeepsItsOffsetWhilePaddingIsOff) {
    // The angle brackets can't occur in a Windows file name, so this printer's name and a file
    // name made from it have to differ.
    const OString name = R"(Dock <4>)";
    // Printer, UI and sheet are declared in this order because they are destroyed in reverse: the
    // sheet must go before the UI it uses, and the UI before its printer.
    const SamplePrinter printer("Label", {}, name);
    const auto ui = MakeUI(printer);
    TestSheet page(*ui, {"*:TOOLS/^LOGGING/LOGGING"});
    ExpectDialog([](DialogDriver& dialog) {
        dialog.CheckLayout("log_add_legacy");
        dialog.Ok();
    });
    page.ChooseFromMenu(IDC_LOGS_TOOLS, IDM_LOG_ADD_LEGACY);
    ASSERT_EQ(page.Items(IDC_LOGS_LIST), OStringArray{"Log"});

    ExpectDialog([](DialogDriver& sheet) {
        sheet.CheckLayout("log_options_linear");
        EXPECT_EQ(sheet.Number(IDC_LOG_DATA_OFFSET), 14);
        EXPECT_FALSE(sheet.CanApply());
        // The box is emptied when padding goes off, since the offset applies to padded names. Ok
        // must not store the empty box as a number: the definition still has 14 below.
        sheet.Check(IDC_LOG_PAD_NAMES, false);
        EXPECT_EQ(sheet.Text(IDC_LOG_DATA_OFFSET), "");
        sheet.Ok();
    });
    page.Activate(IDC_LOGS_LIST, 0);
    EXPECT_FALSE(Log(name, "Log").PadName());
    EXPECT_EQ(Log(name, "Log").GetDataOffset(), 14);
}

TEST_F(Logs, ALevelOfEventsBringsTheMoreImportantOnes) {
    Store("Events", Log::kEventLog);
    Edit([&](DialogDriver& sheet) {
        // Apply stores the rows and leaves the sheet open, so one script can follow the filter
        // through several states.
        const auto applied = [&] {
            sheet.Apply();
            return Stored("Events").GetEventsFilter();
        };
        sheet.CheckLayout("log_options_csv");
        sheet.SelectTab("Events");
        sheet.CheckLayout("log_events");
        ExpectMenu(IDM_LOG_UNCHECK_ALL);
        sheet.RightClickRow(IDC_LOG_EVENTS, 0);
        EXPECT_EQ(applied(), 0u);
        // One row sets two bits, 0x04 and 0x02, which make 0x06: the level itself and the more
        // important one.
        sheet.CheckRow(IDC_LOG_EVENTS, 1);
        EXPECT_EQ(applied(), 0x06u);
        // Row 0 stands for everything and sets all 32 bits, including those that have no row of
        // their own.
        sheet.CheckRow(IDC_LOG_EVENTS, 0);
        EXPECT_EQ(applied(), 0xFFFFFFFFu);
        // Taking row 0 back doesn't return to 0x06. From all ones, bits 0 and 3 and everything
        // above bit 7 are cleared, which leaves 0xF6.
        sheet.CheckRow(IDC_LOG_EVENTS, 0, false);
        EXPECT_EQ(applied(), 0xF6u);
    });
}

// What the printer's logs are is shared by its users: a user without the rights is told that a change wasn't saved.
TEST_F(Logs, ARestrictedUsersChangeIsNotSaved) {
    // Remembers the stored value so that the script can set its opposite. Whatever the default is,
    // the sheet then has a real change to save.
    const bool header = Store("Jobs").IncludeHeaderRecord();
    // Comes after Store, which has to save the definition while the rights are still there.
    RestrictUser();
    Edit([&](DialogDriver& sheet) {
        sheet.Check(IDC_LOG_HEADER_RECORD, !header);
        ExpectMessage("could not be saved");
        sheet.Ok();
    });
    EXPECT_EQ(Stored("Jobs").IncludeHeaderRecord(), header);
}

TEST_F(Logs, FieldsAreAddedRetitledAndReordered) {
    Store("Jobs");
    Edit([&](DialogDriver& sheet) {
        sheet.SelectTab("Fields");
        ExpectDialog([](DialogDriver& chooser) {
            chooser.CheckLayout("log_field_new");
            // Port is already in the log, and the chooser offers the fields that aren't.
            EXPECT_FALSE(chooser.Items(IDC_FIELD_OFFERED).Contains("Port"));
            chooser.Type(IDC_FIELD_TITLE, "");
            ExpectMessage("Enter a name");
            chooser.Ok();
            chooser.Choose(IDC_FIELD_OFFERED, "JobName");
            // Who is the title of field 1, so the chooser asks. Cancel leaves it open for another
            // title.
            chooser.Type(IDC_FIELD_TITLE, "Who");
            ExpectMessage("already has a field", IDCANCEL);
            chooser.Ok();
            // A title that differs only in letter case asks nothing, and takes the place of the field that has it.
            chooser.Type(IDC_FIELD_TITLE, "WHO");
            chooser.Ok();
        });
        sheet.Click(IDC_FIELDS_ADD);
        // Activating the first field on offer adds it at the end, at index 3, under its own name
        // StartTime. The next step retitles that row to When.
        ExpectDialog([](DialogDriver& chooser) { chooser.Activate(IDC_FIELD_OFFERED, 0); });
        sheet.Click(IDC_FIELDS_ADD);
        ExpectDialog([](DialogDriver& dialog) {
            dialog.CheckLayout("log_field_rename");
            dialog.Type(IDC_FIELD_TITLE, "When");
            dialog.Ok();
        });
        sheet.Activate(IDC_FIELDS_LIST, 3);
        sheet.CheckLayout("log_fields");
        sheet.Apply();
        EXPECT_EQ(Titles("Jobs"), (OStringArray{"Where", "WHO", "Size", "When"}));

        sheet.DragRow(IDC_FIELDS_LIST, 3, 0);
        sheet.Apply();
        EXPECT_EQ(Titles("Jobs"), (OStringArray{"When", "Where", "WHO", "Size"}));
        // Moves When from the top back to the bottom, undoing the drag. The same menu shows that
        // the first row can't go up.
        const SeenMenu& menu = ExpectMenu(IDM_FIELD_TO_BOTTOM);
        sheet.RightClickRow(IDC_FIELDS_LIST, 0);
        EXPECT_FALSE(menu.IsEnabled(IDM_FIELD_UP));
        sheet.Ok();
    });
    EXPECT_EQ(Titles("Jobs"), (OStringArray{"Where", "WHO", "Size", "When"}));
    // Field 1 was UserName. WHO has replaced it in its place and not been added beside it.
    EXPECT_EQ(Stored("Jobs").GetLogField(1).name, "JobName");
    EXPECT_EQ(Stored("Jobs").GetLogField(3).name, "StartTime");
}

TEST_F(Logs, ADoubleClickedFieldIsAddedUnderItsOwnNameWithoutAQuestion) {
    Store("Jobs");
    Edit([&](DialogDriver& sheet) {
        sheet.SelectTab("Fields");
        // Retitles row 2, the PrinterName field, to StartTime, which is also the name of the first
        // field on offer.
        ExpectDialog([](DialogDriver& dialog) {
            dialog.Type(IDC_FIELD_TITLE, "StartTime");
            dialog.Ok();
        });
        sheet.Activate(IDC_FIELDS_LIST, 2);
        // The added field now meets a title equal to its own name. It takes the place of row 2
        // with no message expected, so the log still has three fields.
        ExpectDialog([](DialogDriver& chooser) { chooser.Activate(IDC_FIELD_OFFERED, 0); });
        sheet.Click(IDC_FIELDS_ADD);
        sheet.Ok();
    });
    EXPECT_EQ(Titles("Jobs"), (OStringArray{"Where", "Who", "StartTime"}));
    EXPECT_EQ(Stored("Jobs").GetLogField(2).name, "StartTime");
}

TEST_F(Logs, FieldsThatAreChangedBackAfterApplyAreSavedAgain) {
    Store("Jobs");
    Edit([](DialogDriver& sheet) {
        sheet.SelectTab("Fields");
        // Moving the first row down twice restores the order: Where, Who becomes Who, Where and
        // then Where, Who again. The second Apply has to compare with what the first one stored.
        // Compared with the state at opening, it would find no change and leave Who in front.
        for (int swaps = 0; swaps < 2; ++swaps) {
            ExpectMenu(IDM_FIELD_DOWN);
            sheet.RightClickRow(IDC_FIELDS_LIST, 0);
            sheet.Apply();
        }
    });
    EXPECT_EQ(Titles("Jobs"), (OStringArray{"Where", "Who", "Size"}));
}

TEST_F(Logs, ALogFileThatCannotBeDeletedIsReported) {
    // Holds the file open until the test ends, so Windows refuses to delete it while the sheet
    // tries.
    const OFile inUse(Store("Jobs").GetLogFilePath(), OFile::kCreateWrite);
    Edit([](DialogDriver& sheet) {
        sheet.SelectTab("Fields");
        sheet.DragRow(IDC_FIELDS_LIST, 2, 0);
        // The two messages come in this order: first the question, and after Yes the report that
        // the deletion failed.
        ExpectMessage("will be deleted", IDYES);
        ExpectMessage("could not be deleted");
        sheet.Ok();
    });
}

TEST_F(Logs, TheLogFileGoesOnlyWhenOtherFieldsAreApplied) {
    const OString file = Store("Jobs").GetLogFilePath();
    OFile::WriteAll(file, {});
    // Removes the first field and turns to another tab. The question comes when the Fields tab is
    // left, and Yes is no more than consent: the script neither applies nor confirms the sheet.
    const auto removeFieldAndLeave = [](DialogDriver& sheet) {
        sheet.SelectTab("Fields");
        sheet.ChooseIndex(IDC_FIELDS_LIST, 0);
        sheet.Click(IDC_FIELDS_REMOVE);
        ExpectMessage("will be deleted", IDYES);
        sheet.SelectTab("Options");
    };
    Edit(removeFieldAndLeave);
    EXPECT_TRUE(OFile::Exists(file));

    // Here the folder changes together with the fields. A file of the same name waits in the new
    // folder, and the one to be deleted is the one the stored definition wrote to.
    const TempFolder other;
    other.Write("Jobs.csv", "");
    Edit([&](DialogDriver& sheet) {
        removeFieldAndLeave(sheet);
        sheet.Type(IDC_LOG_FOLDER, other.Path());
        sheet.Ok();
    });
    EXPECT_FALSE(OFile::Exists(file));
    EXPECT_TRUE(OFile::Exists(other.Path("Jobs.csv")));
    EXPECT_EQ(Titles("Jobs"), (OStringArray{"Who", "Size"}));
}

}  // namespace
