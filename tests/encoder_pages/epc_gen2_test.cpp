/*
 * Checks the EPC Gen 2 page: which lock actions the model's capability bits offer, when passwords
 * are required, generated or replaced, and what OK, Apply and Cancel do to the stored settings.
 * Most tests open the page on the sample printer or on one with chosen capability bits, work its
 * lists and fields, and load the settings afresh from the registry. In the list values, the low
 * part is the action, 0 to 3, and 0x10000 marks it as permanent.
 */
#include "pages/encoding/rfid/epc_gen2.h"

#include "encoder_pages/encoder_fixture.h"
#include "pages/encoding/encoder_ids.h"
#include "pages/encoding/rfid/epc_gen2_ids.h"

using testing::Each;
using testing::ElementsAre;
using Codes = std::vector<LPARAM>;

class EpcGen2 : public EncoderPageTest {
protected:
    EpcGen2() : EncoderPageTest("RFID", {"*:RFID_OPTIONS/EPC_GEN2", ppEPCGen2::WinProc}) {}

    // The bits are joined into one number and passed as text: {16, 17} gives 65536 + 131072 =
    // "196608". This replaces the printer the fixture set up, so it must come before other changes
    // to the printer.
    TestSheet& OpenWithCapabilityBits(std::initializer_list<int> bits) {
        int capabilities = 0;
        for (const int bit : bits)
            capabilities |= 1 << bit;
        UsePrinter("RFID", {{"EPCGen2Capabilities", std::to_string(capabilities).c_str()}});
        return Open();
    }
    static Codes ShownActions(const TestSheet& page) {
        Codes codes;
        // Relies on the ids of the five lists being consecutive. Their order, with EPC first, user
        // second and kill last, is also the order of the values the tests expect.
        for (int list = IDC_EPC_EPC_ACTION; list <= IDC_EPC_KILL_ACTION; ++list)
            codes.push_back(page.SelectedValue(list));
        return codes;
    }
};

TEST_F(EpcGen2, ThePasswordsInUseMustHaveEightDigits) {
    TestSheet& page = Open();
    EXPECT_FALSE(page.IsEnabled(IDC_EPC_LOCK_PASSWORD));
    // Action 3 needs both the lock and the unlock password, and the check box adds the kill
    // password.
    page.ChooseValue(IDC_EPC_EPC_ACTION, 3);
    page.Check(IDC_EPC_CHANGE_KILL);
    // The page reports the first bad password in the order lock, unlock, kill. Each one must
    // therefore be corrected before the next can be the one refused.
    for (const auto& [edit, message] : {std::pair(IDC_EPC_LOCK_PASSWORD, IDS_EPC_BAD_LOCK_PASSWORD),
                                        std::pair(IDC_EPC_UNLOCK_PASSWORD, IDS_EPC_BAD_UNLOCK_PASSWORD),
                                        std::pair(IDC_EPC_KILL_PASSWORD, IDS_EPC_BAD_KILL_PASSWORD)}) {
        page.Enter(edit, "1234567");
        ExpectRefusal(page, message, edit);
        // The dash is dropped, letters become capitals and the text ends after eight digits, so
        // "ab-cd12345" is kept as "ABCD1234".
        page.Type(edit, "ab-cd12345");
    }
    page.Check(IDC_EPC_WRITE_PROTOCOL);
    page.ChooseValue(IDC_EPC_PROTOCOL_ACTION, 1);
    page.CheckLayout("epc_gen2");
    page.Check(IDC_EPC_WRITE_PROTOCOL, false);
    // Unchecking the box empties the list, yet the action stored by OK is still 1.
    EXPECT_TRUE(page.Items(IDC_EPC_PROTOCOL_ACTION).IsEmpty());
    page.Ok();

    const auto stored = Stored<RFIDSettings>();
    EXPECT_EQ(stored.EPCGen2_GetAccess(0), 3u);
    EXPECT_EQ(stored.EPCGen2_GetUnlockPassword(), "ABCD1234");
    EXPECT_EQ(stored.EPCGen2_GetKillPassword(), "ABCD1234");
    EXPECT_EQ(stored.EPCGen2_GetWriteProtocolControlAction(), 1);
    EXPECT_TRUE(stored.EPCGen2_HaveSecuritySettingsChanged());
}

