/*
 * Edits the PJM settings: no action, a number of blocks to lock, or a password. Command stores
 * each change in the settings, and Refresh shows the one field that the chosen mode needs. Before
 * saving, VerifyOkay checks that field, and Apply has the settings validate themselves.
 */
#include "pages/encoding/rfid/pjm.h"

#include "core/base/crc32.h"
#include "pages/encoding/rfid/pjm_ids.h"

namespace {

using enum RFIDSettingsPJM::AccessControl;

constexpr int kPasswordLength = RFIDSettingsPJM::kPasswordLength;

// Works on its own copy of the text. Accepts "12" and " +12", refuses "12a", an empty text and a
// lone sign. "-5" passes as a whole number, so the caller tests the sign of the value.
bool IsWholeNumber(OString text) {
    if (text.Trim().StartsWith("+") || text.StartsWith("-"))
        text.Delete(0);
    return !text.IsEmpty() && text.TrimLeft("0123456789").IsEmpty();
}

}  // namespace

void ppRFID_PJM::Init() {
    TagSecurityPage::Init();
    mode.Bind(this, IDC_PJM_MODE);
    password.Bind(this, IDC_PJM_PASSWORD);
    blocksToLock.Bind(this, IDC_PJM_BLOCKS);
    mode.Fill({{IDS_PJM_NO_ACTION, kNoAction}, {IDS_PJM_LOCK_BLOCKS, kLockBlocks}, {IDS_PJM_PROTECT, kProtect}});

    // The two fields never show together, so they share one place.
    const int distance = blocksToLock.GetBounds().top - password.GetBounds().top;
    // The group below gives up the same distance, which keeps its margin under the field.
    MoveUp({IDC_PJM_BLOCKS_LABEL, IDC_PJM_BLOCKS}, distance);
    SetBottom(IDC_PJM_GROUP, WM_GetBounds(IDC_PJM_GROUP).bottom - distance);
}

void ppRFID_PJM::Refresh(bool) {
    mode.SetCurSelData(settings.GetAccessControl());
    WM_Show({IDC_PJM_BLOCKS_LABEL, IDC_PJM_BLOCKS}, settings.GetAccessControl() == kLockBlocks);
    WM_Show({IDC_PJM_PASSWORD_LABEL, IDC_PJM_PASSWORD, IDC_PJM_PASSWORD_HINT, IDC_PJM_GENERATE},
            settings.GetAccessControl() == kProtect);
    ShowText(IDC_PJM_BLOCKS, OString::FromNumber(settings.GetBlocksToLock()));
    ShowSecret(IDC_PJM_PASSWORD, settings.GetPassword(), true, {IDC_PJM_GENERATE});
}

bool ppRFID_PJM::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == EN_CHANGE) {
        if (id == IDC_PJM_PASSWORD)
            settings.SetPassword(password.GetText());
        else if (id == IDC_PJM_BLOCKS)
            settings.SetBlocksToLock(blocksToLock.GetInt());
        return Typed();
    }
    if (id == IDC_PJM_MODE && code == CBN_SELCHANGE) {
        settings.SetAccessControl(mode.GetCurSelData());
    } else if (id == IDC_PJM_GENERATE && code == BN_CLICKED) {
        // Sets the current password again when the generator returns none.
        settings.SetPassword(GenerateRandomPassword(settings.GetPassword(), Stored().GetPassword(), kPasswordLength)
                                 .value_or(settings.GetPassword()));
    } else if (code != EN_KILLFOCUS) {
        return kNoRefresh;
    }
    return kRefresh;
}

bool ppRFID_PJM::VerifyOkay() {
    const int access = settings.GetAccessControl();
    if (access == kProtect && !Hex::IsValidHexString(settings.GetPassword(), kPasswordLength))
        return RefuseField(IDC_PJM_PASSWORD, IDS_PJM_BAD_PASSWORD, IDS_PJM_CAPTION);
    // The typed text is checked along with the stored number, because the number alone doesn't
    // tell whether the text was one.
    if (access == kLockBlocks && (!IsWholeNumber(blocksToLock.GetText()) || settings.GetBlocksToLock() < 0))
        return RefuseField(IDC_PJM_BLOCKS, IDS_PJM_BAD_BLOCKS, IDS_PJM_CAPTION);
    return true;
}

void ppRFID_PJM::Apply() {
    // Has to run before the base class applies the settings, so that the validated values are the
    // ones passed on. Unchanged settings are left as they are.
    if (IsUnsaved())
        settings.Validate();
    TagSecurityPage::Apply();
}

// Covers the mode and the values of both fields, including the one that is hidden.
unsigned long ppRFID_PJM::GetCurrentCRC32() const {
    return CRC32Of(settings.GetAccessControl(), settings.GetBlocksToLock(), settings.GetPassword());
}
