/*
 * Edits what the encoder does with five parts of an ISO 15693 tag, the blocks it locks and four
 * passwords. Two tables drive most of the code: one maps each access list to its setting, the
 * other ties each password to its controls and its accessors in the settings. Init asks the model
 * once whether it supports passwords, and that answer decides which choices are offered and which
 * controls are hidden. After that Command writes changes into the settings, and Refresh shows them
 * and works out which fields are in use.
 */
#include "pages/encoding/rfid/iso15693.h"

#include "core/base/crc32.h"
#include "pages/encoding/rfid/iso15693_ids.h"

namespace {

using Iso = RFIDSettingsISO15693;
using enum Iso::Access;
using enum Iso::Setting;

// Bit 10 of the model's ISO 15693 capabilities, tested once in Init.
constexpr unsigned long kPasswordsCapability = 1 << 10;
constexpr int kHighestBlock = 999;
// The position of an id is the number of its setting, so the order has to follow the Iso::Setting
// values. Command searches the table to get from a control back to its setting.
constexpr int kAccessListIds[kAccessCount] = {IDC_ISO15693_TAG_ACCESS, IDC_ISO15693_USER_ACCESS,
                                              IDC_ISO15693_EAS_ACCESS, IDC_ISO15693_AFI_ACCESS,
                                              IDC_ISO15693_DSFID_ACCESS};

}  // namespace

// One row for each password. The member pointers let the same loop or search serve all of them, so
// showing, reading, generating and checking need no code of their own for a single password.
struct ppISO15693::Password {
    // The setting that may call for it. The kill password has none: it is always offered and never required.
    std::optional<int> setting;
    int labelId, editId, generateId;
    const OString& (Iso::*get)() const;
    void (Iso::*set)(const OString&);
};

// The position of a row is also the index of its edit in passwordEdits. AFI and DSFID have no row,
// because their lists offer no choice that needs a password.
const ppISO15693::Password ppISO15693::kPasswords[] = {
    {kTag, IDC_ISO15693_TAG_PASSWORD_LABEL, IDC_ISO15693_TAG_PASSWORD, IDC_ISO15693_GENERATE_TAG,
     &Iso::ISO15693_GetTagPassword, &Iso::ISO15693_SetTagPassword},
    {kUserMemory, IDC_ISO15693_USER_PASSWORD_LABEL, IDC_ISO15693_USER_PASSWORD, IDC_ISO15693_GENERATE_USER,
     &Iso::ISO15693_GetUserPassword, &Iso::ISO15693_SetUserPassword},
    {kEas, IDC_ISO15693_EAS_PASSWORD_LABEL, IDC_ISO15693_EAS_PASSWORD, IDC_ISO15693_GENERATE_EAS,
     &Iso::ISO15693_GetEASPassword, &Iso::ISO15693_SetEASPassword},
    {std::nullopt, IDC_ISO15693_KILL_PASSWORD_LABEL, IDC_ISO15693_KILL_PASSWORD, IDC_ISO15693_GENERATE_KILL,
     &Iso::ISO15693_GetKillPassword, &Iso::ISO15693_SetKillPassword},
};

void ppISO15693::Init() {
    TagSecurityPage::Init();
    // Has to be known before the lists are filled and the password controls are hidden, as both
    // depend on it.
    passwordsSupported = GetModel()->GetISO15693Capabilities() & kPasswordsCapability;

    for (int setting = 0; setting < kAccessCount; ++setting)
        accessLists[setting].Bind(this, kAccessListIds[setting]);
    FillAccessLists();
    for (size_t i = 0; i < kPasswordCount; ++i)
        passwordEdits[i].Bind(this, kPasswords[i].editId, Iso::kPasswordLength);
    // First, since an up-down control stays where it is made.
    if (!passwordsSupported)
        HidePasswords();
    firstBlock.BindSpin(this, IDC_ISO15693_FIRST_BLOCK, 0, kHighestBlock);
    blockCount.BindSpin(this, IDC_ISO15693_BLOCK_COUNT, 0, kHighestBlock);
}

