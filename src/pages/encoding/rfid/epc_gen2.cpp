#include "pages/encoding/rfid/epc_gen2.h"

#include "core/base/crc32.h"
#include "pages/encoding/rfid/epc_gen2_ids.h"
#include "pages/encoding/rfid/epc_gen2_lock_range.h"

namespace {

using enum RFIDSettings::Access;
using enum RFIDSettings::Section;

constexpr unsigned kNoAction = 0;
constexpr unsigned kPermalock = kLock | kPermanent;
constexpr int kPasswordLength = RFIDSettings::kPasswordLength;

}  // namespace

void ppEPCGen2::Init() {
    TagSecurityPage::Init();
    capabilities = GetModel()->GetEPCGen2Capabilities();

    for (int section = 0; section < kAccessCount; ++section) {
        actions[section].Bind(this, IDC_EPC_EPC_ACTION + section);
        FillActions(section);
    }
    lockRange.Bind(this, IDC_EPC_LOCK_RANGE);
    lockPassword.Bind(this, IDC_EPC_LOCK_PASSWORD, kPasswordLength);
    unlockPassword.Bind(this, IDC_EPC_UNLOCK_PASSWORD, kPasswordLength);
    changeKillPassword.Bind(this, IDC_EPC_CHANGE_KILL);
    killPassword.Bind(this, IDC_EPC_KILL_PASSWORD, kPasswordLength);
    writeProtocolControl.Bind(this, IDC_EPC_WRITE_PROTOCOL);
    protocolAction.Bind(this, IDC_EPC_PROTOCOL_ACTION);

    if (!ModelHas(kHasLockRange))
        HideLockRangeButton();
    WM_Show({IDC_EPC_PROTOCOL_GROUP, IDC_EPC_WRITE_PROTOCOL, IDC_EPC_PROTOCOL_LABEL, IDC_EPC_PROTOCOL_ACTION},
            !ModelHas(kNoProtocolControl));
}

void ppEPCGen2::FillActions(int section) {
    UComboBox_Data<int>& list = actions[section];
    const auto offer = [&](int textId, unsigned action, bool offered) {
        if (offered)
            list.AddString(textId, action);
    };
    offer(IDS_EPC_NO_ACTION, kNoAction, true);
    offer(IDS_EPC_LOCK, kLock, true);
    offer(IDS_EPC_LOCK_PERMANENTLY, kPermalock,
          !ModelHas(kNoPermanentLock) || (section == kTidMemory && ModelHas(kTidAlwaysLocked)));
    offer(IDS_EPC_UNLOCK, kUnlock, !ModelHas(kNoUnlock));
    offer(IDS_EPC_UNLOCK_PERMANENTLY, kUnlock | kPermanent, !ModelHas(kNoUnlock | kNoPermanentUnlock));
    offer(IDS_EPC_RELOCK, kUnlock | kLock, !ModelHas(kNoUnlock | kNoRelock));
    offer(IDS_EPC_RELOCK_PERMANENTLY, kUnlock | kPermalock, !ModelHas(kNoUnlock | kNoRelock | kNoPermanentLock));
}

// The list beside the button takes its room.
void ppEPCGen2::HideLockRangeButton() {
    lockRange.Hide();
    if (const int room = lockRange.GetBounds().right - actions[kUserMemory].GetBounds().right; room > 0)
        actions[kUserMemory].TranslateBounds(0, 0, room, 0);
}

bool ppEPCGen2::NeedsPassword(RFIDSettings::Access password) const {
    for (int section = 0; section < kAccessCount; ++section) {
        if (settings.EPCGen2_GetAccess(section) & password)
            return true;
    }
    return false;
}

bool ppEPCGen2::ChangesKillPassword() const {
    return settings.EPCGen2_GetChangeKillPassword() && !ModelHas(kNoKillPassword);
}

bool ppEPCGen2::IsUserMemoryPermalocked() const {
    return settings.EPCGen2_GetAccess(kUserMemory) == kPermalock;
}

std::optional<unsigned> ppEPCGen2::ImposedAction(int section) const {
    if (section == kTidMemory && ModelHas(kTidAlwaysLocked))
        return kPermalock;
    if (section == kKillPassword && ModelHas(kKillFollowsAccess))
        return settings.EPCGen2_GetAccess(kAccessPassword);
    return std::nullopt;
}

