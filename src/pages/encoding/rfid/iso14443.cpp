/*
 * Edits the ISO 14443 settings: blocks to lock, or a password with its start block,
 * acknowledgement and scope. Init binds and fills the controls, then Refresh copies the settings
 * into them and lays them out for the chosen mode. Command carries the user's changes back into
 * the settings object, which the other methods read instead of the controls. VerifyOkay checks the
 * password if the mode uses one.
 */
#include "pages/encoding/rfid/iso14443.h"

#include "core/base/crc32.h"
#include "pages/encoding/rfid/iso14443_ids.h"

namespace {

using Iso = RFIDSettingsISO14443;
using enum Iso::AccessControl;
using enum Iso::LockOption;

enum Scope { kWriting, kReadingAndWriting };

// Taken when the model's description of the tag gives 0 as the highest block. It then limits both
// spin fields.
constexpr int kDefaultHighestBlock = 222;
// Pixels, at the standard resolution of the screen.
constexpr int kRoomBelowCheckBox = 30;
constexpr int kRoomBelowEdit = 12;

// ShowControlsOfMode shows this set, the next one or neither. A new control of a mode belongs in
// its set, or it stays in view in the other modes.
constexpr std::initializer_list<int> kLockControls = {IDC_ISO14443_BLOCKS_LABEL, IDC_ISO14443_BLOCKS,
                                                      IDC_ISO14443_FREEZE_LABEL, IDC_ISO14443_FREEZE,
                                                      IDC_ISO14443_LOCK_ONE_TIME_BLOCK};
constexpr std::initializer_list<int> kPasswordControls = {
    IDC_ISO14443_START_LABEL,   IDC_ISO14443_START,   IDC_ISO14443_ACKNOWLEDGEMENT_LABEL, IDC_ISO14443_ACKNOWLEDGEMENT,
    IDC_ISO14443_SCOPE_LABEL,   IDC_ISO14443_SCOPE,   IDC_ISO14443_PASSWORD_LABEL,        IDC_ISO14443_PASSWORD,
    IDC_ISO14443_PASSWORD_HINT, IDC_ISO14443_GENERATE};

// Scales by the screen's vertical resolution: at 144 dots per inch, 30 pixels become 30 * 144 / 96
// = 45.
int ScaledToScreen(int pixels) {
    return MulDiv(pixels, GetDeviceCaps(WindowDC(nullptr).get(), LOGPIXELSY), USER_DEFAULT_SCREEN_DPI);
}

}  // namespace

void ppISO14443::Init() {
    TagSecurityPage::Init();
    // The two sets of controls never show together, so they share one place.
    MoveUp(kPasswordControls,
           std::max(0L, WM_GetBounds(IDC_ISO14443_START).top - WM_GetBounds(IDC_ISO14443_BLOCKS).top));

    const int stated = GetModel()->GetRFIDTag(kTagIso14443).highestBlock;
    const int highestBlock = stated != 0 ? stated : kDefaultHighestBlock;
    mode.Bind(this, IDC_ISO14443_MODE);
    blocksToLock.BindSpin(this, IDC_ISO14443_BLOCKS, 0, highestBlock);
    freeze.Bind(this, IDC_ISO14443_FREEZE);
    lockOneTimeBlock.Bind(this, IDC_ISO14443_LOCK_ONE_TIME_BLOCK);
    startBlock.BindSpin(this, IDC_ISO14443_START, 0, highestBlock);
    acknowledgement.Bind(this, IDC_ISO14443_ACKNOWLEDGEMENT);
    scope.Bind(this, IDC_ISO14443_SCOPE);
    password.Bind(this, IDC_ISO14443_PASSWORD);

    mode.Fill({{IDS_ISO14443_NO_ACTION, kNoAction},
               {IDS_ISO14443_LOCK_BLOCKS, kLockBlocks},
               {IDS_ISO14443_PROTECT, kProtect},
               {IDS_ISO14443_PROTECT_PERMANENTLY, kProtectPermanently}});
    // The four combinations of the two freeze bits. The bit for the one-time block has its own
    // check box.
    freeze.Fill({{IDS_ISO14443_FREEZE_NONE, 0},
                 {IDS_ISO14443_FREEZE_LOW, kFreezeLowBlocks},
                 {IDS_ISO14443_FREEZE_HIGH, kFreezeHighBlocks},
                 {IDS_ISO14443_FREEZE_BOTH, kFreezeLowBlocks | kFreezeHighBlocks}});
    scope.Fill({{IDS_ISO14443_WRITING, kWriting}, {IDS_ISO14443_READING_AND_WRITING, kReadingAndWriting}});
}

bool ppISO14443::UsesPassword() const {
    return settings.GetAccessControl() == kProtect || settings.GetAccessControl() == kProtectPermanently;
}

