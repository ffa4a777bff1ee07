#include "pages/encoding/rfid/epc_gen2_lock_range.h"

#include "core/encoders/rfid_settings.h"
#include "pages/encoding/rfid/epc_gen2_ids.h"

void ppEPCGen2LockRange::Init() {
    prtpage::Init();
    modes.Bind(this, {{IDC_LOCK_RANGE_NONE, RFIDSettings::kNoPermalock},
                      {IDC_LOCK_RANGE_ALL, RFIDSettings::kPermalockAll},
                      {IDC_LOCK_RANGE_SOME, RFIDSettings::kPermalockRange}});

    const RFIDSettings& settings = ui->GetRFIDSettings();
    mode = settings.EPCGen2_GetPermalockMode();
    firstSection = settings.EPCGen2_GetLockStartingSection();
    sectionCount = settings.EPCGen2_GetLockSectionNumber();
}

void ppEPCGen2LockRange::Refresh(bool) {
    modes.SetCurSelData(mode);
    const bool isRange = mode == RFIDSettings::kPermalockRange;
    ShowField(IDC_LOCK_RANGE_START, OString::FromNumber(firstSection), isRange, {IDC_LOCK_RANGE_START_LABEL});
    ShowField(IDC_LOCK_RANGE_COUNT, OString::FromNumber(sectionCount), isRange, {IDC_LOCK_RANGE_COUNT_LABEL});
}

bool ppEPCGen2LockRange::Command(WORD id, WORD code, long) {
    if (IsRefreshing())
        return kNoRefresh;
    if (code == BN_CLICKED) {
        mode = modes.GetCurSelData();
        return kRefresh;
    }
    if (code == EN_CHANGE)
        (id == IDC_LOCK_RANGE_START ? firstSection : sectionCount) = EM_GetInt(id);
    return code == EN_KILLFOCUS ? kRefresh : kNoRefresh;
}

void ppEPCGen2LockRange::Apply() {
    RFIDSettings& settings = ui->GetRFIDSettings();
    settings.EPCGen2_SetPermalockMode(mode);
    settings.EPCGen2_SetLockStartingSection(firstSection);
    settings.EPCGen2_SetLockSectionNumber(sectionCount);
    prtpage::Apply();
}
