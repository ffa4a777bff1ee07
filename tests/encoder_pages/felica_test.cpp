/*
 * Works the FeliCa options page through its controls, as a user would, and compares what it saves
 * with what was chosen. The tests share a fixture that names the printer, the page and its window
 * procedure, and each of them opens the page for itself. Values go in first, then Apply or Ok
 * saves them, and only then does Stored load them back. The block settings dialog is answered by a
 * script, which has to be registered before the click that opens the dialog.
 */
#include "pages/encoding/rfid/felica.h"

#include "encoder_pages/encoder_fixture.h"
#include "pages/encoding/rfid/felica_ids.h"

class FeliCa : public EncoderPageTest {
protected:
    using Settings = RFIDSettingsFeliCa;

    FeliCa() : EncoderPageTest("RFID", {"*:RFID_OPTIONS/FELICA", ppFeliCa::WinProc}) {}
};

TEST_F(FeliCa, TheKeyAndTheCodesInUseMustBeWhole) {
    TestSheet& page = Open();
    // On a fresh page neither field can be used: the key waits for the key option, and the format
    // lock for a format.
    EXPECT_FALSE(page.IsEnabled(IDC_FELICA_MASTER_KEY) || page.IsEnabled(IDC_FELICA_FORMAT_LOCK));
    page.ChooseValue(IDC_FELICA_SYSTEM_ACCESS, Settings::kReadOnly);
    page.ChooseValue(IDC_FELICA_KEY_OPTION, Settings::kWriteKey);
    page.ChooseValue(IDC_FELICA_FORMAT, Settings::kCustomFormat);
    page.ChooseValue(IDC_FELICA_FORMAT_LOCK, Settings::kLockFormat);
    // The format changes after its lock was chosen. A format code is still demanded under the NDEF
    // format, as the third refusal below shows.
    page.ChooseValue(IDC_FELICA_FORMAT, Settings::kNdefFormat);

    const OString key = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    // One digit short of the 48 that make a whole key. The format code is still empty here too,
    // yet the key is the field refused, so the key is checked first.
    page.Enter(IDC_FELICA_MASTER_KEY, key.Left(47));
    ExpectRefusal(page, IDS_FELICA_BAD_MASTER_KEY, IDC_FELICA_MASTER_KEY);
    page.Enter(IDC_FELICA_MASTER_KEY, key);
    // Two digits are too few for a version; the four of "0102" are accepted in the last test.
    page.Enter(IDC_FELICA_KEY_VERSION, "01");
    ExpectRefusal(page, IDS_FELICA_BAD_KEY_VERSION, IDC_FELICA_KEY_VERSION);
    // An empty version is allowed, so the check moves on and stops at the missing format code.
    page.Enter(IDC_FELICA_KEY_VERSION, "");
    ExpectRefusal(page, IDS_FELICA_BAD_FORMAT_CODE, IDC_FELICA_FORMAT_CODE);
    // Typed in small letters, and expected in capitals when read back as "12FC".
    page.Enter(IDC_FELICA_FORMAT_CODE, "12fc");
    page.CheckLayout("felica");
    page.Ok();

    const auto stored = Stored<Settings>();
    EXPECT_EQ(stored.FeliCa_GetSystemBlockAccess(), 2u);
    EXPECT_EQ(stored.FeliCa_GetMasterKey(), key);
    EXPECT_EQ(stored.FeliCa_GetFormatOption(), 10u);
    EXPECT_EQ(stored.FeliCa_GetFormatCode(), "12FC");
}

TEST_F(FeliCa, EachChangeIsSavedEvenOneThatUndoesTheLast) {
    Open().Ok();
    // An Ok without a change must write nothing. This has to be checked before the first Apply of
    // the test, which creates stored settings.
    EXPECT_FALSE(Printer().Registry().KeyExists("Settings:Encoders"));

    TestSheet& page = Open();
    // The second value takes back the first. Comparing only with the values the page opened with
    // would find no change then, and leave read-only stored.
    for (const unsigned access : {Settings::kReadOnly, Settings::kNoAction}) {
        page.ChooseValue(IDC_FELICA_USER_ACCESS, access);
        page.Apply();
        EXPECT_EQ(Stored<Settings>().FeliCa_GetUserBlockAccess(), access);
    }
}

