#include "pages/encoding/rfid/felica.h"

#include "core/base/crc32.h"
#include "pages/encoding/rfid/felica_blocks.h"
#include "pages/encoding/rfid/felica_ids.h"

namespace {

using FeliCa = RFIDSettingsFeliCa;
using enum FeliCa::BlockAccess;
using enum FeliCa::FormatOption;

}  // namespace

void ppFeliCa::Init() {
    TagSecurityPage::Init();
    userAccess.Bind(this, IDC_FELICA_USER_ACCESS);
    systemAccess.Bind(this, IDC_FELICA_SYSTEM_ACCESS);
    keyOption.Bind(this, IDC_FELICA_KEY_OPTION);
    masterKey.Bind(this, IDC_FELICA_MASTER_KEY, FeliCa::kMasterKeyLength);
    keyVersion.Bind(this, IDC_FELICA_KEY_VERSION, FeliCa::kCodeLength);
    format.Bind(this, IDC_FELICA_FORMAT);
    formatLock.Bind(this, IDC_FELICA_FORMAT_LOCK);
    formatCode.Bind(this, IDC_FELICA_FORMAT_CODE, FeliCa::kCodeLength);

    userAccess.Fill({{IDS_FELICA_NO_ACTION, kNoAction},
                     {IDS_FELICA_READ_WRITE, kReadWrite},
                     {IDS_FELICA_LOCK_USER_BLOCKS, kLockBlocks},
                     {IDS_FELICA_READ_ONLY, kReadOnly}});
    systemAccess.Fill({{IDS_FELICA_NO_ACTION, kNoAction},
                       {IDS_FELICA_READ_WRITE, kReadWrite},
                       {IDS_FELICA_LOCK_SYSTEM_BLOCKS, kLockBlocks},
                       {IDS_FELICA_READ_ONLY, kReadOnly}});
    keyOption.Fill({{IDS_FELICA_NO_ACTION, FeliCa::kNoKey}, {IDS_FELICA_WRITE_KEY, FeliCa::kWriteKey}});
    format.Fill({{IDS_FELICA_NO_ACTION, kNoFormat},
                 {IDS_FELICA_NDEF_FORMAT, kNdefFormat},
                 {IDS_FELICA_CUSTOM_FORMAT, kCustomFormat}});
    formatLock.Fill({{IDS_FELICA_NO_ACTION, 0}, {IDS_FELICA_LOCK_FORMAT, kLockFormat}});
}

bool ppFeliCa::WritesKey() const {
    return settings.FeliCa_GetKeyOption() == FeliCa::kWriteKey;
}

bool ppFeliCa::Formats() const {
    return (settings.FeliCa_GetFormatOption() & kFormatMask) != kNoFormat;
}

void ppFeliCa::Refresh(bool) {
    userAccess.SetCurSelData(settings.FeliCa_GetUserBlockAccess());
    WM_Enable(IDC_FELICA_BLOCK_SETTINGS, settings.FeliCa_GetUserBlockAccess() == kLockBlocks);
    systemAccess.SetCurSelData(settings.FeliCa_GetSystemBlockAccess());

    keyOption.SetCurSelData(settings.FeliCa_GetKeyOption());
    ShowSecret(IDC_FELICA_MASTER_KEY, settings.FeliCa_GetMasterKey(), WritesKey(), {IDC_FELICA_MASTER_KEY_LABEL});
    ShowField(IDC_FELICA_KEY_VERSION, settings.FeliCa_GetKeyVersion(), WritesKey(), {IDC_FELICA_KEY_VERSION_LABEL});

    format.SetCurSelData(settings.FeliCa_GetFormatOption() & kFormatMask);
    formatLock.SetCurSelData(settings.FeliCa_GetFormatOption() & kLockFormat);
    ShowField(IDC_FELICA_FORMAT_CODE, settings.FeliCa_GetFormatCode(), Formats(),
              {IDC_FELICA_FORMAT_CODE_LABEL, IDC_FELICA_FORMAT_LOCK_LABEL, IDC_FELICA_FORMAT_LOCK});
}

bool ppFeliCa::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == CBN_SELCHANGE) {
        ReadSelection(id);
    } else if (code == EN_CHANGE) {
        ReadText(id);
    } else if (code == BN_CLICKED && id == IDC_FELICA_BLOCK_SETTINGS) {
        DialogModal("*:RFID_OPTIONS/^FeliCa/BLOCK_SETTINGS", ppFeliCaBlockSettings::WinProc);
        settings.FeliCa_SetLockOption(Stored().FeliCa_GetLockOption());
    } else {
        return kNoRefresh;
    }
    return kRefresh;
}

void ppFeliCa::ReadSelection(WORD id) {
    const unsigned formatOption = settings.FeliCa_GetFormatOption();
    if (id == IDC_FELICA_USER_ACCESS)
        settings.FeliCa_SetUserBlockAccess(userAccess.GetCurSelData());
    else if (id == IDC_FELICA_SYSTEM_ACCESS)
        settings.FeliCa_SetSystemBlockAccess(systemAccess.GetCurSelData());
    else if (id == IDC_FELICA_KEY_OPTION)
        settings.FeliCa_SetKeyOption(keyOption.GetCurSelData());
    else if (id == IDC_FELICA_FORMAT)
        settings.FeliCa_SetFormatOption((formatOption & ~kFormatMask) | format.GetCurSelData());
    else if (id == IDC_FELICA_FORMAT_LOCK)
        settings.FeliCa_SetFormatOption((formatOption & ~kLockFormat) | formatLock.GetCurSelData());
}

void ppFeliCa::ReadText(WORD id) {
    if (id == IDC_FELICA_MASTER_KEY)
        settings.FeliCa_SetMasterKey(masterKey.GetText());
    else if (id == IDC_FELICA_KEY_VERSION)
        settings.FeliCa_SetKeyVersion(keyVersion.GetText());
    else if (id == IDC_FELICA_FORMAT_CODE)
        settings.FeliCa_SetFormatCode(formatCode.GetText());
}

bool ppFeliCa::VerifyOkay() {
    const OString& version = settings.FeliCa_GetKeyVersion();
    if (WritesKey() && settings.FeliCa_GetMasterKey().GetLength() != FeliCa::kMasterKeyLength)
        return RefuseField(IDC_FELICA_MASTER_KEY, IDS_FELICA_BAD_MASTER_KEY, IDS_FELICA_CAPTION);
    if (WritesKey() && !version.IsEmpty() && version.GetLength() != FeliCa::kCodeLength)
        return RefuseField(IDC_FELICA_KEY_VERSION, IDS_FELICA_BAD_KEY_VERSION, IDS_FELICA_CAPTION);
    if (Formats() && settings.FeliCa_GetFormatCode().GetLength() != FeliCa::kCodeLength)
        return RefuseField(IDC_FELICA_FORMAT_CODE, IDS_FELICA_BAD_FORMAT_CODE, IDS_FELICA_CAPTION);
    return true;
}

unsigned long ppFeliCa::GetCurrentCRC32() const {
    // The block settings dialog writes the lock option, so its changes count as the page's.
    return CRC32Of(settings.FeliCa_GetMasterKey(), settings.FeliCa_GetKeyVersion(), settings.FeliCa_GetFormatCode(),
                   settings.FeliCa_GetUserBlockAccess(), settings.FeliCa_GetSystemBlockAccess(),
                   settings.FeliCa_GetKeyOption(), settings.FeliCa_GetFormatOption(), settings.FeliCa_GetLockOption());
}