void ppISO15693::FillAccessLists() {
    constexpr UChoice<int> kNothing{IDS_ISO15693_NO_ACTION, kNoAction}, kLocked{IDS_ISO15693_LOCK, kLock};
    // The tag and EAS lists are filled even where HidePasswords takes them out of view, because
    // Refresh makes a selection in every list.
    accessLists[kTag].Fill(
        {kNothing, {IDS_ISO15693_ENABLE_PRIVACY, kEnablePrivacy}, {IDS_ISO15693_DISABLE_PRIVACY, kDisablePrivacy}});
    accessLists[kUserMemory].Fill({kNothing, {IDS_ISO15693_LOCK_BLOCKS, kLockBlocks}});
    if (passwordsSupported) {
        accessLists[kUserMemory].AddString(IDS_ISO15693_PROTECT_READING_AND_WRITING, kProtectReadingAndWriting);
        accessLists[kUserMemory].AddString(IDS_ISO15693_PROTECT_WRITING, kProtectWriting);
    }
    accessLists[kEas].Fill({kNothing,
                            kLocked,
                            {IDS_ISO15693_PROTECT_EAS, kProtectEas},
                            {IDS_ISO15693_PROTECT_AND_LOCK_EAS, kProtectAndLockEas}});
    accessLists[kAfi].Fill({kNothing, kLocked});
    accessLists[kDsfid].Fill({kNothing, kLocked});
}

// The frame closes up to the bottom of the whole-tag list. Templates place it one row below the lists that stay, the
// theft-alarm list last and the frame's edge one row below that, so the frame keeps its margin; a model module's
// template closes up by the same rule.
void ppISO15693::HidePasswords() {
    WM_Show({IDC_ISO15693_TAG_LABEL, IDC_ISO15693_TAG_ACCESS, IDC_ISO15693_EAS_LABEL, IDC_ISO15693_EAS_ACCESS,
             IDC_ISO15693_PASSWORDS_GROUP},
            false);
    for (const Password& password : kPasswords)
        WM_Show({password.labelId, password.editId, password.generateId}, false);

    // The height that the hidden rows leave free. With the frame's bottom at 200 and that of the
    // tag list at 176, the blocks group moves up by 24 and the frame ends at 176. Both bounds must
    // be read before the frame is resized.
    const int room = WM_GetBounds(IDC_ISO15693_ACCESS_GROUP).bottom - WM_GetBounds(IDC_ISO15693_TAG_ACCESS).bottom;
    MoveUp({IDC_ISO15693_BLOCKS_GROUP, IDC_ISO15693_FIRST_BLOCK_LABEL, IDC_ISO15693_FIRST_BLOCK,
            IDC_ISO15693_BLOCK_COUNT_LABEL, IDC_ISO15693_BLOCK_COUNT},
           room);
    SetBottom(IDC_ISO15693_ACCESS_GROUP, WM_GetBounds(IDC_ISO15693_ACCESS_GROUP).bottom - room);
}

// Access values are bits, so one mask covers the choices that need a password. Plain locking and
// no action lie outside it, and a model without passwords gets false whatever the setting.
bool ppISO15693::AccessNeedsPassword(int setting) const {
    constexpr unsigned kGuarded = kProtectEas | kProtectWriting | kProtectReadingAndWriting | kProtectAndLockEas |
                                  kEnablePrivacy | kDisablePrivacy;
    return passwordsSupported && (settings.ISO15693_GetAccess(setting) & kGuarded);
}

