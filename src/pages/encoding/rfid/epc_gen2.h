#pragma once

#include "core/encoders/rfid_settings.h"
#include "pages/encoding/encoder_page.h"
#include "pages/encoding/hex_edit.h"
#include "ui/button.h"
#include "ui/combo_box.h"

// How the encoder locks EPC Gen 2 tags, and with which passwords.
class CONFIGBASE_API ppEPCGen2 : public TagSecurityPage<RFIDSettings, &prtui::GetRFIDSettings> {
public:
    DECLARE_PAGE(ppEPCGen2)

private:
    // Of PrinterModel::GetEPCGen2Capabilities.
    enum Capability : unsigned long {
        kNoKillPassword = 1 << 9,
        kNoUnlock = 1 << 10,
        kNoRelock = 1 << 11,
        kNoPermanentLock = 1 << 12,
        kNoPermanentUnlock = 1 << 13,
        kSharedPermanence = 1 << 14,
        kTidAlwaysLocked = 1 << 15,
        kSharedAction = 1 << 16,
        kSharedPassword = 1 << 17,
        kKillFollowsAccess = 1 << 18,
        kHasLockRange = 1 << 19,
        kNoProtocolControl = 1 << 20,
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/EPCGen2Security.html"; }

    bool ModelHas(unsigned long anyOf) const { return (capabilities & anyOf) != 0; }
    bool NeedsPassword(RFIDSettings::Access password) const;
    bool ChangesKillPassword() const;
    bool IsUserMemoryPermalocked() const;
    // The action that the model imposes on a section. It is shown, but never stored.
    std::optional<unsigned> ImposedAction(int section) const;

    void FillActions(int section);
    void HideLockRangeButton();
    void RefreshProtocolControl();
    bool Clicked(WORD id);
    void PasswordTyped(WORD id);
    void SetPassword(RFIDSettings::Access which, const OString& password);
    void ChangeAction(int section, unsigned action);
    void EditLockRange();

    std::array<UComboBox_Data<int>, RFIDSettings::kAccessCount> actions;
    UButton lockRange;
    HexEdit lockPassword, unlockPassword, killPassword;
    UCheckBox changeKillPassword, writeProtocolControl;
    UComboBox_Data<int> protocolAction;
    unsigned long capabilities = 0;
};