TEST_F(EpcGen2, AGeneratedPasswordIsKeptAndReplacedOnlyAfterAQuestion) {
    TestSheet& first = Open();
    first.ChooseValue(IDC_EPC_EPC_ACTION, 1);
    first.Click(IDC_EPC_GENERATE_LOCK);
    const OString generated = first.Text(IDC_EPC_LOCK_PASSWORD);
    EXPECT_TRUE(Hex::IsValidHexString(generated, 8));
    first.Apply();

    TestSheet& page = Reopen();
    // Cancel comes first because it must leave the page unchanged: the old password stays and
    // Apply remains off. OK then replaces the password and turns Apply on.
    for (const int answer : {IDCANCEL, IDOK}) {
        ExpectMessage(String(IDS_REPLACE_PASSWORD), answer);
        page.Click(IDC_EPC_GENERATE_LOCK);
        EXPECT_EQ(page.Text(IDC_EPC_LOCK_PASSWORD) == generated, answer == IDCANCEL);
        EXPECT_EQ(page.CanApply(), answer == IDOK);
    }
    // No message is expected this time. The password now in the field was generated but not saved,
    // so it is replaced without a question.
    page.Click(IDC_EPC_GENERATE_LOCK);
}

TEST_F(EpcGen2, TheModelDecidesWhichActionsAreOffered) {
    // Bit 0 leaves all seven values on offer. Bit 10 leaves no action beyond 1, and bit 11 takes
    // away both forms of 3. Bit 12 removes the permanent forms of 1 and 3, and bit 13 that of 2.
    const std::pair<int, Codes> cases[] = {{0, {0, 1, 0x10001, 2, 0x10002, 3, 0x10003}},
                                           {10, {0, 1, 0x10001}},
                                           {11, {0, 1, 0x10001, 2, 0x10002}},
                                           {12, {0, 1, 2, 0x10002, 3}},
                                           {13, {0, 1, 0x10001, 2, 3, 0x10003}}};
    for (const auto& [bit, offered] : cases)
        EXPECT_EQ(OpenWithCapabilityBits({bit}).Values(IDC_EPC_EPC_ACTION), offered) << "bit " << bit;
}

TEST_F(EpcGen2, WhatTheModelImposesIsShownButNotStored) {
    TestSheet& page = OpenWithCapabilityBits({9, 12, 15, 18, 20});
    page.ChooseValue(IDC_EPC_ACCESS_ACTION, 1);
    // The access action brings the lock password into use, so OK would be refused without eight
    // digits in it.
    page.Click(IDC_EPC_GENERATE_LOCK);
    page.CheckLayout("epc_gen2_limited");
    // Just the access list was set by the test, but the TID and kill lists show actions too. Those
    // come from the model: both lists are disabled, and their stored values are still 0 after OK.
    EXPECT_THAT(ShownActions(page), ElementsAre(0, 0, 0x10001, 1, 1));
    for (const int id : {IDC_EPC_TID_ACTION, IDC_EPC_KILL_ACTION, IDC_EPC_CHANGE_KILL})
        EXPECT_FALSE(page.IsEnabled(id)) << id;
    EXPECT_FALSE(page.IsShown(IDC_EPC_LOCK_RANGE) || page.IsShown(IDC_EPC_WRITE_PROTOCOL));
    page.Ok();
    EXPECT_EQ(Stored<RFIDSettings>().EPCGen2_GetAccess(RFIDSettings::kTidMemory), 0u);
    EXPECT_EQ(Stored<RFIDSettings>().EPCGen2_GetAccess(RFIDSettings::kKillPassword), 0u);
}

