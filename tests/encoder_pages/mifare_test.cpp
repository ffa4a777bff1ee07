/*
 * Checks how the Mifare security page chooses, shares and saves sector keys and access conditions.
 * Each test opens the page on a card printer, edits it and reads a MifareSecurity back once the
 * page has saved. The trailer's key can follow the data key, and with separate sectors the key
 * fields show the chosen sector, so the order of clicks and entries matters throughout.
 */
#include "pages/encoding/rfid/mifare.h"

#include "core/encoders/mifare_security.h"
#include "encoder_pages/encoder_fixture.h"
#include "pages/encoding/rfid/mifare_ids.h"

using testing::ElementsAre;

class Mifare : public EncoderPageTest {
protected:
    Mifare() : EncoderPageTest("Card", {"*:RFID_OPTIONS/MIFARE", ppMifareSecurity::WinProc}) {}
};

TEST_F(Mifare, TheDefaultKeyIsStoredAsKeyAForDataAndTrailer) {
    // A model that states no default key of its own gets the factory key, not an empty one.
    for (const auto& [stated, key] : {std::pair("A1B2C3D4E5F6", "A1B2C3D4E5F6"), std::pair("", "7C3E9A15D2B4")}) {
        UsePrinter("Card", {{"MifareDefaultKey", stated}});
        Open().Ok();
        const auto stored = Stored<MifareSecurity>();
        EXPECT_EQ(stored.GetDataAuthenticationKey(), MifareSecurity::kKeyA);
        EXPECT_EQ(stored.GetDataAuthenticationKeyValue(), key);
        EXPECT_EQ(stored.GetSecurityAuthenticationKeyValue(), key);
    }

    TestSheet& page = Reopen();
    page.CheckLayout("mifare_default");
    EXPECT_TRUE(page.IsChecked(IDC_MIFARE_DATA_DEFAULT) && page.IsChecked(IDC_MIFARE_TRAILER_SAME));
    // The default key has no value to type.
    for (const int id :
         {IDC_MIFARE_DATA_A_VALUE, IDC_MIFARE_DATA_B_VALUE, IDC_MIFARE_TRAILER_A_VALUE, IDC_MIFARE_TRAILER_B_VALUE}) {
        EXPECT_EQ(page.Text(id), "") << id;
        EXPECT_FALSE(page.IsEnabled(id)) << id;
    }
}

TEST_F(Mifare, ATrailerThatUsesTheDataKeyFollowsItsEdits) {
    TestSheet& page = Open();
    // The trailer first gets a key of its own, so that the next choice has something to take away.
    page.Click(IDC_MIFARE_TRAILER_B);
    page.Enter(IDC_MIFARE_TRAILER_B_VALUE, "BBBBBBBBBBBB");
    page.Apply();
    EXPECT_EQ(Stored<MifareSecurity>().GetSecurityAuthenticationKeyValue(), "BBBBBBBBBBBB");

    // Choosing key B for the data ends the trailer's own use of key B: its button is disabled and
    // the trailer falls back to the data key.
    page.Click(IDC_MIFARE_DATA_B);
    EXPECT_TRUE(page.IsChecked(IDC_MIFARE_TRAILER_SAME));
    EXPECT_FALSE(page.IsEnabled(IDC_MIFARE_TRAILER_B));
    // Only the data key is typed, and the trailer must be stored with the same value, in capitals.
    page.Type(IDC_MIFARE_DATA_B_VALUE, "0123456789ab");
    page.Ok();
    EXPECT_EQ(Stored<MifareSecurity>().GetSecurityAuthenticationKey(), MifareSecurity::kKeyB);
    EXPECT_EQ(Stored<MifareSecurity>().GetSecurityAuthenticationKeyValue(), "0123456789AB");
}

TEST_F(Mifare, EachSectorKeepsItsOwnKeysAndAShortOneIsDropped) {
    const std::pair<int, const char*> keys[] = {{2, "222222222222"}, {5, "555555555555"}};
    TestSheet& first = Open();
    first.Check(IDC_MIFARE_ALL_SECTORS, false);
    for (const auto& [sector, key] : keys) {
        // The sector comes first, because the key fields belong to the sector that is chosen.
        first.ChooseValue(IDC_MIFARE_SECTOR, sector);
        first.Click(IDC_MIFARE_DATA_A);
        first.Enter(IDC_MIFARE_DATA_A_VALUE, key);
    }
    first.Ok();

    TestSheet& page = Reopen();
    // The page opens on sector 5, so the short key below is typed over that sector's key.
    EXPECT_EQ(page.SelectedValue(IDC_MIFARE_SECTOR), 5);
    // Eleven digits, one short. Leaving the sector in the loop brings up the message, and when the
    // loop comes back to sector 5 its saved key is there again.
    page.Enter(IDC_MIFARE_DATA_A_VALUE, "12345678901");
    ExpectMessage(String(IDS_MIFARE_BAD_KEY));
    for (const auto& [sector, key] : keys) {
        page.ChooseValue(IDC_MIFARE_SECTOR, sector);
        EXPECT_EQ(page.Text(IDC_MIFARE_DATA_A_VALUE), key);
    }
}

TEST_F(Mifare, NewSecurityNeedsBothKeysAndNeverWritesMoreFreelyThanItReads) {
    TestSheet& page = Open();
    page.Check(IDC_MIFARE_CHANGE);
    // Both new keys are still empty, so the message is expected twice, the second time with the
    // refusal at key B.
    ExpectMessage(String(IDS_MIFARE_BAD_KEY));
    ExpectRefusal(page, IDS_MIFARE_BAD_KEY, IDC_MIFARE_NEW_B);
    page.Enter(IDC_MIFARE_NEW_A, "A0A1A2A3A4A5");
    page.Enter(IDC_MIFARE_NEW_B, "B0B1B2B3B4B5");
    page.ChooseValue(IDC_MIFARE_TRAILER_ACCESS, 3);
    page.ChooseValue(IDC_MIFARE_READ, 1);
    // With reading set to 1, the write list no longer offers 0, which would be freer than the
    // reading.
    EXPECT_THAT(page.Values(IDC_MIFARE_WRITE), ElementsAre(1, 2));
    page.CheckLayout("mifare");
    page.Ok();

    const auto stored = Stored<MifareSecurity>();
    EXPECT_EQ(stored.GetKeyBValue(), "B0B1B2B3B4B5");
    EXPECT_EQ(std::pair(stored.GetDataAccess(), stored.GetSecurityAccess()), std::pair(3, 3));
}

TEST_F(Mifare, AccessConditionsWithEqualRightsAreSavedAsOne) {
    std::vector<int> saved;
    for (int condition = 0; condition < 8; ++condition) {
        MifareSecurity security;
        security.SetDataAccess(condition);
        // The condition goes straight to the registry, so the page opens on it and Ok saves the
        // page's own reading of it.
        security.Save(Printer().Registry());
        Open().Ok();
        saved.push_back(Stored<MifareSecurity>().GetDataAccess());
    }
    // The position is the condition put in, the value what came out: 1 is saved as 2 and 4 as 6,
    // while the other six stay as they were.
    EXPECT_THAT(saved, ElementsAre(0, 2, 2, 3, 6, 5, 6, 7));
}