TEST_F(FeliCa, ChosenBlocksAreStoredAsBitsAndOutlastAnotherMode) {
    TestSheet& page = Open();
    // Registers the script, opens the dialog, applies the page and returns the stored number. The
    // page stays open between calls, so each call starts from what the last one left.
    const auto lockOptionAfter = [&](DialogScript script) {
        ExpectDialog(std::move(script));
        page.Click(IDC_FELICA_BLOCK_SETTINGS);
        page.Apply();
        return Stored<Settings>().FeliCa_GetLockOption();
    };
    const auto choose = [](int mode) {
        // The mode is captured by value, because the script runs after this function has returned.
        return [mode](DialogDriver& blocks) {
            blocks.Click(mode);
            blocks.Ok();
        };
    };
    EXPECT_FALSE(page.IsEnabled(IDC_FELICA_BLOCK_SETTINGS));
    page.ChooseValue(IDC_FELICA_USER_ACCESS, Settings::kLockBlocks);

    const unsigned firstAndLast = lockOptionAfter([](DialogDriver& blocks) {
        // The block list appears only once the mode for chosen blocks is clicked, hence the two
        // layouts, one without the list and one with it.
        EXPECT_FALSE(blocks.IsShown(IDC_FELICA_BLOCKS));
        blocks.CheckLayout("felica_blocks_short");
        blocks.Click(IDC_FELICA_LOCK_CHOSEN);
        blocks.CheckRow(IDC_FELICA_BLOCKS, 14);
        blocks.CheckRow(IDC_FELICA_BLOCKS, 0);
        blocks.CheckLayout("felica_blocks");
        blocks.Ok();
    });
    // Row n is bit n: row 14 gives 0x4000 and row 0 gives 0x1. The mode for chosen blocks adds
    // 0x40000000.
    EXPECT_EQ(firstAndLast, 0x40004001u);
    // The mode alone changes, to 0x20000000 and then to 0x10000000, while the rows' bits 0x4001
    // stay in the number.
    EXPECT_EQ(lockOptionAfter(choose(IDC_FELICA_LOCK_ALL)), 0x20004001u);
    EXPECT_EQ(lockOptionAfter(choose(IDC_FELICA_LOCK_WRITTEN)), 0x10004001u);
}

// The block settings dialog's lock option counts as the page's own change, as every value of the page does.
TEST_F(FeliCa, EachOfItsValuesTurnsOnApply) {
    // The steps run in order on one page and build on each other, so moving one can leave a later
    // step with a disabled field.
    TestSheet& page = Open();
    const auto choose = [&](int list, LPARAM value) { return [&page, list, value] { page.ChooseValue(list, value); }; };
    const auto enter = [&](int edit, const char* text) { return [&page, edit, text] { page.Enter(edit, text); }; };
    const OString key = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    ExpectEachTurnsOnApply(page, {
                                     {"user access", choose(IDC_FELICA_USER_ACCESS, Settings::kReadOnly)},
                                     {"system access", choose(IDC_FELICA_SYSTEM_ACCESS, Settings::kReadOnly)},
                                     {"key option",
                                      [&] {
                                          // The option and its key form one step, as a key option
                                          // without a whole key would be refused on Apply.
                                          page.ChooseValue(IDC_FELICA_KEY_OPTION, Settings::kWriteKey);
                                          page.Enter(IDC_FELICA_MASTER_KEY, key);
                                      }},
                                     {"master key", [&] { page.Enter(IDC_FELICA_MASTER_KEY, key.Mid(2) + "01"); }},
                                     {"key version", enter(IDC_FELICA_KEY_VERSION, "0102")},
                                     {"format",
                                      [&] {
                                          page.ChooseValue(IDC_FELICA_FORMAT, Settings::kCustomFormat);
                                          page.Enter(IDC_FELICA_FORMAT_CODE, "12FC");
                                      }},
                                     {"format code", enter(IDC_FELICA_FORMAT_CODE, "34FD")},
                                     {"format lock", choose(IDC_FELICA_FORMAT_LOCK, Settings::kLockFormat)},
                                     {"lock blocks", choose(IDC_FELICA_USER_ACCESS, Settings::kLockBlocks)},
                                     {"block settings",
                                      [&] {
                                          // The script is registered inside the step, so that it
                                          // is waiting only when this step's click opens the
                                          // dialog.
                                          ExpectDialog([](DialogDriver& blocks) {
                                              blocks.Click(IDC_FELICA_LOCK_ALL);
                                              blocks.Ok();
                                          });
                                          page.Click(IDC_FELICA_BLOCK_SETTINGS);
                                      }},
                                 });
    const Settings stored = Stored<Settings>();
    // Dropping the first two digits and adding "01" at the end keeps the length at 48, so the key
    // differs from the first one but is still whole.
    EXPECT_EQ(stored.FeliCa_GetMasterKey(), key.Mid(2) + "01");
    EXPECT_EQ(stored.FeliCa_GetKeyVersion(), "0102");
    EXPECT_EQ(stored.FeliCa_GetFormatCode(), "34FD");
}
