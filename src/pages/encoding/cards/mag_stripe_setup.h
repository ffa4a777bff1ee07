#pragma once

#include "core/encoders/mag_stripe_settings.h"
#include "frame/prtpage.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/simple_controls.h"

// Where the cards' magnetic stripe is, how strongly it is written, and whether it is read back.
class CONFIGBASE_API ppStandardMagStripeSetup : public prtpage {
public:
    DECLARE_PAGE(ppStandardMagStripeSetup)

private:
    void Init() override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/MagneticStripeSetup.html"; }

    // The rows that the encoder has no use for leave no gap.
    void CloseUpRows(bool coercivityShown, bool verificationShown);
    void ExplainFixedChoices(bool sideFixed, bool coercivityFixed, long gap);

    UComboBox_Data<int> location, coercivity;
    UCheckBox verification;
    UGroupBox frame;
    std::optional<MagStripeSettings> settings;
};
