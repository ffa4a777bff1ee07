/*
 * Tests three tag pages, ISO 15693, ISO 14443 and PJM, each through a small fixture that names its
 * page and window procedure. They share one pattern: open the page, choose a mode, fill in the
 * fields that the mode brings, save, and load the settings again. Bad entries are either refused
 * on saving or cut down to a limit while typing, and the tests tell the two apart. For each page a
 * list of small steps also checks that a change to any listed value turns on Apply; later steps
 * rely on the modes set by earlier ones.
 */
#include "encoder_pages/encoder_fixture.h"
#include "pages/encoding/rfid/iso14443.h"
#include "pages/encoding/rfid/iso14443_ids.h"
#include "pages/encoding/rfid/iso15693.h"
#include "pages/encoding/rfid/iso15693_ids.h"
#include "pages/encoding/rfid/pjm.h"
#include "pages/encoding/rfid/pjm_ids.h"

#include <functional>

using testing::ElementsAre;

class Iso15693 : public EncoderPageTest {
protected:
    using Settings = RFIDSettingsISO15693;

    Iso15693() : EncoderPageTest("RFID", {"*:RFID_OPTIONS/ISO15693", ppISO15693::WinProc}) {}
};

TEST_F(Iso15693, EachGuardedSettingNeedsItsOwnPassword) {
    TestSheet& page = Open();
    // Each row pairs a list and the access value that calls for a password with the field for that
    // password.
    const struct {
        int list, access, edit;
        const char* password;
    } guarded[] = {{IDC_ISO15693_TAG_ACCESS, 64, IDC_ISO15693_TAG_PASSWORD, "11111111"},
                   {IDC_ISO15693_USER_ACCESS, 8, IDC_ISO15693_USER_PASSWORD, "22222222"},
                   {IDC_ISO15693_EAS_ACCESS, 32, IDC_ISO15693_EAS_PASSWORD, "33333333"}};
    for (const auto& [list, access, edit, password] : guarded) {
        // Checked before this row's access is chosen, so from the second row on it also shows that
        // an earlier guarded setting does not open the next one's field.
        EXPECT_FALSE(page.IsEnabled(edit));
        page.ChooseValue(list, access);
        // Six digits where eight are needed. The refusal has to name this row's field, not just
        // any password field.
        page.Enter(edit, "123456");
        ExpectRefusal(page, IDS_ISO15693_BAD_PASSWORD, edit);
        page.Type(edit, password);
    }
    page.Apply();
    // Generated after Apply, so the kill password is a change of its own that the closing Ok has
    // to save.
    page.Click(IDC_ISO15693_GENERATE_KILL);
    page.CheckLayout("iso15693");
    page.Ok();

    const auto stored = Stored<Settings>();
    EXPECT_EQ(stored.ISO15693_GetAccess(Settings::kEas), 32u);
    EXPECT_EQ(stored.ISO15693_GetTagPassword(), "11111111");
    EXPECT_EQ(stored.ISO15693_GetUserPassword(), "22222222");
    EXPECT_EQ(stored.ISO15693_GetEASPassword(), "33333333");
    // The value is generated and differs from run to run, so only its form can be checked: eight
    // hexadecimal digits.
    EXPECT_TRUE(Hex::IsValidHexString(stored.ISO15693_GetKillPassword(), 8));
}