void ppISO14443::Refresh(bool) {
    mode.SetCurSelData(settings.GetAccessControl());
    ShowControlsOfMode();

    ShowText(IDC_ISO14443_BLOCKS, OString::FromNumber(settings.GetBlocksToLock()));
    // Without the mask, a set bit for the one-time block would give a value that matches no entry
    // of the list.
    freeze.SetCurSelData(settings.GetBLLockOptions() & ~kLockOneTimeBlock);
    lockOneTimeBlock.SetCheck(settings.GetBLLockOptions() & kLockOneTimeBlock);

    ShowText(IDC_ISO14443_START, OString::FromNumber(settings.GetProtectStartBlock()));
    ShowText(IDC_ISO14443_ACKNOWLEDGEMENT, OString::FromNumber(settings.GetAcknowlegement()));
    scope.SetCurSelData(settings.IsWriteOnly() ? kWriting : kReadingAndWriting);
    ShowSecret(IDC_ISO14443_PASSWORD, settings.GetPassword(), true, {IDC_ISO14443_GENERATE});
}

void ppISO14443::ShowControlsOfMode() {
    const bool locksBlocks = settings.GetAccessControl() == kLockBlocks;
    WM_Show(kLockControls, locksBlocks);
    WM_Show(kPasswordControls, UsesPassword());
    // The group ends below the last control that the mode shows.
    long bottom = blocksToLock.GetBounds().bottom;
    // With no action neither branch runs, and the group ends at the lower edge of the blocks
    // field, which keeps its bounds while hidden.
    if (locksBlocks)
        bottom = lockOneTimeBlock.GetBounds().bottom + ScaledToScreen(kRoomBelowCheckBox);
    else if (UsesPassword())
        bottom = acknowledgement.GetBounds().bottom + ScaledToScreen(kRoomBelowEdit);
    SetBottom(IDC_ISO14443_GROUP, bottom);
}

bool ppISO14443::Command(WORD id, WORD code, long) {
    // Setting the text of an edit sends EN_CHANGE, so what Refresh itself writes must not be read
    // back as typing.
    if (IsRefreshing())
        return kNoRefresh;
    if (code == EN_CHANGE) {
        ReadText(id);
        return Typed();
    }
    if (id == IDC_ISO14443_MODE && code == CBN_SELCHANGE)
        settings.SetAccessControl(mode.GetCurSelData());
    else if (id == IDC_ISO14443_SCOPE && code == CBN_SELCHANGE)
        settings.SetWriteOnlyFlag(scope.GetCurSelData() == kWriting);
    else if ((id == IDC_ISO14443_FREEZE && code == CBN_SELCHANGE) ||
             (id == IDC_ISO14443_LOCK_ONE_TIME_BLOCK && code == BN_CLICKED))
        ReadLockOptions();
    else if (id == IDC_ISO14443_GENERATE && code == BN_CLICKED)
        GeneratePassword();
    else if (code != EN_KILLFOCUS)
        return kNoRefresh;
    return kRefresh;
}

// The acknowledgement is clamped before it is narrowed to 16 bits: 70000 is stored as 65535 and -5
// as 0, where the cast alone would turn 70000 into 4464.
void ppISO14443::ReadText(WORD id) {
    if (id == IDC_ISO14443_BLOCKS)
        settings.SetBlocksToLock(blocksToLock.GetInt());
    else if (id == IDC_ISO14443_START)
        settings.SetProtectStartBlock(startBlock.GetInt());
    else if (id == IDC_ISO14443_ACKNOWLEDGEMENT)
        settings.SetAcknowlegement(static_cast<uint16_t>(std::clamp<long>(acknowledgement.GetInt(), 0, UINT16_MAX)));
    else if (id == IDC_ISO14443_PASSWORD)
        settings.SetPassword(password.GetText());
}

// A change of either control reads both, since they share one value in the settings.
void ppISO14443::ReadLockOptions() {
    settings.SetBLLockOptions(freeze.GetCurSelData() | (lockOneTimeBlock.GetCheck() ? kLockOneTimeBlock : 0));
}

// The generator is given the current and the stored password. When it returns nothing, the current
// one stays.
void ppISO14443::GeneratePassword() {
    if (const auto generated =
            GenerateRandomPassword(settings.GetPassword(), Stored().GetPassword(), Iso::kPasswordLength))
        settings.SetPassword(*generated);
}

bool ppISO14443::VerifyOkay() {
    if (UsesPassword() && settings.GetPassword().GetLength() != Iso::kPasswordLength)
        return RefuseField(IDC_ISO14443_PASSWORD, IDS_ISO14443_BAD_PASSWORD, IDS_ISO14443_CAPTION);
    return true;
}

// Sums each setting that the page can change. A new setting has to join the list, or changing it
// leaves the checksum as it was.
unsigned long ppISO14443::GetCurrentCRC32() const {
    return CRC32Of(settings.GetAccessControl(), settings.GetBlocksToLock(), settings.GetPassword(),
                   settings.GetBLLockOptions(), settings.GetProtectStartBlock(),
                   static_cast<uint32_t>(settings.GetAcknowlegement()), settings.IsWriteOnly());
}