void ppEPCGen2::Refresh(bool) {
    for (int section = 0; section < kAccessCount; ++section) {
        const std::optional<unsigned> imposed = ImposedAction(section);
        actions[section].SetCurSelData(imposed.value_or(settings.EPCGen2_GetAccess(section)));
        actions[section].Enable(!imposed);
    }
    lockRange.Enable(IsUserMemoryPermalocked());

    ShowSecret(IDC_EPC_LOCK_PASSWORD, settings.EPCGen2_GetLockPassword(), NeedsPassword(kLock),
               {IDC_EPC_LOCK_PASSWORD_LABEL, IDC_EPC_GENERATE_LOCK});
    ShowSecret(IDC_EPC_UNLOCK_PASSWORD, settings.EPCGen2_GetUnlockPassword(), NeedsPassword(kUnlock),
               {IDC_EPC_UNLOCK_PASSWORD_LABEL});
    ShowSecret(IDC_EPC_KILL_PASSWORD, settings.EPCGen2_GetKillPassword(), ChangesKillPassword(),
               {IDC_EPC_GENERATE_KILL});
    changeKillPassword.SetCheck(ChangesKillPassword());
    changeKillPassword.Enable(!ModelHas(kNoKillPassword));
    RefreshProtocolControl();
}

void ppEPCGen2::RefreshProtocolControl() {
    const bool on = settings.EPCGen2_WriteProtocolControl();
    writeProtocolControl.SetCheck(on);
    if (!on)
        protocolAction.ResetContent();
    else if (protocolAction.GetCount() == 0)
        protocolAction.Fill({{IDS_EPC_PROTOCOL_FROM_DATA, RFIDSettings::kLengthFromData},
                             {IDS_EPC_PROTOCOL_KEEP, RFIDSettings::kKeepLength}});
    protocolAction.SetCurSelData(settings.EPCGen2_GetWriteProtocolControlAction());
    WM_Enable({IDC_EPC_PROTOCOL_LABEL, IDC_EPC_PROTOCOL_ACTION}, on);
}

bool ppEPCGen2::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == BN_CLICKED)
        return Clicked(id);

    const int section = id - IDC_EPC_EPC_ACTION;
    if (code == EN_CHANGE)
        PasswordTyped(id);
    else if (code == CBN_SELCHANGE && id == IDC_EPC_PROTOCOL_ACTION)
        settings.EPCGen2_SetWriteProtocolControlAction(protocolAction.GetCurSelData());
    else if (code == CBN_SELCHANGE && section >= 0 && section < kAccessCount && !ImposedAction(section))
        ChangeAction(section, actions[section].GetCurSelData());
    else
        return kNoRefresh;
    return kRefresh;
}

bool ppEPCGen2::Clicked(WORD id) {
    switch (id) {
    case IDC_EPC_GENERATE_LOCK:
        if (const auto password = GenerateRandomPassword(settings.EPCGen2_GetLockPassword(),
                                                         Stored().EPCGen2_GetLockPassword(), kPasswordLength))
            settings.EPCGen2_SetLockPassword(*password);  // only typing copies into a shared unlock password
        break;
    case IDC_EPC_GENERATE_KILL:
        if (const auto password = GenerateRandomPassword(settings.EPCGen2_GetKillPassword(),
                                                         Stored().EPCGen2_GetKillPassword(), kPasswordLength))
            settings.EPCGen2_SetKillPassword(*password);
        break;
    case IDC_EPC_LOCK_RANGE:
        EditLockRange();
        break;
    case IDC_EPC_CHANGE_KILL:
        settings.EPCGen2_SetChangeKillPassword(changeKillPassword.GetCheck());
        break;
    case IDC_EPC_WRITE_PROTOCOL:
        settings.EPCGen2_SetWriteProtocolControl(writeProtocolControl.GetCheck());
        break;
    default:
        return kNoRefresh;
    }
    return kRefresh;
}

