/*
 * Declares the page for ISO 14443 security, which edits the settings object held by its base class
 * and keeps just the controls as members of its own.
 */
#pragma once

#include "core/encoders/rfid_settings.h"
#include "pages/encoding/encoder_page.h"
#include "ui/button.h"
#include "ui/combo_box.h"

// How the encoder protects ISO 14443 tags: by locking blocks, or with a password.
class CONFIGBASE_API ppISO14443 : public TagSecurityPage<RFIDSettingsISO14443, &prtui::GetRFIDSettingsISO14443> {
public:
    DECLARE_PAGE(ppISO14443)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/ISO14443Security.html"; }

    // True for both password modes, the permanent one included.
    bool UsesPassword() const;
    // Reads the mode from the settings, so they must be up to date before the call.
    void ShowControlsOfMode();
    void ReadText(WORD id);
    void ReadLockOptions();
    void GeneratePassword();

    UComboBox_Data<int> mode, freeze, scope;
    UEdit blocksToLock, startBlock, acknowledgement, password;
    UCheckBox lockOneTimeBlock;
};
