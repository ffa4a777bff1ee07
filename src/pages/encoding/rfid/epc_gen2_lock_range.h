#pragma once

#include "pages/encoding/encoder_page.h"
#include "ui/button.h"

// Which sections of an EPC Gen 2 tag's user memory are locked for good. OK changes the UI object's settings; saving
// them is left to the page.
class ppEPCGen2LockRange : public EncoderPage {
public:
    DECLARE_PAGE(ppEPCGen2LockRange)

private:
    void Init() override;
    void Refresh(bool full) override;
    bool Command(WORD id, WORD code, long control) override;
    void Apply() override;
    const char* HelpTopic() override { return "/base/EPCGen2_LockRange.html"; }

    URadioButton_Data<int> modes;
    unsigned mode = 0;
    unsigned firstSection = 0;
    unsigned sectionCount = 0;
};
