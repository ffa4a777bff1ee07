#pragma once

#include "core/encoders/smart_card.h"
#include "pages/encoding/encoder_page.h"
#include "ui/button.h"
#include "ui/combo_box.h"

// The type of card in the contact encoder, and its programmable security code.
class CONFIGBASE_API ppContactSmartCard : public EncoderPage {
public:
    DECLARE_PAGE(ppContactSmartCard)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/ContactSmartCard.html"; }

    ContactSmartCard& Card() { return cards[selected]; }
    void LoadCardTypes();
    void LoadSecurity();
    // Makes the code as many hexadecimal digits as the card's has.
    void NormalizeCode();

    UComboBox cardList;
    UCheckBox useCode;
    UEdit sizeEdit, codeEdit;
    // The first is the generic card, the only one whose code the user describes.
    std::vector<ContactSmartCard> cards;
    int selected = 0;
    OString securityCode;
};