TEST_F(Iso15693, ARestrictedUserIsShownNoPasswordAndChangesNothing) {
    // The protected setting is saved before the user is restricted and the page opened, so that
    // there is a real password to hide.
    Settings& settings = UI().GetRFIDSettingsISO15693();
    settings.ISO15693_SetAccess(Settings::kTag, 64);
    settings.ISO15693_SetTagPassword("5EC12E75");
    settings.Save(Printer().Registry());
    RestrictUser();

    TestSheet& page = Open();
    EXPECT_EQ(page.Text(IDC_ISO15693_TAG_PASSWORD), "********");
    EXPECT_FALSE(page.IsEnabled(IDC_ISO15693_TAG_PASSWORD) || page.IsEnabled(IDC_ISO15693_GENERATE_TAG));
    page.CheckLayout("iso15693_restricted");
    // The choice is made in spite of the restriction. After Ok the access must still be 64, and
    // the row of asterisks must not have replaced the password.
    page.ChooseValue(IDC_ISO15693_TAG_ACCESS, 0);
    page.Ok();
    EXPECT_EQ(Stored<Settings>().ISO15693_GetAccess(Settings::kTag), 64u);
    EXPECT_EQ(Stored<Settings>().ISO15693_GetTagPassword(), "5EC12E75");
}

TEST_F(Iso15693, AModelWithoutPasswordsOnlyLocks) {
    // The block lock moves up by the room below the whole-tag list, the rule that a model module's template follows.
    // The rows that go are the whole tag's and the theft alarm's: the frame ends as far below the last list that stays
    // as it does below the last list of all.
    const auto [blocksTop, room, margin] = [&] {
        // Measures the page of a model that has the password rows. The distances are taken within
        // the page, so they do not depend on where a sheet stands on the screen, and only numbers
        // leave the lambda, as another sheet is opened below.
        TestSheet& full = Open();
        const RECT group = full.Bounds(IDC_ISO15693_ACCESS_GROUP);
        return std::tuple(full.Bounds(IDC_ISO15693_BLOCKS_GROUP).top - group.top,
                          group.bottom - full.Bounds(IDC_ISO15693_TAG_ACCESS).bottom,
                          group.bottom - full.Bounds(IDC_ISO15693_EAS_ACCESS).bottom);
    }();
    UsePrinter("RFID", {{"ISO15693Capabilities", "0"}});
    // Sets a tag access that this model does not offer, so the page has to open with a stored
    // value for which it shows no list.
    UI().GetRFIDSettingsISO15693().ISO15693_SetAccess(Settings::kTag, Settings::kEnablePrivacy);
    TestSheet& page = Open();
    EXPECT_FALSE(page.IsShown(IDC_ISO15693_TAG_ACCESS) || page.IsShown(IDC_ISO15693_KILL_PASSWORD));
    // The values that call for a password, such as 8, are gone from the list.
    EXPECT_THAT(page.Values(IDC_ISO15693_USER_ACCESS), ElementsAre(0, 1));
    EXPECT_EQ(page.Bounds(IDC_ISO15693_BLOCKS_GROUP).top - page.Bounds(IDC_ISO15693_ACCESS_GROUP).top,
              blocksTop - room);
    // The lowest edge of the three lists that stay, whichever of them it belongs to.
    const int lastShown =
        std::max({page.Bounds(IDC_ISO15693_USER_ACCESS).bottom, page.Bounds(IDC_ISO15693_AFI_ACCESS).bottom,
                  page.Bounds(IDC_ISO15693_DSFID_ACCESS).bottom});
    // Dialog units turn into pixels with rounding, so the two may be a pixel apart.
    EXPECT_NEAR(page.Bounds(IDC_ISO15693_ACCESS_GROUP).bottom - lastShown, margin, 1);

    page.ChooseValue(IDC_ISO15693_USER_ACCESS, Settings::kLockBlocks);
    // The letter is dropped and the field stops at three digits, so "12x34" becomes 123, the
    // number expected at the end.
    page.Enter(IDC_ISO15693_BLOCK_COUNT, "12x34");
    page.CheckLayout("iso15693_without_passwords");
    // Zero comes second on purpose: it is a valid first block and must replace the stored 7, not
    // pass for an empty field.
    for (const unsigned block : {7u, 0u}) {
        page.Enter(IDC_ISO15693_FIRST_BLOCK, OString::FromNumber(block));
        page.Apply();
        EXPECT_EQ(Stored<Settings>().ISO15693_GetLockStartingBlock(), block);
    }
    EXPECT_EQ(Stored<Settings>().ISO15693_GetLockBlockNumber(), 123u);
}