void ppISO15693::Refresh(bool) {
    for (int setting = 0; setting < kAccessCount; ++setting)
        accessLists[setting].SetCurSelData(settings.ISO15693_GetAccess(setting));

    // The first block and the count matter for this one choice, so it alone puts the two fields in
    // use.
    const bool locksBlocks = settings.ISO15693_GetAccess(kUserMemory) == kLockBlocks;
    ShowField(IDC_ISO15693_FIRST_BLOCK, OString::FromNumber(settings.ISO15693_GetLockStartingBlock()), locksBlocks,
              {IDC_ISO15693_FIRST_BLOCK_LABEL});
    ShowField(IDC_ISO15693_BLOCK_COUNT, OString::FromNumber(settings.ISO15693_GetLockBlockNumber()), locksBlocks,
              {IDC_ISO15693_BLOCK_COUNT_LABEL});

    for (const Password& password : kPasswords) {
        // With user memory set to kProtectWriting its password is in use, with kLockBlocks it is
        // not. The kill password depends on the model alone.
        const bool used = password.setting ? AccessNeedsPassword(*password.setting) : passwordsSupported;
        ShowSecret(password.editId, (settings.*password.get)(), used, {password.labelId, password.generateId});
    }
}

bool ppISO15693::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == EN_CHANGE) {
        ReadText(id);
        return Typed();
    }
    // The AFI list gives 3. An id that is not in the table gives kAccessCount, because the search
    // ends at the end of the array, and the range test then turns it away.
    const auto setting = static_cast<int>(std::ranges::find(kAccessListIds, id) - kAccessListIds);
    if (code == CBN_SELCHANGE && setting < kAccessCount)
        settings.ISO15693_SetAccess(setting, accessLists[setting].GetCurSelData());
    else if (code == BN_CLICKED)
        GeneratePassword(id);
    else if (code != EN_KILLFOCUS)
        return kNoRefresh;
    return kRefresh;
}

// The offset of the row that is found selects the edit to read. An id that belongs to no field
// changes nothing.
void ppISO15693::ReadText(WORD id) {
    if (id == IDC_ISO15693_FIRST_BLOCK)
        settings.ISO15693_SetLockStartingBlock(firstBlock.GetInt());
    else if (id == IDC_ISO15693_BLOCK_COUNT)
        settings.ISO15693_SetLockBlockNumber(blockCount.GetInt());
    else if (const auto* password = std::ranges::find(kPasswords, id, &Password::editId);
             password != std::end(kPasswords))
        (settings.*password->set)(passwordEdits[password - kPasswords].GetText());
}

// Command passes on every button click, so an id that is no generate button has to be ignored
// here.
void ppISO15693::GeneratePassword(WORD buttonId) {
    const Password* password = std::ranges::find(kPasswords, buttonId, &Password::generateId);
    if (password == std::end(kPasswords))
        return;
    if (const auto generated =
            GenerateRandomPassword((settings.*password->get)(), (Stored().*password->get)(), Iso::kPasswordLength))
        (settings.*password->set)(*generated);
}

bool ppISO15693::VerifyOkay() {
    for (const Password& password : kPasswords) {
        // The optional is tested for holding a value, not for its number, so a setting numbered 0
        // is checked too. The kill password holds none and is skipped. The first password that is
        // too short ends the check.
        if (password.setting && AccessNeedsPassword(*password.setting) &&
            (settings.*password.get)().GetLength() < Iso::kPasswordLength)
            return RefuseField(password.editId, IDS_ISO15693_BAD_PASSWORD, IDS_ISO15693_CAPTION);
    }
    return true;
}

// Covers the access of every setting, the four passwords and both block numbers, which is all that
// the page can change.
unsigned long ppISO15693::GetCurrentCRC32() const {
    CRC32_Calculator crc;
    for (int setting = 0; setting < RFIDSettingsISO15693::kAccessCount; ++setting)
        crc.CRC32(settings.ISO15693_GetAccess(setting));
    return crc
        .Add(settings.ISO15693_GetTagPassword(), settings.ISO15693_GetUserPassword(),
             settings.ISO15693_GetEASPassword(), settings.ISO15693_GetKillPassword(),
             settings.ISO15693_GetLockStartingBlock(), settings.ISO15693_GetLockBlockNumber())
        .GetValue();
}