void ppEPCGen2::PasswordTyped(WORD id) {
    if (id == IDC_EPC_LOCK_PASSWORD)
        SetPassword(kLock, lockPassword.GetText());
    else if (id == IDC_EPC_UNLOCK_PASSWORD)
        SetPassword(kUnlock, unlockPassword.GetText());
    else if (id == IDC_EPC_KILL_PASSWORD)
        settings.EPCGen2_SetKillPassword(killPassword.GetText());
}

void ppEPCGen2::SetPassword(RFIDSettings::Access which, const OString& password) {
    if (which == kLock || ModelHas(kSharedPassword))
        settings.EPCGen2_SetLockPassword(password);
    if (which == kUnlock || ModelHas(kSharedPassword))
        settings.EPCGen2_SetUnlockPassword(password);
}

void ppEPCGen2::ChangeAction(int changedSection, unsigned action) {
    for (int section = 0; section < kAccessCount; ++section) {
        const unsigned before = settings.EPCGen2_GetAccess(section);
        if (section == changedSection || ModelHas(kSharedAction))
            settings.EPCGen2_SetAccess(section, action);
        else if (ModelHas(kSharedPermanence) && action != kNoAction && before != kNoAction)
            settings.EPCGen2_SetAccess(section, (before & ~kPermanent) | (action & kPermanent));
    }
    if (ModelHas(kHasLockRange) && !IsUserMemoryPermalocked() &&
        settings.EPCGen2_GetPermalockMode() == RFIDSettings::kPermalockAll) {
        settings.EPCGen2_SetPermalockMode(RFIDSettings::kNoPermalock);
        Stored().EPCGen2_SetPermalockMode(RFIDSettings::kNoPermalock);
    }
}

void ppEPCGen2::EditLockRange() {
    DialogModal("*:RFID_OPTIONS/^EPC_GEN2/LOCK_RANGE", ppEPCGen2LockRange::WinProc);
    settings.EPCGen2_SetPermalockMode(Stored().EPCGen2_GetPermalockMode());
    settings.EPCGen2_SetLockStartingSection(Stored().EPCGen2_GetLockStartingSection());
    settings.EPCGen2_SetLockSectionNumber(Stored().EPCGen2_GetLockSectionNumber());
}

bool ppEPCGen2::VerifyOkay() {
    if (NeedsPassword(kLock) && settings.EPCGen2_GetLockPassword().GetLength() < kPasswordLength)
        return RefuseField(IDC_EPC_LOCK_PASSWORD, IDS_EPC_BAD_LOCK_PASSWORD, IDS_EPC_CAPTION);
    if (NeedsPassword(kUnlock) && settings.EPCGen2_GetUnlockPassword().GetLength() < kPasswordLength)
        return RefuseField(IDC_EPC_UNLOCK_PASSWORD, IDS_EPC_BAD_UNLOCK_PASSWORD, IDS_EPC_CAPTION);
    if (ChangesKillPassword() && settings.EPCGen2_GetKillPassword().GetLength() < kPasswordLength)
        return RefuseField(IDC_EPC_KILL_PASSWORD, IDS_EPC_BAD_KILL_PASSWORD, IDS_EPC_CAPTION);
    return true;
}

void ppEPCGen2::Apply() {
    if (IsUnsaved())
        settings.EPCGen2_SecuritySettingsHaveChanged(true);
    Save();
    prtpage::Apply();
}

unsigned long ppEPCGen2::GetCurrentCRC32() const {
    CRC32_Calculator crc;
    for (int section = 0; section < kAccessCount; ++section)
        crc.CRC32(settings.EPCGen2_GetAccess(section));
    // The lock range dialog writes the last three, so its changes count as the page's.
    return crc
        .Add(settings.EPCGen2_GetLockPassword(), settings.EPCGen2_GetUnlockPassword(),
             settings.EPCGen2_GetChangeKillPassword(), settings.EPCGen2_GetKillPassword(),
             settings.EPCGen2_WriteProtocolControl(), settings.EPCGen2_GetWriteProtocolControlAction(),
             settings.EPCGen2_GetPermalockMode(), settings.EPCGen2_GetLockStartingSection(),
             settings.EPCGen2_GetLockSectionNumber())
        .GetValue();
}