// The sheet's Apply follows every value of the page, the passwords too, and each change is saved.
TEST_F(Iso15693, EachOfItsValuesTurnsOnApply) {
    TestSheet& page = Open();
    // The field and text are captured by value, since the step runs after this function has
    // returned.
    const auto password = [&](int edit, const char* text) { return [&page, edit, text] { page.Type(edit, text); }; };
    // Makes a step that chooses an access and, where a field is given, types a password with it.
    // Without the password the page would be refused on Apply. An edit of 0 means that the access
    // needs none.
    const auto access = [&](int list, unsigned code, int edit = 0) {
        return [&page, list, code, edit] {
            page.ChooseValue(list, code);
            if (edit)
                page.Type(edit, "10101010");
        };
    };
    // User access is set twice. Locking blocks comes first, because the first block and the block
    // count belong to it, and write protection follows to bring the user password into use. The
    // password steps at the end replace the "10101010" typed earlier, so each is a real change.
    ExpectEachTurnsOnApply(
        page, {
                  {"tag", access(IDC_ISO15693_TAG_ACCESS, Settings::kEnablePrivacy, IDC_ISO15693_TAG_PASSWORD)},
                  {"EAS", access(IDC_ISO15693_EAS_ACCESS, Settings::kProtectEas, IDC_ISO15693_EAS_PASSWORD)},
                  {"AFI", access(IDC_ISO15693_AFI_ACCESS, Settings::kLock)},
                  {"DSFID", access(IDC_ISO15693_DSFID_ACCESS, Settings::kLock)},
                  {"user", access(IDC_ISO15693_USER_ACCESS, Settings::kLockBlocks)},
                  {"first block", [&] { page.Enter(IDC_ISO15693_FIRST_BLOCK, "3"); }},
                  {"block count", [&] { page.Enter(IDC_ISO15693_BLOCK_COUNT, "4"); }},
                  {"user protection",
                   access(IDC_ISO15693_USER_ACCESS, Settings::kProtectWriting, IDC_ISO15693_USER_PASSWORD)},
                  {"tag password", password(IDC_ISO15693_TAG_PASSWORD, "11111111")},
                  {"user password", password(IDC_ISO15693_USER_PASSWORD, "22222222")},
                  {"EAS password", password(IDC_ISO15693_EAS_PASSWORD, "33333333")},
                  {"kill password", password(IDC_ISO15693_KILL_PASSWORD, "44444444")},
              });
    const Settings stored = Stored<Settings>();
    // The braces turn the constant into an unsigned value, so that both sides of the comparison
    // have the same type.
    EXPECT_EQ(stored.ISO15693_GetAccess(Settings::kDsfid), unsigned{Settings::kLock});
    // Both numbers are still stored although the user access has since moved on from locking to
    // protection.
    EXPECT_EQ(std::pair(stored.ISO15693_GetLockStartingBlock(), stored.ISO15693_GetLockBlockNumber()),
              std::pair(3u, 4u));
    EXPECT_EQ(stored.ISO15693_GetUserPassword(), "22222222");
    EXPECT_EQ(stored.ISO15693_GetKillPassword(), "44444444");
}

class Iso14443 : public EncoderPageTest {
protected:
    using Settings = RFIDSettingsISO14443;

    Iso14443() : EncoderPageTest("RFID", {"*:RFID_OPTIONS/ISO14443", ppISO14443::WinProc}) {}
};

