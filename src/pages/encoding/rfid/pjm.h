#pragma once

#include "core/encoders/rfid_settings.h"
#include "pages/encoding/encoder_page.h"
#include "ui/combo_box.h"

// How the encoder protects PJM tags: by locking blocks, or with a password.
class CONFIGBASE_API ppRFID_PJM : public TagSecurityPage<RFIDSettingsPJM, &prtui::GetRFIDSettingsPJM> {
public:
    DECLARE_PAGE(ppRFID_PJM)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/RFID_PJM.html"; }

    UComboBox_Data<int> mode;
    UEdit password, blocksToLock;
};
