/*
 * Declares the page for ISO 15693 security, whose lists and password edits are arrays that run
 * parallel to the settings and to a table of passwords.
 */
#pragma once

#include "core/encoders/rfid_settings.h"
#include "pages/encoding/encoder_page.h"
#include "pages/encoding/hex_edit.h"
#include "ui/combo_box.h"

// How the encoder locks ISO 15693 tags and, where the model can, guards them with passwords.
class CONFIGBASE_API ppISO15693 : public TagSecurityPage<RFIDSettingsISO15693, &prtui::GetRFIDSettingsISO15693> {
public:
    DECLARE_PAGE(ppISO15693)

private:
    struct Password;
    // Sizes both the table and passwordEdits, so that the two can't differ in length.
    static constexpr size_t kPasswordCount = 4;
    static const Password kPasswords[kPasswordCount];

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/ISO15693Security.html"; }

    void FillAccessLists();
    void HidePasswords();
    bool AccessNeedsPassword(int setting) const;
    void ReadText(WORD id);
    void GeneratePassword(WORD buttonId);

    std::array<UComboBox_Data<int>, RFIDSettingsISO15693::kAccessCount> accessLists;
    // The edit at an index belongs to the row of kPasswords at the same index.
    std::array<HexEdit, kPasswordCount> passwordEdits;
    UEdit firstBlock, blockCount;
    // Set in Init and constant from then on. The lists, the layout and the password checks rely on
    // it.
    bool passwordsSupported = false;
};
