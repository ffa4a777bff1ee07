#pragma once

#include "pages/encoding/encoder_page.h"
#include "pages/encoding/hex_edit.h"
#include "ui/button.h"
#include "ui/combo_box.h"

// The keys that open the sectors of MIFARE cards, and the keys and access conditions that the encoder gives them. The
// page holds one sector at a time, and saves it when the user turns to another.
class CONFIGBASE_API ppMifareSecurity : public EncoderPage {
public:
    DECLARE_PAGE(ppMifareSecurity)

private:
    struct Key {
        // A MifareSecurity::Key, or one of the page's two shorthands.
        int choice = 0;
        OString value;
    };

    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override;
    unsigned long GetCurrentCRC32() const override;
    const char* HelpTopic() override { return "/base/MifareSecurity.html"; }

    // The data key as the card knows it, without the shorthand.
    Key CardDataKey() const;
    OString* ValueOfEdit(int id);
    void LoadSector();
    void TurnTo(bool allSectors, int sectorNumber);
    void ChooseKeys();
    void ChooseAccess(WORD id);
    void RefreshSector();
    void RefreshKeys();
    void RefreshAccess();
    void FillAccessLists();

    UCheckBox allSectorsBox, changeBox;
    URadioButton_Data<int> dataKeys, trailerKeys;
    std::array<HexEdit, 6> keyEdits;
    UComboBox_Data<int> sectors, readList, writeList, trailerList;

    bool allSectorsSame = true;
    int sector = 0;
    Key dataKey, trailerKey;
    bool changesSecurity = false;
    OString newKeyA, newKeyB;
    int readAccess = 0;
    int writeAccess = 0;
    int trailerAccess = 0;
};
