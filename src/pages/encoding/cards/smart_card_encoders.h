#pragma once

#include "frame/prtpage.h"
#include "ui/combo_box.h"

// Which of the computer's smart-card readers are the printer's contact and contactless encoders.
class CONFIGBASE_API ppSmartCardEncoderSetup : public prtpage {
public:
    DECLARE_PAGE(ppSmartCardEncoderSetup)

private:
    struct Encoder {
        const char* setting;
        UComboBox list = {};
        // As it is stored; empty while nothing was ever chosen.
        OString reader = {};
    };

    void Init() override;
    bool Command(WORD id, WORD code, long control) override;
    bool VerifyOkay() override;
    void Apply() override;
    void Cancel() override;
    const char* HelpTopic() override { return "/base/SmartCardEncoderSetup.html"; }

    void InitEncoder(Encoder& encoder, int listId, const OStringArray& readers, const OString& defaultReader);
    void Store(const Encoder& encoder);
    // Warns when the reader needs a driver file that isn't there.
    void CheckEncoderDriver(const OString& reader);

    Encoder contact{"Settings:Smart Card/Contact Encoder"};
    Encoder contactless{"Settings:Smart Card/Contactless Encoder"};
    OString appliedContactReader;
};