TEST_F(EpcGen2, SectionsCanShareTheirPermanence) {
    TestSheet& page = OpenWithCapabilityBits({14});
    page.ChooseValue(IDC_EPC_EPC_ACTION, 1);
    page.ChooseValue(IDC_EPC_USER_ACTION, 3);
    // A permanent choice in one list makes the actions already chosen in the others permanent: 1
    // becomes 0x10001 and 3 becomes 0x10003. Going back to 0 leaves them so, because 0 has no
    // permanent form. Choosing 2 without permanence then returns them to 1 and 3. Lists at 0
    // aren't touched.
    page.ChooseValue(IDC_EPC_KILL_ACTION, 0x10002);
    page.ChooseValue(IDC_EPC_KILL_ACTION, 0);
    EXPECT_THAT(ShownActions(page), ElementsAre(0x10001, 0x10003, 0, 0, 0));
    page.ChooseValue(IDC_EPC_KILL_ACTION, 2);
    EXPECT_THAT(ShownActions(page), ElementsAre(1, 3, 0, 0, 2));
}

TEST_F(EpcGen2, SectionsCanShareOneActionAndOnePassword) {
    TestSheet& page = OpenWithCapabilityBits({16, 17});
    // One choice is copied to all five lists.
    page.ChooseValue(IDC_EPC_TID_ACTION, 3);
    EXPECT_THAT(ShownActions(page), Each(3));
    page.Type(IDC_EPC_UNLOCK_PASSWORD, "C0FFEE");
    EXPECT_EQ(page.Text(IDC_EPC_LOCK_PASSWORD), "C0FFEE");
    // Typing in one password field fills the other, but generating a lock password leaves the
    // unlock password as it was.
    page.Click(IDC_EPC_GENERATE_LOCK);
    EXPECT_EQ(page.Text(IDC_EPC_LOCK_PASSWORD).GetLength(), 8);
    EXPECT_EQ(page.Text(IDC_EPC_UNLOCK_PASSWORD), "C0FFEE");
}

TEST_F(EpcGen2, TheLockRangeIsSavedWithThePageAndForgottenWithIt) {
    TestSheet& page = Open();
    EXPECT_FALSE(page.IsEnabled(IDC_EPC_LOCK_RANGE));
    // The lock range button is disabled at first; the permanent user action has to be chosen
    // before it is used.
    page.ChooseValue(IDC_EPC_USER_ACTION, 0x10001);
    page.Click(IDC_EPC_GENERATE_LOCK);
    page.Apply();
    ExpectDialog([](DialogDriver& range) {
        EXPECT_EQ(range.Text(IDC_LOCK_RANGE_START), "");
        range.Click(IDC_LOCK_RANGE_SOME);
        range.Enter(IDC_LOCK_RANGE_START, "4");
        range.Type(IDC_LOCK_RANGE_COUNT, "12");
        range.CheckLayout("epc_gen2_lock_range");
        range.Ok();
    });
    page.Click(IDC_EPC_LOCK_RANGE);
    // OK in the range dialog hands the values to the page without storing them. It takes the
    // page's own Apply to write start 4 and count 12.
    EXPECT_EQ(Stored<RFIDSettings>().EPCGen2_GetPermalockMode(), RFIDSettings::kNoPermalock);
    page.Apply();
    EXPECT_EQ(Stored<RFIDSettings>().EPCGen2_GetLockStartingSection(), 4u);
    EXPECT_EQ(Stored<RFIDSettings>().EPCGen2_GetLockSectionNumber(), 12u);

    const auto lockEverySection = [](TestSheet& sheet) {
        ExpectDialog([](DialogDriver& range) {
            range.Click(IDC_LOCK_RANGE_ALL);
            range.Ok();
        });
        sheet.Click(IDC_EPC_LOCK_RANGE);
    };
    lockEverySection(page);
    page.Cancel();
    // This reads the UI object's settings in memory, not the registry. Cancel must undo the
    // dialog's choice there too, back to the range that was last applied.
    EXPECT_EQ(UI().GetRFIDSettings().EPCGen2_GetPermalockMode(), RFIDSettings::kPermalockRange);

    // Open keeps the same UI object, unlike Reopen, so anything the cancelled page had left in
    // memory would still be here.
    TestSheet& again = Open();
    lockEverySection(again);
    // A range belongs to a permanent user action. With plain 1 the page drops the range chosen
    // just before, and OK stores no permalock.
    again.ChooseValue(IDC_EPC_USER_ACTION, 1);
    again.Ok();
    EXPECT_EQ(Stored<RFIDSettings>().EPCGen2_GetPermalockMode(), RFIDSettings::kNoPermalock);
}