TEST_F(Iso14443, BlocksAreLockedUpToTheTagsHighest) {
    // A stated highest block of 0 does not mean that nothing can be locked: the page then uses
    // 222.
    for (const auto& [stated, highest] : {std::pair("129", 129), std::pair("0", 222)}) {
        UsePrinter("RFID", {{"ISO 14443.HighestBlock", stated}});
        TestSheet& page = Open();
        // Both rounds must open without a change chosen, so the lock saved in the first round may
        // not carry over to the second printer.
        page.CheckLayout("iso14443_no_change");
        page.ChooseValue(IDC_ISO14443_MODE, Settings::kLockBlocks);
        page.Enter(IDC_ISO14443_BLOCKS, "999");
        // The entry is cut down in the field itself: 999 shows as 129 in the first round and as
        // 222 in the second.
        EXPECT_EQ(page.Number(IDC_ISO14443_BLOCKS), highest);
        // The freeze value is chosen, the box ticked, and the freeze value changed again, so the
        // tick has to outlast the change.
        page.ChooseValue(IDC_ISO14443_FREEZE, 4);
        page.Check(IDC_ISO14443_LOCK_ONE_TIME_BLOCK);
        page.ChooseValue(IDC_ISO14443_FREEZE, 2);
        page.CheckLayout("iso14443_lock");
        page.Ok();
        EXPECT_EQ(Stored<Settings>().GetBlocksToLock(), highest);
        // One number holds the freeze value and the tick. 11 is 8 + 2 + 1, so the 4 chosen first
        // has left nothing behind.
        EXPECT_EQ(Stored<Settings>().GetBLLockOptions(), 11);
    }
}

TEST_F(Iso14443, ProtectionNeedsAPassword) {
    TestSheet& page = Open();
    page.ChooseValue(IDC_ISO14443_MODE, Settings::kProtectPermanently);
    // The number of blocks belongs to locking and is hidden while the tag is to be protected.
    EXPECT_FALSE(page.IsShown(IDC_ISO14443_BLOCKS));
    // Seven digits, one short. Unlike the numbers on this page, a bad password is not corrected
    // but refused.
    page.Enter(IDC_ISO14443_PASSWORD, "1234567");
    ExpectRefusal(page, IDS_ISO14443_BAD_PASSWORD, IDC_ISO14443_PASSWORD);
    page.Click(IDC_ISO14443_GENERATE);
    page.Enter(IDC_ISO14443_START, "16");
    // One more than 16 bits can hold, and stored as the greatest value that fits, 65535.
    page.Enter(IDC_ISO14443_ACKNOWLEDGEMENT, "65536");
    page.Choose(IDC_ISO14443_SCOPE, String(IDS_ISO14443_READING_AND_WRITING));
    page.CheckLayout("iso14443_password");
    page.Ok();

    const auto stored = Stored<Settings>();
    // The generated password replaced the short one, and being different each time it is checked
    // only for its eight hexadecimal digits.
    EXPECT_TRUE(Hex::IsValidHexString(stored.GetPassword(), 8));
    EXPECT_EQ(stored.GetProtectStartBlock(), 16);
    EXPECT_EQ(stored.GetAcknowlegement(), 65535);
    EXPECT_FALSE(stored.IsWriteOnly());
}

