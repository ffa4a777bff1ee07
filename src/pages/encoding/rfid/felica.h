#pragma once

#include "core/encoders/rfid_settings.h"
#include "pages/encoding/encoder_page.h"
#include "pages/encoding/hex_edit.h"
#include "ui/combo_box.h"

// How the encoder locks, keys and formats FeliCa tags.
class CONFIGBASE_API ppFeliCa : public TagSecurityPage<RFIDSettingsFeliCa, &prtui::GetRFIDSettingsFeliCa> {
public:
    DECLARE_PAGE(ppFeliCa)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/FeliCaSecurity.html"; }

    bool WritesKey() const;
    bool Formats() const;
    void ReadSelection(WORD id);
    void ReadText(WORD id);

    UComboBox_Data<int> userAccess, systemAccess, keyOption, format, formatLock;
    HexEdit masterKey, keyVersion, formatCode;
};