// The lock range dialog's values count as the page's own change, as every value of the page does; whatever the page
// saves marks its security settings as changed.
TEST_F(EpcGen2, EachOfItsValuesTurnsOnApply) {
    TestSheet& page = Open();
    // The inner lambdas run later, inside ExpectEachTurnsOnApply, when edit and text of the outer
    // call are gone. These are therefore copied, while page is captured by reference.
    const auto type = [&](int edit, const char* text) { return [&page, edit, text] { page.Type(edit, text); }; };
    const auto choose = [&](int list, LPARAM value) { return [&page, list, value] { page.ChooseValue(list, value); }; };
    // The order matters, since each change is applied before the next one runs and builds on the
    // values already saved.
    ExpectEachTurnsOnApply(page, {
                                     {"EPC action",
                                      [&] {
                                          // The action and a valid password form one step, because
                                          // Apply would be refused without the password. The later
                                          // "lock password" step enters a different value, so that
                                          // the field is seen to turn on Apply by itself. The
                                          // unlock and kill passwords are handled the same way.
                                          page.ChooseValue(IDC_EPC_EPC_ACTION, RFIDSettings::kLock);
                                          page.Type(IDC_EPC_LOCK_PASSWORD, "10101010");
                                      }},
                                     {"user action", choose(IDC_EPC_USER_ACTION, 0x10001)},
                                     {"lock password", type(IDC_EPC_LOCK_PASSWORD, "11111111")},
                                     {"TID action",
                                      [&] {
                                          page.ChooseValue(IDC_EPC_TID_ACTION, RFIDSettings::kUnlock);
                                          page.Type(IDC_EPC_UNLOCK_PASSWORD, "20202020");
                                      }},
                                     {"unlock password", type(IDC_EPC_UNLOCK_PASSWORD, "22222222")},
                                     {"change kill password",
                                      [&] {
                                          page.Check(IDC_EPC_CHANGE_KILL);
                                          page.Type(IDC_EPC_KILL_PASSWORD, "30303030");
                                      }},
                                     {"kill password", type(IDC_EPC_KILL_PASSWORD, "33333333")},
                                     {"protocol control", [&] { page.Check(IDC_EPC_WRITE_PROTOCOL); }},
                                     {"protocol action", choose(IDC_EPC_PROTOCOL_ACTION, 1)},
                                     {"lock range",
                                      [&] {
                                          ExpectDialog([](DialogDriver& range) {
                                              range.Click(IDC_LOCK_RANGE_SOME);
                                              range.Enter(IDC_LOCK_RANGE_START, "4");
                                              range.Type(IDC_LOCK_RANGE_COUNT, "12");
                                              range.Ok();
                                          });
                                          // This works because the "user action" step has already
                                          // made that action permanent.
                                          page.Click(IDC_EPC_LOCK_RANGE);
                                      }},
                                 });
    // Each password must hold the value of its own later step, not the one entered together with
    // the action or check box.
    const RFIDSettings stored = Stored<RFIDSettings>();
    EXPECT_EQ(stored.EPCGen2_GetLockPassword(), "11111111");
    EXPECT_EQ(stored.EPCGen2_GetUnlockPassword(), "22222222");
    EXPECT_EQ(stored.EPCGen2_GetKillPassword(), "33333333");
    EXPECT_EQ(stored.EPCGen2_GetWriteProtocolControlAction(), 1);
    EXPECT_EQ(std::pair(stored.EPCGen2_GetLockStartingSection(), stored.EPCGen2_GetLockSectionNumber()),
              std::pair(4u, 12u));
    EXPECT_TRUE(stored.EPCGen2_HaveSecuritySettingsChanged());
}