TEST_F(Iso14443, EachOfItsValuesTurnsOnApply) {
    TestSheet& page = Open();
    const auto enter = [&](int edit, const char* text) { return [&page, edit, text] { page.Enter(edit, text); }; };
    const auto choose = [&](int list, LPARAM value) { return [&page, list, value] { page.ChooseValue(list, value); }; };
    // The steps for locking come before the one that switches to protection, as their fields go
    // with the locking mode. That step enters a password too, because protection without one is
    // refused. The last step flips the scope away from what it shows, so it is a change whichever
    // value the page starts with.
    ExpectEachTurnsOnApply(
        page, {
                  {"lock", choose(IDC_ISO14443_MODE, Settings::kLockBlocks)},
                  {"blocks", enter(IDC_ISO14443_BLOCKS, "5")},
                  {"freeze", choose(IDC_ISO14443_FREEZE, 2)},
                  {"one-time block", [&] { page.Check(IDC_ISO14443_LOCK_ONE_TIME_BLOCK); }},
                  {"protection",
                   [&] {
                       page.ChooseValue(IDC_ISO14443_MODE, Settings::kProtect);
                       page.Enter(IDC_ISO14443_PASSWORD, "10101010");
                   }},
                  {"password", enter(IDC_ISO14443_PASSWORD, "12345678")},
                  {"start block", enter(IDC_ISO14443_START, "16")},
                  {"acknowledgement", enter(IDC_ISO14443_ACKNOWLEDGEMENT, "300")},
                  {"scope",
                   [&] { page.ChooseValue(IDC_ISO14443_SCOPE, page.SelectedValue(IDC_ISO14443_SCOPE) == 0 ? 1 : 0); }},
              });
    const Settings stored = Stored<Settings>();
    // Entered while the mode was locking, and kept when the mode became protection.
    EXPECT_EQ(stored.GetBlocksToLock(), 5);
    EXPECT_EQ(stored.GetPassword(), "12345678");
    EXPECT_EQ(stored.GetAcknowlegement(), 300);
}

class Pjm : public EncoderPageTest {
protected:
    Pjm() : EncoderPageTest("RFID", {"*:RFID_OPTIONS/PJM", ppRFID_PJM::WinProc}) {}
};

TEST_F(Pjm, EachModeChecksItsOwnField) {
    TestSheet& page = Open();
    page.ChooseValue(IDC_PJM_MODE, RFIDSettingsPJM::kLockBlocks);
    // A minus sign is refused on saving, whereas the plus sign typed next is accepted and "+3" is
    // stored as 3.
    page.Enter(IDC_PJM_BLOCKS, "-3");
    ExpectRefusal(page, IDS_PJM_BAD_BLOCKS, IDC_PJM_BLOCKS);
    page.Type(IDC_PJM_BLOCKS, "+3");
    page.CheckLayout("pjm_lock");
    page.Apply();
    EXPECT_EQ(Stored<RFIDSettingsPJM>().GetBlocksToLock(), 3);

    page.ChooseValue(IDC_PJM_MODE, RFIDSettingsPJM::kProtect);
    // The first is a digit short of twelve; the second has the right length but ends in a letter
    // that is not hexadecimal. Length and digits are thus checked separately.
    for (const char* bad : {"0123456789A", "0123456789AG"}) {
        page.Enter(IDC_PJM_PASSWORD, bad);
        ExpectRefusal(page, IDS_PJM_BAD_PASSWORD, IDC_PJM_PASSWORD);
    }
    page.Click(IDC_PJM_GENERATE);
    page.CheckLayout("pjm_password");
    page.Ok();
    EXPECT_TRUE(Hex::IsValidHexString(Stored<RFIDSettingsPJM>().GetPassword(), 12));
}

TEST_F(Pjm, EachOfItsValuesTurnsOnApply) {
    TestSheet& page = Open();
    // Locking and its count come first, then protection together with a first password, which the
    // last step replaces.
    ExpectEachTurnsOnApply(page, {
                                     {"lock", [&] { page.ChooseValue(IDC_PJM_MODE, RFIDSettingsPJM::kLockBlocks); }},
                                     {"blocks", [&] { page.Enter(IDC_PJM_BLOCKS, "3"); }},
                                     {"protection",
                                      [&] {
                                          page.ChooseValue(IDC_PJM_MODE, RFIDSettingsPJM::kProtect);
                                          page.Enter(IDC_PJM_PASSWORD, "0123456789AB");
                                      }},
                                     {"password", [&] { page.Enter(IDC_PJM_PASSWORD, "BA9876543210"); }},
                                 });
    // The count outlasts the switch to protection, so both modes' values are stored side by side.
    EXPECT_EQ(Stored<RFIDSettingsPJM>().GetBlocksToLock(), 3);
    EXPECT_EQ(Stored<RFIDSettingsPJM>().GetPassword(), "BA9876543210");
}
